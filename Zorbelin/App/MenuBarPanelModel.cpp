/*
 * Keeps the last disk figures and derives the shares from them, signalling only when a reading
 * differs from the one before.
 */
#include "App/MenuBarPanelModel.h"

#include <cmath>

MenuBarPanelModel::MenuBarPanelModel(bool hasBattery, QObject* parent)
    : QObject(parent)
    , hasBattery_(hasBattery)
{
}

int MenuBarPanelModel::freePercent() const
{
    if (diskTotal_ < 1)
        return 100;
    // With 25 free of 200 the share is 12.5, which rounds to 13.
    return int(std::round(double(diskFree_) / double(diskTotal_) * 100));
}

double MenuBarPanelModel::usedFraction() const
{
    if (diskTotal_ < 1)
        return 0;
    return double(diskTotal_ - diskFree_) / double(diskTotal_);
}

void MenuBarPanelModel::setDisk(const DiskSpaceInfo& info)
{
    if (info.total == diskTotal_ && info.free == diskFree_)
        return;
    diskTotal_ = info.total;
    diskFree_ = info.free;
    Q_EMIT changed();
}
