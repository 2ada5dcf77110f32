/*
 * Tests the scan screen's whole course: following a run that home has already begun, showing
 * phases, bytes and announcements as tiles arrive, and moving on to the results 900 ms after the
 * end. The tests answer the scans in chosen batches and move the shell's clock by hand, so the
 * delay is checked to the millisecond without real waiting. They also cover the ways out of that
 * course, namely stopping, leaving early, and arriving when results exist or no run has begun. The
 * last test measures the layout at two window sizes.
 */
#include "Views3/Screens/SmartCare/ScanScreen3.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3ScanRing.h"
#include "DesignSystem3/Graphics/OV3Spinner.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "SmartCareWindowFixture.h"
#include "Views3/Screens/SmartCare/ScanPhaseRow.h"
#include "support/Screenshots.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

namespace
{

using Cat = SmartCareCategory;
using S = TileStatus;

class ScanScreenViewTest : public SmartCareWindowFixture
{
protected:
    ScanScreen3* scan() const { return screen<ScanScreen3>(); }

    // From home, where the check started by itself, to the scan screen.
    void openScan()
    {
        open();
        // Created after open, so the run that home starts by itself is not counted, and before go,
        // so a run started by arriving on the scan screen would be.
        QSignalSpy runs(&orchestrator(), &SmartCareOrchestrator::scanStarted);
        go(OV3Screen::scan);
        ASSERT_NE(scan(), nullptr);
        restarted = runs.count();
    }

