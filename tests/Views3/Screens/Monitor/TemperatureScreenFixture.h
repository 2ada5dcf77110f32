/*
 * Builds the screen on demand over a monitor fed by fakes and drives it in steps. A test sets the
 * fakes, show() creates the screen or shows it again, pass() asks for a reading and settle() waits
 * until it is done. The screen's motions follow motionNow, which stands still until animate()
 * moves it.
 */
#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Views3/Screens/Monitor/TemperatureScreen3.h"
#include "Views3/Screens/Monitor/TemperatureTile.h"

#include "support/FakeAccessibility.h"
#include "support/MonitorFakes.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// The resources screen on a monitor over fakes and a fake clock; a pass runs for real on
// the monitor's thread and settle() waits for its publish.
class TemperatureScreenTest : public testing::Test, protected MonitorFakes
{
protected:
    TemperatureScreenTest()
        : monitor(newMonitor())
    {
    }
    ~TemperatureScreenTest() override
    {
        // The screen goes first, while the monitor, toasts and clock it was given still exist.
        screen.reset();
        settle();
    }

    TemperatureScreen3& show()
    {
        if (!screen)
            screen = std::make_unique<TemperatureScreen3>(TemperatureScreen3::Services {
                monitor.get(), [this] { return battery; }, &toasts, nullptr, &clock });
        screen->setMotionClock([this] { return motionNow; });
        screen->resize(1100, 800);
        screen->show();
        return *screen;
    }
    // The screen's motion clock moves on; the next frame draws what it gives.
    void animate(qint64 ms)
    {
        motionNow += ms;
        QTest::qWait(40);
        QCoreApplication::processEvents();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // A timeout fails the test, but this ASSERT leaves settle() alone: the caller goes on.
        // Events run again afterwards to deliver what the pass queued.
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
        // isHidden() asks about the tile itself, so the count does not depend on its parents being
        // shown.
        int count = 0;
        for (TemperatureTile* tile : screen->sensorTiles())
            count += !tile->isHidden();
        return count;
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> accessibilitySeam { accessibility };
    qint64 motionNow = 10000;
    std::unique_ptr<TemperatureMonitor> monitor;
    bool battery = false;
    OV3ToastCenter toasts;
    std::unique_ptr<TemperatureScreen3> screen;
};
