/*
 * Drives the main window through a whole check, from the home screen to the scan screen, the
 * results and back. Each test gets a fake Mac, recorded disk answers and a junk estimate that
 * blocks on a promise, so a check stays running until release(). Two kinds of time are at work:
 * waitForTheEnd() spins the real event loop for the worker threads, while the delay before the
 * results passes only as shell.clock is advanced.
 */
#include "App/AppState.h"
#include "App/MainWindowState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "Platform/Seam.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/SmartCare/ResultsScreen3.h"
#include "Views3/Screens/SmartCare/ScanScreen3.h"
#include "Views3/Screens/SmartCare/WelcomeScreen3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeDiskTools.h"
#include "support/FakeProcessRunner.h"
#include "support/MacHomeBuilder.h"
#include "support/ShellHarness.h"

#include "Foundation/ByteCountText.h"
#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>

using namespace std::chrono_literals;

namespace
{

// The window's check with the application's own engines, on a fake Mac with caches, logs,
// a browser's data and a launch agent, and the disk tools answering a recorded Intel Mac.
class SmartCareFlowTest : public ::testing::Test
{
protected:
    SmartCareFlowTest()
        : motion(accessibility)
        , paths(mac.paths())
        , toolsSeam(tools)
    {
        accessibility->reduce = true;
        mac.cacheFile(QStringLiteral("com.example.editor"), QStringLiteral("blob"), 400'000);
        mac.appLog(QStringLiteral("Editor"), QStringLiteral("editor.log"), 120'000);
        mac.safariData(8192);
        tools->answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
            FakeProcessRunner::fixture(QStringLiteral("diskutil/list-intel-sata.plist")));
        tools->answer(QStringLiteral("/usr/sbin/diskutil info -plist disk0"),
            FakeProcessRunner::fixture(QStringLiteral("diskutil/info-intel-sata-disk0.plist")));
        tools->answer(QStringLiteral("/usr/sbin/system_profiler SPSerialATADataType -json"),
            FakeProcessRunner::fixture(
                QStringLiteral("system_profiler/SPSerialATADataType-intel-sata.json")));
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
        shell.setDisk(1'000'000'000'000, 400'000'000'000);
        AppState::Services services = shell.services();
        services.smartCare = SmartCareSetup {};
        // The junk walk waits for the test, so it sees the screens a running check shows.
        services.smartCare.engines.junkEstimate
            = [inner = services.smartCare.engines.junkEstimate, walk = walk.get_future().share()] {
                  // Blocks the thread that runs the estimate until walk.set_value(). The shared
                  // future keeps the lambda copyable, which a plain one would not, and inner is
                  // taken before the assignment, so the wrapper does not call itself.
                  walk.wait();
                  return inner();
              };
        app = std::make_unique<AppState>(services);
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(1280, 860);
        window->show();
    }

    // Finds the button by its Polish label, so a changed text fails here. The home screen must be
    // the current one.
    OV3Button* checkButton() const
    {
        for (auto* button : screen<WelcomeScreen3>()->heroButtons())
            if (button->text() == QStringLiteral("Sprawdź mojego Maca"))
                return button;
        ADD_FAILURE() << "no check button";
        return nullptr;
    }

    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    ~SmartCareFlowTest() override
    {
        // The walk must be let go first: a pool thread still blocked on it would keep
        // waitForDone() from returning. The last processEvents() runs while app and the seams
        // still live.
        release();
        window.reset();
        // The engines' walks read the fake Mac until they return.
        SmartCareOrchestrator::tilePool().waitForDone();
        QCoreApplication::processEvents();
    }

    void release()
    {
        // A test may release the walk before the destructor does so again, and a second
        // set_value() would throw std::future_error.
        if (!released) {
            released = true;
            walk.set_value();
        }
    }

    SmartCareOrchestrator& orchestrator() const { return window->state().orchestrator(); }

    void waitForTheEnd()
    {
        // A failed ASSERT leaves only this helper: a timeout after 20 s fails the test but does
        // not skip its remaining lines.
        release();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !orchestrator().result().isScanning; }, 20000));
        settle();
    }

    // Null when the window shows a screen of another class, so the tests use it to ask which
    // screen is current.
    template <typename Screen> Screen* screen() const
    {
        return qobject_cast<Screen*>(window->currentScreen());
    }