    // Number of runs started by entering the scan screen, set by openScan. It should stay 0 while
    // an earlier run is still open.
    int restarted = 0;
};

TEST_F(ScanScreenViewTest, FollowsTheRunAndMovesToTheResults900msAfterItEnds)
{
    openScan();
    EXPECT_EQ(restarted, 0) << "the open run is followed, not restarted";
    ASSERT_EQ(scan()->rows().size(), 5);
    EXPECT_EQ(scan()->subtitle(),
        QStringLiteral("znalezione do tej pory · sprawdzam pliki tymczasowe i dzienniki…"));
    // Only the active phase's row spins, so with nothing answered yet it is the first row and not
    // the second.
    EXPECT_TRUE(scan()->rows()[0]->spinner()->isVisibleTo(scan()));
    EXPECT_FALSE(scan()->rows()[1]->spinner()->isVisibleTo(scan()));
    EXPECT_FALSE(scan()->rows()[4]->showsDivider());
    EXPECT_TRUE(scan()->rows()[3]->showsDivider());

    // Two separate answers let the active phase advance twice, which yields the two announcements
    // expected below.
    answer({ { Cat::smieci, S::ready, 3'000'000 } });
    answer({ { Cat::prywatnosc, S::ready, 1'000'000, 2, 9 } });
    // Two of five phases are finished, hence 40. The value is attached to the ring's parent
    // widget, not to the ring itself.
    EXPECT_EQ(ov3AccessibleValue(scan()->ring()->parentWidget()), QStringLiteral("40 procent"));
    EXPECT_EQ(scan()->subtitle(),
        QStringLiteral("znalezione do tej pory · programy uruchamiane przy starcie…"));
    EXPECT_EQ(scan()->shownBytes(), 4'000'000.0) << "Reduce Motion: the counter jumps";
    EXPECT_EQ(accessibility->announcements,
        (QStringList { QStringLiteral("Sprawdzam: Wyczyść ślady"),
            QStringLiteral("Sprawdzam: Aplikacje przy starcie") }))
        << "the phase current at arrival is not announced";
    // The expected text is built from an identical tile, so this checks that the row shows the
    // tile's value without repeating how sizes are formatted.
    EXPECT_EQ(ov3AccessibleValue(scan()->rows()[0]),
        QStringLiteral("gotowe, ") + makeTile({ Cat::smieci, S::ready, 3'000'000 }).phaseValue3());
    EXPECT_FALSE(scan()->pulsesShown()) << "no pulses under Reduce Motion";
    Screenshots::grab(*window, QStringLiteral("smartcare-scan"));

    answer({ { Cat::autostart, S::empty }, { Cat::kondycjaDysku, S::ready, {}, 1, {}, false },
        { Cat::analizaMiejsca, S::ready, 500'000'000'000, 50 } });
    // The run must be seen as over and the screen must have settled before the clock moves;
    // otherwise the 900 ms wait might not have begun when time is advanced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !orchestrator().result().isScanning; }, 60000));
    settle();
    EXPECT_EQ(scan()->subtitle(), QStringLiteral("gotowe · przygotowuję wyniki"));
    // At 899 ms the scan screen must still be there, and the one further millisecond completes the
    // 900.
    shell.clock.advance(899ms);
    EXPECT_EQ(app->screen3(), OV3Screen::scan);
    shell.clock.advance(1ms);
    EXPECT_EQ(app->screen3(), OV3Screen::results);
}

TEST_F(ScanScreenViewTest, StopEndsAtHomeAndTheResultsDoNotFollow)
{
    openScan();
    answer({ { Cat::smieci, S::ready, 3'000'000 } });
    QTest::mouseClick(scan()->stopButton(), Qt::LeftButton);
    EXPECT_EQ(app->screen3(), OV3Screen::welcome);
    EXPECT_FALSE(orchestrator().result().isScanning);
    settle();
    // Well past 900 ms, so a move to the results that was still pending would show up here.
    shell.clock.advance(2s);
    EXPECT_EQ(app->screen3(), OV3Screen::welcome);
    EXPECT_EQ(shell.logLines(QStringLiteral("smartcare")),
        QStringList { QStringLiteral("3.1: skan zatrzymany przez użytkownika") });
}

TEST_F(ScanScreenViewTest, StopWithinTheWaitAfterTheEndStillEndsAtHome)
{
    openScan();
    answerHealthyRun();
    ASSERT_EQ(app->screen3(), OV3Screen::scan);
    // Stops 500 ms into the wait, when the run itself is already over. The further second passes
    // the 900 ms mark, so the stop must also have called off the pending move.
    shell.clock.advance(500ms);
    QTest::mouseClick(scan()->stopButton(), Qt::LeftButton);
    EXPECT_EQ(app->screen3(), OV3Screen::welcome);
    shell.clock.advance(1s);
    EXPECT_EQ(app->screen3(), OV3Screen::welcome);
    // The stop is logged once even though no scan was running any more.
    EXPECT_EQ(shell.logLines(QStringLiteral("smartcare")).size(), 1);
}

TEST_F(ScanScreenViewTest, LeavingWithinTheWaitCancelsNothingButMovesNowhere)
{
    openScan();
    answerHealthyRun();
    app->go(OV3Screen::junk);
    // Passes the end of the 900 ms wait: the screen that was left must not pull the user away from
    // the junk screen.
    shell.clock.advance(1s);
    EXPECT_EQ(app->screen3(), OV3Screen::junk);
}

TEST_F(ScanScreenViewTest, OpenedWithResultsGoesStraightOnAndWithoutAnyStartsARun)
{
    open();
    // The run is finished while home is still shown, so the scan screen finds complete results on
    // arrival.
    answerHealthyRun();
    go(OV3Screen::scan);
    EXPECT_EQ(app->screen3(), OV3Screen::results) << "at once, without the wait";

    // A second orchestrator of its own gives a state with neither results nor a run, which the
    // window's orchestrator no longer has. The order of declaration matters: locals are destroyed
    // in reverse, so the screen goes before the orchestrator it uses, and that before the held
    // scans.
    HeldSmartCareScans held;
    SmartCareOrchestrator idle({ SmartCareEngines::real(), held.scanOverride() }, shell.clock);
    ScanScreen3 screen({ *app, idle, shell.logger(), *accessibility });
    screen.show();
    settle();
    EXPECT_TRUE(idle.result().isScanning) << "no results and no run: a run starts";
    // Starting the run must not move the app, which still shows the results from the first half.
    EXPECT_EQ(app->screen3(), OV3Screen::results);
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture, as both are in the same
// translation unit.
TEST_F(ScanScreenViewTest, ThePhaseListStandsBesideTheRingWhereTheWidthHoldsBothAndUnderItElse)
{
    const struct {
        QSize window;
        bool beside;
    } cases[] = { { QSize(1360, 850), true }, { QSize(1024, 700), false } };
    for (const auto& [size, beside] : cases) {
        open(size);
        go(OV3Screen::scan);
        ASSERT_NE(scan(), nullptr);
        settle();
        auto* list = scan()->findChild<QWidget*>(QStringLiteral("scan-phases"));
        ASSERT_NE(list, nullptr);
        // Ring and list may have different parents, so both rectangles are mapped to the scan
        // screen's coordinates before they are compared.
        const QRect ring(scan()->ring()->mapTo(scan(), QPoint()), scan()->ring()->size());
        const QRect phases(list->mapTo(scan(), QPoint()), list->size());
        // The screen scrolls down: only its sides may cut.
        EXPECT_TRUE(phases.left() >= 0 && phases.right() < scan()->width())
            << size.width() << ": the list at " << phases.x() << ".." << phases.right()
            << " in a screen " << scan()->width() << " wide";
        // Both directions are checked for each size: beside means right of the ring and not below
        // it, under means below and not to the right. A layout that overlaps or is diagonal fails
        // one of the two.
        EXPECT_EQ(phases.left() > ring.right(), beside) << size.width();
        EXPECT_EQ(phases.top() > ring.bottom(), !beside) << size.width();
        // Closes this window before the next size opens its own.
        window.reset();
    }
}
