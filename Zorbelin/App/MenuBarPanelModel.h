#pragma once

#include "Services/Core/DiskSpaceInfo.h"

#include <QObject>

// What the menu-bar panel shows besides the monitor's readings: the system volume's figures,
// refreshed while the panel is open, and whether the Mac has a battery, read once. Main
// thread only.
class MenuBarPanelModel : public QObject
{
    Q_OBJECT
public:
    explicit MenuBarPanelModel(bool hasBattery, QObject* parent = nullptr);

    qint64 diskTotal() const { return diskTotal_; }
    qint64 diskFree() const { return diskFree_; }
    bool hasBattery() const { return hasBattery_; }
    // 100 before the first reading, else the free share in whole per cent, halves away
    // from zero.
    int freePercent() const;
    // 0 before the first reading; not clamped, the bar that shows it clamps.
    double usedFraction() const;

    void setDisk(const DiskSpaceInfo& info);

Q_SIGNALS:
    void changed();

private:
    qint64 diskTotal_ = 0;
    qint64 diskFree_ = 0;
    const bool hasBattery_;
};
