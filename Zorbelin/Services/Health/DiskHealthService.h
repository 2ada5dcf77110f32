#pragma once

#include "Models/DiskHealthInfo.h"
#include "Platform/DiskTools.h"
#include "Platform/PropertyList.h"

#include <QFuture>
#include <QList>

#include <memory>

// The machine's physical disks and their health, from the disk utility and the system
// report tool. No state, no log, no cache: every scan asks the tools again.
namespace DiskHealthService
{

// Runs scanSync on the disk scan's own pool, never on the main thread nor behind the walks
// of the global pool; the future ends exactly once with the list. Cannot be cancelled.
QFuture<QList<DiskHealthInfo>> scan(std::shared_ptr<const Platform::DiskTools> tools
    = Platform::Seam<Platform::DiskTools>::current());

// The blocking scan: non-removable disks first, then by device node as plain text. An
// empty list when the disk utility gives no usable list. Never on the main thread.
QList<DiskHealthInfo> scanSync(const Platform::DiskTools& tools);

// The SMART counters of an information dictionary, whatever its status says.
DiskSmartMetrics smartMetrics(const Platform::PlistValue& info, const QString& smartStatus);

// The disk utility's output with these arguments as a dictionary with text keys; none when
// it gives nothing, no property list, or another top level.
std::optional<Platform::PlistValue> runDiskutilPlist(
    const Platform::DiskTools& tools, const QStringList& arguments);

} // namespace DiskHealthService
