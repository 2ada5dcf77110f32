#pragma once

#include "Models/DiskHealthInfo.h"
#include "Models/PrivacyItem.h"
#include "Models/SafeTrashEstimate.h"
#include "Models/SmartCareResult.h"
#include "Models/StartupItem.h"
#include "Services/Core/DiskSpaceInfo.h"

#include <QList>

#include <memory>

// Each tile of the check from what its engine answered. Pure: any thread.
namespace SmartCareTiles
{

// The default-selected system targets only.
SmartCareTile junk(const SafeTrashEstimate& estimate);
SmartCareTile privacy(const QList<PrivacyItemPtr>& items);
SmartCareTile startup(const QList<std::shared_ptr<StartupItem>>& items);
// Only the first disk of the list is judged.
SmartCareTile diskHealth(const QList<DiskHealthInfo>& disks);
SmartCareTile space(const DiskSpaceInfo& volume);

} // namespace SmartCareTiles
