#pragma once

#include "Models/MacVerdict.h"
#include "Models/SmartCareResult.h"

#include <QDateTime>

#include <optional>

// Everything the home screen shows, read from the shared objects at one moment. The
// screen's texts are functions of this alone, so they can be checked without the objects.
struct WelcomeFacts {
    SmartCareResult result;
    bool hasResults = false;
    std::optional<QDateTime> lastScanDate;
    std::optional<int> batteryPercent;
    bool fullDiskAccess = false;
    qint64 diskFree = 0;
    qint64 diskTotal = 0;
    VerdictInput input;
    bool sandboxed = false;
    bool hasBattery = false;
    // The battery's own health when the check has none yet: absent without a usable reading.
    std::optional<int> batteryReadPercent;
    std::optional<double> cpuTemperature;
    // Memory in use as a fraction of the total, when the monitor has a reading.
    std::optional<double> memoryUsed;
    qint64 totalReclaimed = 0;
    std::optional<QDateTime> lastCleanup;
    QDateTime now;

    // The first tile of the category, as the orchestrator's tile() finds it.
    std::optional<SmartCareTile> tile(SmartCareCategory category) const;
    // A finished check's results are there and no check runs.
    bool scanned() const { return hasResults && !result.isScanning; }
    // Missing access first, then nothing until a check has finished, then the rule.
    std::optional<Verdict> verdict() const;
    // The check's tiles that returned without a reading, in the order of the run.
    QList<SmartCareCategory> unknownCategories() const;
};
