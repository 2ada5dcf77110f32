#pragma once

#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Monitor/TemperatureMonitor.h"

#include "support/FakeClock.h"
#include "support/FakeDiskTools.h"
#include "support/FakeGpuStatistics.h"
#include "support/FakeHostStatistics.h"
#include "support/FakePowerSources.h"
#include "support/FakeProcessTable.h"
#include "support/FakeSmc.h"
#include "support/FakeStatusBar.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeWorkspace.h"

#include <QTemporaryDir>

#include <memory>

// Everything the live monitor reads, as fakes that answer only what a test gives them, with
// settings and a log in a folder of their own and a clock the test moves. 4 GiB of memory
// in use and 1 GiB wired until a test says otherwise.
struct MonitorFakes {
    MonitorFakes() { host->setVm(Platform::VmStatistics { 4ll << 30, 0, 1ll << 30, 0 }); }

    std::unique_ptr<TemperatureMonitor> newMonitor()
    {
        return std::make_unique<TemperatureMonitor>(TemperatureMonitor::Sources { smc, host, gpus,
            std::make_shared<FakeSystemInfo>(), power, disks, settings, tray, &logger,
            QStringLiteral("pl.orvelune.zorbelin"), &clock, processes, workspace });
    }

    QTemporaryDir folder;
    std::shared_ptr<FakeSmc> smc = std::make_shared<FakeSmc>();
    std::shared_ptr<FakeHostStatistics> host = std::make_shared<FakeHostStatistics>();
    std::shared_ptr<FakeGpuStatistics> gpus = std::make_shared<FakeGpuStatistics>();
    std::shared_ptr<FakePowerSources> power = std::make_shared<FakePowerSources>();
    std::shared_ptr<FakeDiskTools> disks = std::make_shared<FakeDiskTools>();
    std::shared_ptr<Platform::LinuxSettings> settings
        = std::make_shared<Platform::LinuxSettings>(folder.filePath(QStringLiteral("d.ini")));
    std::shared_ptr<FakeProcessTable> processes = std::make_shared<FakeProcessTable>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    std::shared_ptr<FakeStatusBar> tray = std::make_shared<FakeStatusBar>();
    AppLogger logger { folder.filePath(QStringLiteral("logs")) };
    FakeClock clock;
};
