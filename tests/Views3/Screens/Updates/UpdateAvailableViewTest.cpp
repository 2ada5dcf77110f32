/*
 * Drives the update sheet against a real UpdateInstaller whose platform services are replaced by
 * fakes, then reads back what the sheet shows. A fixture test fills in the offer, opens the sheet
 * through sheet() and clicks its buttons; a click on the download button runs the callback that
 * starts the installer on the offer's URL. The test then plays the server through http, naming
 * each transfer by its index, and lets the event loop run where the sheet learns of the change
 * through it. The phase lives in the installer rather than in the sheet, so a sheet can be closed
 * and another opened over the same download.
 */
#include "Views3/Screens/Updates/UpdateAvailableView.h"

#include "App/UpdateInstaller.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Models/AppVersion.h"
#include "Services/Core/AppLogger.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeHttpTransport.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <future>

using Platform::ScopedSeam;

namespace
{

// The order is that of the list below, not of the layout. Comparing the whole result also proves
// that the other buttons of the four are hidden. isVisible() is true only once the window is
// shown, which sheet() sees to.
QStringList shownButtons(const UpdateAvailableView& view)
{
    QStringList titles;
    for (OV3Button* button :
        { view.laterButton(), view.downloadButton(), view.cancelButton(), view.retryButton() })
        if (button->isVisible())
            titles << button->text();
    return titles;
}

// Finds the rows by object name, so the list is empty when the notes are shown as one text block.
QStringList shownLines(const UpdateAvailableView& view)
{
    QStringList lines;
    for (auto* line : view.findChildren<OV3TextBlock*>(QStringLiteral("release-line")))
        lines << line->text();
    return lines;
}

// The order of the members matters: mac and the fakes come before the seams that take them, and
// the seams before the installer, so updates is built with the seams in place and destroyed before
// they go.
class UpdateAvailableViewTest : public ::testing::Test
{
protected:
    UpdateAvailableViewTest()
    {
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
        // Holds each transfer open until the test reports progress or answers it, so the states in
        // between can be read.
        http->deferred = true;
        offer.latestVersion = QStringLiteral("3.5.0");
        offer.downloadURL
            = QUrl(QStringLiteral("https://download.example.test/Zorbelin-3.5.0.dmg"));
        // Two lines, the second with a dash of its own, so a test can see that the mark is kept.
        offer.releaseNotes = QStringLiteral("Szybsze skanowanie\n- Nowy ekran ustawień");
    }

    // The callbacks capture the fixture, and the download one reads the offer's URL when it runs.
    // The sheet is shown and the events processed before it is returned, because the tests ask for
    // visibility and size straight away.
    std::unique_ptr<UpdateAvailableView> sheet()
    {
        auto view = std::make_unique<UpdateAvailableView>(
            offer,
            [this] {
                ++downloads;
                updates.downloadAndOpen(offer.downloadURL);
            },
            updates, [this] { ++closes; });
        view->show();
        QApplication::processEvents();
        return view;
    }

    MacHomeBuilder mac;
    std::shared_ptr<FakeHttpTransport> http = std::make_shared<FakeHttpTransport>();
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    ScopedSeam<Platform::Paths> pathSeam { mac.paths() };
    ScopedSeam<Platform::HttpTransport> httpSeam { http };
    ScopedSeam<Platform::BundleInfo> bundleSeam { std::make_shared<FakeBundleInfo>() };
    ScopedSeam<Platform::ToolPaths> toolSeam { tools };
    ScopedSeam<Platform::ProcessRunner> runnerSeam { runner };
    ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    AppLogger logger { mac.folder(QStringLiteral("Logs")) };
    UpdateInstaller updates { logger };
    AppUpdateInfo offer;
    // Counts runs of the download callback, which the retry button leads to as well: a download
    // followed by a retry makes 2.
    int downloads = 0;
    // Shared by the close button and the later button.
    int closes = 0;
};

} // namespace

TEST(UpdateAvailableViewLines, ReleaseNotesSplitAtEveryBreakAndKeepTheirMarks)
{
    const struct {
        QString notes;
        QStringList lines;
    } cases[] = {
        { QString(), {} },
        { QStringLiteral(" \n\t\r\n\u00A0\u2003\n"), {} },
        { QStringLiteral("a\r\n\r\n  b  \n"), { QStringLiteral("a"), QStringLiteral("b") } },
        { QStringLiteral("- myślnik\n• kropka"),
            { QStringLiteral("- myślnik"), QStringLiteral("• kropka") } },
        { QStringLiteral("1\u20282\u00853\v4\f5\u20296\r7"),
            { "1", "2", "3", "4", "5", "6", "7" } },
    };
    for (const auto& sample : cases)
        EXPECT_EQ(UpdateAvailableView::releaseLines(sample.notes), sample.lines)
            << sample.notes.toStdString();
}

