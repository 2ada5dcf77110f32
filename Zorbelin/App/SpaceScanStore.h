#pragma once

#include "App/ScanRun.h"

#include <QObject>
#include <QUuid>

#include <memory>

class CancellationToken;
class ScanState;

// The space map's scan, which outlives the screen that started it: the scan state the walker
// writes, the token that stops it, the system volume's figures shown beside it, and what the
// screen knows of the last scan it started. A screen made anew finds the scan still running
// here, stops it through the same token, and shows a finished result as it was left. Main
// thread only. The walk runs on the disk tree's own scheduler and reports into the scan state,
// so of the scan run it takes only the token and the stop.
class SpaceScanStore : public QObject
{
    Q_OBJECT
public:
    explicit SpaceScanStore(QObject* parent = nullptr);
    ~SpaceScanStore() override;

    ScanState& state() const { return *state_; }
    const std::shared_ptr<CancellationToken>& token() const { return run_.token(); }
    // Asks the running scan to stop, whichever showing of the screen started it.
    void stop() { run_.cancel(); }

    // Reads the system volume's total, used and free bytes into the scan state.
    void refreshDiskFigures();

    // Whether the last scan started measured the whole disk (its root is then the disk).
    bool lastScanWasWholeDisk() const { return lastScanWasWholeDisk_; }
    // The paths the last scan reported it could not read.
    int deniedPathCount() const { return deniedPathCount_; }
    void setDeniedPathCount(int count);
    // The scan whose late results are still wanted; any other scan's are dropped.
    const QUuid& scanGeneration() const { return scanGeneration_; }

    // A new scan: a new generation, no denials yet. Returns the generation.
    QUuid beginScan(bool wholeDisk);
    // No running scan's late results are wanted any more.
    void dropLateResults();

Q_SIGNALS:
    // What the store knows of the last scan changed.
    void changed();

private:
    std::unique_ptr<ScanState> state_;
    ScanRun run_;
    bool lastScanWasWholeDisk_ = false;
    int deniedPathCount_ = 0;
    QUuid scanGeneration_ = QUuid::createUuid();
};
