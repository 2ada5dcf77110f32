#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/Screens/Monitor/TemperatureScreen3.h"
#include "Views3/Screens/Monitor/TemperatureTile.h"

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

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The resources screen on a monitor over fakes and a fake clock; a pass runs for real on
// the monitor's thread and settle() waits for its publish.
class TemperatureScreenTest : public testing::Test
{
protected:
    TemperatureScreenTest()
    {
        host->setVm(Platform::VmStatistics { 4ll << 30, 0, 1ll << 30, 0 });
        monitor = std::make_unique<TemperatureMonitor>(TemperatureMonitor::Sources { smc, host,
            gpus, std::make_shared<FakeSystemInfo>(), power, disks, settings, tray, &logger,
            QStringLiteral("pl.orvelune.zorbelin"), &clock, processes, workspace });
    }
    ~TemperatureScreenTest() override
    {
        screen.reset();
        settle();
    }

    TemperatureScreen3& show()
    {
        if (!screen)
            screen = std::make_unique<TemperatureScreen3>(TemperatureScreen3::Services {
                monitor.get(), [this] { return battery; }, &toasts });
        screen->resize(1100, 800);
        screen->show();
        return *screen;
    }
    void settle()
    {
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor->isReading(); }, 10000));
        QCoreApplication::processEvents();
    }
    void pass()
    {
        monitor->refresh();
        settle();
    }
    int visibleTiles() const
    {
        int count = 0;
        for (TemperatureTile* tile : screen->sensorTiles())
            count += !tile->isHidden();
        return count;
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
    std::unique_ptr<TemperatureMonitor> monitor;
    bool battery = false;
    OV3ToastCenter toasts;
    std::unique_ptr<TemperatureScreen3> screen;
};