TEST(UpdateAvailableViewLines, ProgressIsCutToAWholePerCent)
{
    EXPECT_EQ(UpdateAvailableView::progressText(0), QStringLiteral("Pobieram… 0 %"));
    // 99.9 per cent is cut to 99; rounding would announce 100 before the transfer is complete.
    EXPECT_EQ(UpdateAvailableView::progressText(0.999), QStringLiteral("Pobieram… 99 %"));
    EXPECT_EQ(UpdateAvailableView::progressText(1), QStringLiteral("Pobieram… 100 %"));
}

TEST_F(UpdateAvailableViewTest, ShowsTheOfferTheRunningVersionAndTheNotes)
{
    auto view = sheet();
    EXPECT_EQ(view->size(), QSize(560, 600));
    EXPECT_EQ(view->findChild<OV3TextBlock*>(QStringLiteral("update-subtitle"))->text(),
        QStringLiteral("Zorbelin 3.5.0 - masz v") + AppVersion::shortVersion());
    EXPECT_EQ(shownLines(*view),
        (QStringList {
            QStringLiteral("Szybsze skanowanie"), QStringLiteral("- Nowy ekran ustawień") }));
    EXPECT_EQ(shownButtons(*view),
        (QStringList { QStringLiteral("Później"), QStringLiteral("Pobierz 3.5.0") }));
    EXPECT_EQ(OV3DefaultButton::in(*view), view->downloadButton());
    EXPECT_EQ(view->closeButton()->accessibleName(), QStringLiteral("Zamknij"));
    Screenshots::grab(*view, QStringLiteral("update-sheet-idle"));

    // The callback merely counts, so the sheet is still open for the second click.
    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    QTest::mouseClick(view->laterButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(downloads, 0);

    // Notes of white space alone yield no lines, so the card for them is not built at all, while
    // the install part stays.
    offer.releaseNotes = QStringLiteral(" \n\t");
    auto bare = sheet();
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("update-whats-new")));
    EXPECT_TRUE(bare->findChild<QWidget*>(QStringLiteral("update-install")));
}

