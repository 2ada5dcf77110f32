/*
 * Builds the shell window over a fake home for tests that drive it from the keyboard. The
 * constructor seeds one cache file, the disk figures and the settings; open() then makes the
 * application state and, over it, the window. settle() and atRest() let a test wait before it
 * sends a key.
 */
#include "ShellOnFakeMac.h"

#include "App/DupScanStore.h"
#include "App/LargeScanStore.h"
#include "App/SpaceScanStore.h"
#include "Models/ScanState.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Services/Updates/WhatsNewContent.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

ShellOnFakeMac::ShellOnFakeMac()
{
    mac.cacheFile(QStringLiteral("com.spotify.client"), QStringLiteral("data/blob"), 2'400'000);
    shell.gate->state = FakePrivacyGate::State::granted;
    shell.setDisk(500'000'000'000, 100'000'000'000);
    shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
    shell.completeOnboarding();
}

ShellOnFakeMac::~ShellOnFakeMac()
{
    // The window refers to the state, so it goes first. The state must then outlive a running
    // space scan; it is null when open() never got as far as making it.
    window.reset();
    QCoreApplication::processEvents();
    if (app)
        while (app->spaceScan().state().isScanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void ShellOnFakeMac::open(const QRect& geometry)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "this program needs an X server (run it through tests/Display/run-under-x)";
    app = shell.makeState();
    window = std::make_unique<ShellWindow3>(*app);
    window->setGeometry(geometry);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void ShellOnFakeMac::settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool ShellOnFakeMac::atRest() const
{
    return !app->spaceScan().state().isScanning() && !app->dupScan().scanning()
        && !app->largeScan().scanning() && !app->monitor().isReading();
}
