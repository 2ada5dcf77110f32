#pragma once

#include "Models/DiskHealthInfo.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppLogger;

// What the disk-health screen knows, without drawing: the disks of the last scan, the one on
// display, and whether a scan runs or has finished since the screen was made. Main thread.
//
// A scan is never cancelled: it always ends with its log line (or error), also after this
// object is gone; only the writes to this object's own fields are dropped then.
class HealthScreenState : public QObject
{
    Q_OBJECT
public:
    using ScanRun = std::function<QFuture<QList<DiskHealthInfo>>()>;

    struct Services {
        ScanRun scan;
        AppLogger* logger = nullptr;
    };

    // What the body under the head row shows.
    enum class Phase { waiting, nothingFound, showing };

    explicit HealthScreenState(Services services, QObject* parent = nullptr);
    ~HealthScreenState() override;

    const QList<DiskHealthInfo>& disks() const { return disks_; }
    bool loading() const { return loading_; }
    bool scanFinished() const { return scanFinished_; }
    const std::optional<QString>& selectedNode() const { return selectedNode_; }
    std::optional<DiskHealthInfo> selectedDisk() const;
    Phase phase() const;

    // The screen came into view: the first scan, unless disks are known or one runs.
    void appeared();
    // One logged scan; its list replaces the shown one, keeping the chosen disk while the
    // new list still holds it.
    void startScan();
    // The picker's choice.
    void select(const QString& deviceNode);

Q_SIGNALS:
    void changed();

private:
    void apply(QList<DiskHealthInfo> disks);

    Services services_;
    QList<DiskHealthInfo> disks_;
    bool loading_ = false;
    bool scanFinished_ = false;
    std::optional<QString> selectedNode_;
};
