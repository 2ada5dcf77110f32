#pragma once

#include <QObject>

// The observable disk-scan state, so far with the system volume's figures that the shell
// shows and refreshes; the scan itself joins it with the disk-tree subsystem. Main thread
// only. Every assignment is announced, also one that keeps the old value.
class ScanState : public QObject
{
    Q_OBJECT
public:
    enum class Field {
        diskTotal,
        diskUsed,
        diskFree,
    };
    Q_ENUM(Field)

    explicit ScanState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    qint64 diskTotal() const { return diskTotal_; }
    qint64 diskUsed() const { return diskUsed_; }
    qint64 diskFree() const { return diskFree_; }

    // The three are always written together, so no reader sees a mixed triple.
    void setDiskFigures(qint64 total, qint64 used, qint64 free)
    {
        diskTotal_ = total;
        diskUsed_ = used;
        diskFree_ = free;
        Q_EMIT changed(Field::diskTotal);
        Q_EMIT changed(Field::diskUsed);
        Q_EMIT changed(Field::diskFree);
    }

Q_SIGNALS:
    void changed(ScanState::Field field);

private:
    qint64 diskTotal_ = 0;
    qint64 diskUsed_ = 0;
    qint64 diskFree_ = 0;
};