TEST_F(UpdateAvailableViewTest, LongNotesAreOneTextAndShortOnesARowPerLine)
{
    // The limit itself still gets a row per line; 5000 lies past it and takes the single text
    // block.
    for (const qsizetype count : { UpdateAvailableView::tickedLines, qsizetype(5'000) }) {
        SCOPED_TRACE(count);
        QStringList lines;
        for (qsizetype i = 0; i < count; ++i)
            lines << QStringLiteral("Poprawka %1").arg(i);
        offer.releaseNotes = lines.join(u'\n');
        auto view = sheet();
        auto* card = view->findChild<QWidget*>(QStringLiteral("update-whats-new"));
        ASSERT_TRUE(card);
        auto* notes = view->findChild<OV3TextBlock*>(QStringLiteral("release-notes"));
        if (count <= UpdateAvailableView::tickedLines) {
            EXPECT_EQ(shownLines(*view), lines);
            EXPECT_FALSE(notes);
            continue;
        }
        EXPECT_TRUE(shownLines(*view).isEmpty());
        ASSERT_TRUE(notes);
        EXPECT_EQ(notes->text(), lines.join(u'\n'));
        // The bound is on all descendants of the card, so it fails if the widgets grow with the
        // number of lines.
        EXPECT_LT(card->findChildren<QWidget*>().size(), 10) << "no widget per line";
        // The sheet scrolls to the notes' last line.
        EXPECT_GT(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    }
}

TEST_F(UpdateAvailableViewTest, TheFooterFollowsTheInstallersPhase)
{
    auto view = sheet();
    QTest::mouseClick(view->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(downloads, 1);
    // Read with no event processing since the click: the footer changes within the click itself.
    EXPECT_EQ(view->footerText()->text(), QStringLiteral("Pobieram… 0 %"));
    EXPECT_EQ(shownButtons(*view), QStringList { QStringLiteral("Anuluj") });
    // 999 of 1000 is 0.999, which the footer cuts to 99.
    http->reportProgress(0, 999, 1000);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view->footerText()->text() == QStringLiteral("Pobieram… 99 %"); }, 60000));
    // Repeats the awaited condition so that a timeout also prints the text the footer really had.
    EXPECT_EQ(view->footerText()->text(), QStringLiteral("Pobieram… 99 %"));
    Screenshots::grab(*view, QStringLiteral("update-sheet-downloading"));

    // Cancelling shows the offer again at once, then the retry alone once the transfer ends.
    QTest::mouseClick(view->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(shownButtons(*view),
        (QStringList { QStringLiteral("Później"), QStringLiteral("Pobierz 3.5.0") }));
    // The end of the cancelled transfer arrives through the event loop; until then the sheet shows
    // the offer as if nothing had been started.
    QApplication::processEvents();
    EXPECT_EQ(shownButtons(*view), QStringList { QStringLiteral("Spróbuj ponownie") });
    // A cancel is the user's own doing, so it brings the retry without a failure message, unlike
    // the 404 below.
    EXPECT_FALSE(view->failureText()->isVisible());
    EXPECT_FALSE(view->footerText()->isVisible());
    EXPECT_EQ(OV3DefaultButton::in(*view), view->retryButton());

    QTest::mouseClick(view->retryButton(), Qt::LeftButton);
    EXPECT_EQ(downloads, 2);
    // Index 1 is the retry's transfer; index 0 was the cancelled one.
    http->respondToDownload(1, FakeHttpTransport::answer(404));
    QApplication::processEvents();
    EXPECT_EQ(view->failureText()->text(),
        QStringLiteral("Serwer nie udostępnił pliku. Spróbuj ponownie za chwilę."));
    EXPECT_TRUE(view->failureText()->isVisible());
    EXPECT_EQ(shownButtons(*view), QStringList { QStringLiteral("Spróbuj ponownie") });
    Screenshots::grab(*view, QStringLiteral("update-sheet-failed"));
}

TEST_F(UpdateAvailableViewTest, WhileTheInstallerOpensTheFooterOnlySaysSo)
{
    tools->tools.insert(QStringLiteral("/usr/bin/hdiutil"), QStringLiteral("/opt/hdiutil"));
    // Keeps the installer in its opening phase for as long as the test needs to look at it: the
    // fake process does not finish until the promise is fulfilled.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    runner->addRule(
        [released](const FakeProcessRunner::Call&) -> std::optional<Platform::ProcessResult> {
            // This blocks the thread that runs the process, which must not be the test's own,
            // since that one fulfils the promise further down.
            released.wait();
            // Exit code 1 makes the opening fail, which ends the phase with the damaged-file
            // message checked last.
            return FakeProcessRunner::exited(1);
        });
    auto view = sheet();
    QTest::mouseClick(view->downloadButton(), Qt::LeftButton);
    http->respondToDownload(0, FakeHttpTransport::answer(200, "image"));
    QApplication::processEvents();
    EXPECT_EQ(updates.phase(), UpdateInstaller::Phase::opening());
    EXPECT_EQ(view->footerText()->text(), QStringLiteral("Otwieram instalator…"));
    // Not even the cancel button is offered in this phase.
    EXPECT_TRUE(shownButtons(*view).isEmpty());
    Screenshots::grab(*view, QStringLiteral("update-sheet-opening"));
    release.set_value();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !updates.phase().isUnderWay(); }, 10000));
    EXPECT_EQ(view->failureText()->text(),
        QStringLiteral("Pobrany plik jest uszkodzony. Pobierz ponownie ze strony."));
}

TEST_F(UpdateAvailableViewTest, ClosingTheSheetLeavesTheDownloadRunning)
{
    auto view = sheet();
    QTest::mouseClick(view->downloadButton(), Qt::LeftButton);
    // Destroys the sheet; the installer belongs to the fixture and carries on.
    view.reset();
    EXPECT_EQ(http->cancels(0), 0);
    http->reportProgress(0, 1, 2);
    // 1 of 2 is exactly 0.5 in floating point, so comparing the phases for equality is sound.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return updates.phase() == UpdateInstaller::Phase::downloading(0.5); }, 60000));
    // The new sheet has to take its footer from the installer's present phase, as no further
    // progress is reported.
    auto reopened = sheet();
    EXPECT_EQ(reopened->footerText()->text(), QStringLiteral("Pobieram… 50 %"));
    EXPECT_EQ(shownButtons(*reopened), QStringList { QStringLiteral("Anuluj") });
}

// Every stop of the Tab chain is a control that draws its ring, in reading order.
TEST_F(UpdateAvailableViewTest, TabGoesFromTheCloseButtonThroughTheFooterInReadingOrder)
{
    auto view = sheet();
    view->activateWindow();
    // Without an active window there is no focus widget to send the keys to, so the test stops
    // here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    view->closeButton()->setFocus();
    QStringList stops;
    // Three steps from the close button end on it again, which shows that the chain has no further
    // stop.
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(stops,
        (QStringList { QStringLiteral("update-later"), QStringLiteral("update-download"),
            QStringLiteral("update-close") }));
}
