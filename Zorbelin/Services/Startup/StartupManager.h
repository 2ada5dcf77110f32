#pragma once

#include "Models/StartupCategory.h"
#include "Models/StartupItem.h"
#include "Models/StartupToggleResult.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The launchd jobs of installed software: the user's LaunchAgents folder, the system's
// LaunchAgents and LaunchDaemons, and the copies an older version moved aside. Keeps no
// state: every listing reads everything afresh and makes new items, and several may run at
// once.
namespace StartupManager
{

using Items = QList<std::shared_ptr<StartupItem>>;

// Every job, sorted by name; never fails (a missing folder gives no items). The work runs
// on a pool of its own; the items are handed over living on the application's thread.
QFuture<Items> list();
// The same, blocking the calling thread.
Items listNow();

// Whether launchd's persistent override leaves the job switched on (not whether it runs
// now). Off when the overrides cannot be read.
bool isLoaded(const QString& filePath, StartupCategory category);
// The same, or none when launchd could not be asked at all (its tool would not start): a
// question never put has no answer, unlike one launchd answered with a failure.
std::optional<bool> enabledState(const QString& filePath, StartupCategory category);

// Switches the item's job on or off; the item's own state is left to the caller. Never
// blocks the caller: the work, a password prompt included, runs on a pool of its own.
QFuture<StartupToggleResult> toggle(const StartupItem& item, bool enable);

} // namespace StartupManager
