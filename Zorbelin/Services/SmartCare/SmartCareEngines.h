#pragma once

#include "Foundation/CancellationToken.h"
#include "Models/BatteryHealthInfo.h"
#include "Models/DiskHealthInfo.h"
#include "Models/PrivacyItem.h"
#include "Models/SafeTrashEstimate.h"
#include "Models/SmartCareResult.h"
#include "Models/StartupItem.h"
#include "Services/Core/DiskSpaceInfo.h"

#include <QList>

#include <functional>
#include <memory>

// What the check's tiles ask of the other subsystems, as one bundle a test can replace.
// The long calls block the calling thread; they run on the check's own pool, any number at
// once. The battery is read on the main thread when a run finishes.
struct SmartCareEngines {
    std::function<SafeTrashEstimate()> junkEstimate;
    std::function<QList<PrivacyItemPtr>()> privacyList;
    std::function<QList<std::shared_ptr<StartupItem>>()> startupList;
    std::function<QList<DiskHealthInfo>()> diskScan;
    std::function<DiskSpaceInfo()> diskSpace;
    std::function<BatteryReadResult()> battery;
    std::function<bool()> isSandboxed;

    // The application's own engines.
    static SmartCareEngines real();
};

// How a check is made: its engines and, for tests, a stand-in for every tile scan.
struct SmartCareSetup {
    // Runs on the check's pool, in place of the engines and the gate.
    using ScanOverride = std::function<SmartCareTile(
        SmartCareCategory category, std::shared_ptr<CancellationToken> token)>;

    SmartCareEngines engines = SmartCareEngines::real();
    ScanOverride scanOverride;
};