    // Members are built in this order and destroyed in reverse: each fake exists before the seam
    // that takes it, and window goes before the app and reports it was built with.
    std::promise<void> walk;
    bool released = false;
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion;
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths;
    std::shared_ptr<FakeDiskTools> tools = std::make_shared<FakeDiskTools>();
    Platform::ScopedSeam<Platform::DiskTools> toolsSeam;
    ShellHarness shell;
    ErrorReportCenter reports { shell.logger(), ErrorReportCenter::Dependencies {} };
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};

TEST_F(SmartCareFlowTest, HomeStartsTheCheckAndStaysUntilItsVerdict)
{
    settle();
    ASSERT_NE(screen<WelcomeScreen3>(), nullptr);
    // Certain rather than a race, as the junk walk is still held.
    EXPECT_TRUE(orchestrator().result().isScanning);
    waitForTheEnd();
    ASSERT_NE(screen<WelcomeScreen3>(), nullptr) << "the check ran behind the home screen";
    ASSERT_TRUE(orchestrator().lastScanDate());
    const auto junk = orchestrator().tile(SmartCareCategory::smieci);
    ASSERT_TRUE(junk);
    ASSERT_EQ(junk->status, TileStatus::ready) << junk->summary.toStdString();
    const auto disk = orchestrator().tile(SmartCareCategory::kondycjaDysku);
    ASSERT_TRUE(disk);
    EXPECT_EQ(disk->status, TileStatus::ready) << disk->summary.toStdString();
    // The value is optional, and an unset one would fail here too: the disk must have reported its
    // state.
    EXPECT_EQ(disk->healthWarning, false) << disk->summary.toStdString();
    auto* home = screen<WelcomeScreen3>();
    EXPECT_EQ(home->title(), QStringLiteral("Twój Mac działa sprawnie."));
    EXPECT_EQ(home->lead(),
        QStringLiteral("Zbiera się ") + OV3::Format::fileSize(*junk->sizeBytes)
            + QStringLiteral(" niepotrzebnych plików. Można je usunąć bezpiecznie."));
    EXPECT_TRUE(home->eyebrow().startsWith(QStringLiteral("SPRAWDZONE DZIŚ O ")));
}

TEST_F(SmartCareFlowTest, CheckButtonLeadsToTheScanAndThenToTheResultsAndTheSafeClean)
{
    auto* home = screen<WelcomeScreen3>();
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(app->hasFullDiskAccess());
    checkButton()->click();
    settle();
    ASSERT_NE(screen<ScanScreen3>(), nullptr);
    EXPECT_TRUE(orchestrator().result().isScanning) << "the junk walk goes on";
    waitForTheEnd();
    ASSERT_NE(screen<ScanScreen3>(), nullptr) << "the results wait 0.9 s";
    // The wait runs on the fake clock: after 899 ms the scan screen still stands, and one more
    // millisecond, 900 in all, brings the results.
    shell.clock.advance(899ms);
    EXPECT_NE(screen<ScanScreen3>(), nullptr);
    shell.clock.advance(1ms);
    auto* results = screen<ResultsScreen3>();
    ASSERT_NE(results, nullptr);
    ASSERT_NE(results->cleanButton(), nullptr) << results->heroTitle().toStdString();
    results->cleanButton()->click();
    EXPECT_EQ(app->screen3(), OV3Screen::junk);
}

TEST_F(SmartCareFlowTest, StopEndsAtHomeAlsoWithinTheWaitAfterTheEnd)
{
    checkButton()->click();
    ASSERT_NE(screen<ScanScreen3>(), nullptr);
    screen<ScanScreen3>()->stopButton()->click();
    EXPECT_NE(screen<WelcomeScreen3>(), nullptr);
    // Asked before settle(), as the home screen starts a new check once its events run. The flag
    // falls although the walk has not been released.
    EXPECT_FALSE(orchestrator().result().isScanning);

    settle();
    EXPECT_TRUE(orchestrator().result().isScanning) << "home started a check again";
    app->go(OV3Screen::scan);
    settle();
    waitForTheEnd();
    // 600 ms lies within the 900 ms wait. The 600 ms after the stop make 1200, past the moment the
    // results were due, so a jump still pending would show.
    shell.clock.advance(600ms);
    ASSERT_NE(screen<ScanScreen3>(), nullptr) << OV3Screens::rawValue(app->screen3()).toStdString();
    screen<ScanScreen3>()->stopButton()->click();
    shell.clock.advance(600ms);
    EXPECT_NE(screen<WelcomeScreen3>(), nullptr);
    EXPECT_EQ(shell.logLines(QStringLiteral("smartcare")).size(), 2);
}

} // namespace
