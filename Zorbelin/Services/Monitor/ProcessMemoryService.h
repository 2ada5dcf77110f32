#pragma once

#include "Foundation/Clock.h"
#include "Models/ProcessEntries.h"
#include "Platform/ProcessTable.h"
#include "Platform/Workspace.h"

#include <QList>
#include <QObject>

// The applications that hold the most memory, and quitting one of them.
namespace ProcessMemoryService
{

// At most `limit` entries, largest first; a helper answered for by an application counts
// for that application. A process whose footprint cannot be read is left out. Blocking,
// any thread.
QList<ProcessMemoryEntry> topApps(
    int limit, const Platform::ProcessTable& table = Platform::processTable());
// The same over a listing read with footprints, which the processor list may share.
QList<ProcessMemoryEntry> topApps(int limit, const QList<Platform::ProcessEntry>& processes);

// Asks the entry's applications to quit, then ends its processes that are still there:
// SIGTERM after 2.5 s and SIGKILL 3 s later, or SIGTERM at once and SIGKILL after 3 s for
// a program outside any bundle. Only the very processes the entry was measured on are
// signalled, never this one; the later stages are bound to `context`. Main thread; false
// when nothing could be started.
bool quit(const ProcessMemoryEntry& entry, Platform::Workspace& workspace, Clock& clock,
    QObject* context);

} // namespace ProcessMemoryService
