/*
 * Drives the bug report sheet inside a real main window: a pending report opens it, clicks and
 * keys work it, and the test itself answers as the server. The fixture hands an ErrorReportCenter
 * to the window, and the centre sends through a FakeReportSender, which keeps the reports and
 * waits for refuse or accept. A send has to come before either answer, since they answer the
 * request under way. Checks read three places: the sheet's widgets, the centre's pending and
 * sending state, and the sender's recorded reports. The tests in the 1024 by 700 window also
 * measure geometry, where a long failure notice makes the form scroll.
 */
#include "App/AppState.h"
#include "App/BugReportState.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3ScrollIndicator.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/BugReportSheet3.h"
#include "Views3/SheetHost3.h"
#include "Views3/TitleBar3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeReportSender.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using Source = ErrorReportRequest::Source;

// The main window over a centre whose reports the test answers; the centre's pending
// report is set before the window exists, as a crash of the previous run leaves it.
class BugReportSheetViewTest : public ::testing::Test
{
protected:
    // Settings, gate and pending report are in place before makeState and the window's constructor
    // run. The tests use the sheet without opening it, so it has to be up once the constructor is
    // done.
    BugReportSheetViewTest()
    {
        accessibility->reduce = true;
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
        reports.setPending(crash);
        app = shell.makeState();
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(1280, 820);
        window->show();
        // Lets the shown window handle its queued events, so a test body starts from a sheet that
        // is open and laid out.
        QCoreApplication::processEvents();
    }

    // Asks the host anew on each call, so it follows a sheet that is closed or replaced. The cast
    // gives null when no sheet is up or when the current one is of another kind, hence the ASSERT
    // before a test relies on it.
    BugReportSheet3* sheet() const
    {
        return qobject_cast<BugReportSheet3*>(window->sheets()->currentSheet());
    }

    void screenshot(const QString& name) { Screenshots::grab(*window, name); }

    // The order of these members matters. The seam needs the accessibility fake, and the centre is
    // built from the shell's logger and the sender's dependencies, so those come first.
    // Destruction runs backwards: the window goes before the state and the centre it was given.
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    FakeReportSender sender;
    ErrorReportCenter reports { shell.logger(), sender.dependencies() };
    // Kept as a member so that a test can compare the sheet's request with the very value that was
    // set pending.
    const ErrorReportRequest crash = ErrorReportRequest::make(
        Source::crash, QStringLiteral("SIGSEGV (naruszenie ochrony pamięci)"), "crash");
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};

// Walks one report through its whole life in a single sheet: editing, sending, refused, sent
// again, accepted, closed. Each block starts from the state the block before it left, so the steps
// can't be reordered.
TEST_F(BugReportSheetViewTest, APendingCrashOpensTheSheetAndItsStatesShowInIt)
{
    ASSERT_NE(sheet(), nullptr) << "a report pending when the window comes up shows at once";
    EXPECT_EQ(sheet()->state().request(), crash);
    // A crash report comes with a summary to show; the failure notice and the save button belong
    // to a refused send and stay hidden until then.
    EXPECT_TRUE(sheet()->summaryBox()->isVisible());
    EXPECT_FALSE(sheet()->failureBox()->isVisible());
    EXPECT_FALSE(sheet()->saveButton()->isVisible());
    EXPECT_EQ(sheet()->headerTile()->style(), OV3::IconStyle::amber);
    EXPECT_EQ(
        sheet()->headerTitle()->text(), QStringLiteral("Zorbelin niespodziewanie się zamknął"));
    EXPECT_EQ(sheet()->sendButton()->kind(), OV3ButtonStyleKind::primary(OV3::Theme::settings));
    EXPECT_EQ(sheet()->laterButton()->kind(), OV3ButtonStyleKind::ghost());
    screenshot(QStringLiteral("sheet-bug-report"));

    QTest::keyClicks(sheet()->descriptionEditor(), QStringLiteral("Skanowalem dysk"));
    // The user is typing in the address field, which holds the focus.
    sheet()->emailField()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(sheet()->emailField(), QStringLiteral("ja@example.pl"));
    // Return in a line edit can set off a dialog's default button. The sender's list, still empty,
    // shows that it does not send here.
    QTest::keyClick(sheet()->emailField(), Qt::Key_Return);
    EXPECT_TRUE(sender.reports.empty()) << "Return in the address field sends nothing";

    // No wait stands between the click and the count, so the report must have reached the sender
    // by the time the click returns.
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    ASSERT_EQ(sender.reports.size(), 1u);
    // Compares the beginning alone, which leaves the message free to carry more after the user's
    // words.
    EXPECT_TRUE(sender.reports[0].message.startsWith(QStringLiteral("Skanowalem dysk")));
    EXPECT_EQ(sheet()->sendButton()->text(), QStringLiteral("Wysyłam…"));
    // While the answer is outstanding the button is disabled, so a second click can't send the
    // same report twice.
    EXPECT_FALSE(sheet()->sendButton()->isEnabled());

    // The answer is given by hand, and the sheet has to show it by the time refuse returns: no
    // events are run before the checks.
    sender.refuse(QStringLiteral("Serwer odrzucił zgłoszenie."));
    EXPECT_TRUE(sheet()->failureBox()->isVisible());
    EXPECT_TRUE(sheet()->saveButton()->isVisible());
    // The notice joins two parts: the server's sentence as it came, then the sheet's own advice
    // ending in the support address and a full stop.
    EXPECT_EQ(sheet()->failureBox()->messageText()->text(),
        QStringLiteral("Serwer odrzucił zgłoszenie. Możesz zapisać dziennik na Biurku i wysłać go "
                       "e-mailem na ")
            + BugReportState::supportEmail() + QLatin1Char('.'));
    // A refusal must not cost the user the description, which the second send below relies on.
    EXPECT_EQ(sheet()->descriptionEditor()->toPlainText(), QStringLiteral("Skanowalem dysk"));
    // The sheet grows with the wrapped failure text: no notice is cut off.
    for (const QWidget* box : sheet()->findChildren<OV3InfoBox*>())
        EXPECT_GE(box->height(), box->heightForWidth(box->width()));
    screenshot(QStringLiteral("sheet-bug-report-failed"));

    // Sending again takes the old failure notice away at once, before the new answer is known.
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet()->failureBox()->isVisible());
    sender.accept(QStringLiteral("A-17"));
    // Once accepted, the form gives way to a confirmation: editor and send button go, the close
    // button comes, and the header carries the number passed to accept.
    EXPECT_FALSE(sheet()->descriptionEditor()->isVisible());
    EXPECT_FALSE(sheet()->sendButton()->isVisible());
    EXPECT_TRUE(sheet()->closeButton()->isVisible());
    EXPECT_EQ(sheet()->headerTile()->style(), OV3::IconStyle::green);
    EXPECT_EQ(sheet()->headerMessage()->text(),
        QStringLiteral("Numer zgłoszenia: A-17. Jeśli podałeś e-mail, odpiszemy."));
    screenshot(QStringLiteral("sheet-bug-report-sent"));

    QTest::mouseClick(sheet()->closeButton(), Qt::LeftButton);
    // Closing also clears the centre's pending report. The slot is merely compared with the
    // report's name, so some other sheet may take the place.
    EXPECT_FALSE(reports.pending());
    EXPECT_NE(window->sheets()->currentSlot(), QStringLiteral("report"));
}

// The refusal text is long enough to wrap, in a window with little height to spare. The sheet has
// to stay between the title bar and the window's lower edge, and let its form scroll instead of
// squeezing the parts.
TEST_F(BugReportSheetViewTest, AFailedSendInTheSmallestWindowStaysBelowTheTitleBar)
{
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    sender.refuse(QStringLiteral("Serwer odrzucił zgłoszenie, bo nie odpowiada od kilku minut "
                                 "i nie wiadomo, kiedy wróci."));
    // Several rounds, because handling one layout request can lead to another.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(sheet()->failureBox()->isVisible());
    const QWidget* bar = window->titleBar();
    // Both positions are brought into window coordinates before they are compared. A point at the
    // bar's full height is the first row under it, so a sheet starting exactly there touches the
    // bar without covering it.
    const int barBottom = bar->mapTo(window.get(), QPoint(0, bar->height())).y();
    const QRect at(sheet()->mapTo(window.get(), QPoint()), sheet()->size());
    EXPECT_GE(at.top(), barBottom) << "the sheet reaches over the title bar";
    // QRect::bottom is the last row inside the rectangle, hence the minus one: in a window 700
    // high the sheet may reach row 699.
    EXPECT_LE(at.bottom(), window->height() - 1);
    // Nothing in it is squeezed to make it fit: what the room cannot show scrolls into view.
    for (const QWidget* box : sheet()->findChildren<OV3InfoBox*>())
        EXPECT_GE(box->height(), box->heightForWidth(box->width()));
    for (const OV3TextBlock* text : sheet()->findChildren<OV3TextBlock*>()) {
        if (text->isVisible()) {
            // heightForWidth is what the wrapped text needs at the width it really got; anything
            // lower would cut off lines.
            EXPECT_GE(text->height(), text->heightForWidth(text->width()))
                << text->text().toStdString();
        }
    }
    auto* scroller = sheet()->findChild<QScrollArea*>(QStringLiteral("bug-report-form-scroller"));
    ASSERT_TRUE(scroller);
    const QWidget* notice = sheet()->failureBox();
    // The test has not touched the scroll bar yet, so the form itself must bring the notice up.
    // The wait polls until the notice's lower edge is inside the viewport, as the scrolling may
    // follow the layout.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return notice->mapTo(scroller->viewport(), QPoint(0, notice->height())).y()
            <= scroller->viewport()->height();
    })) << "the failure notice comes into sight by itself";
    // The upper edge counts too: a form that scrolled too far would pass the wait above with the
    // notice's first lines out of sight.
    EXPECT_GE(notice->mapTo(scroller->viewport(), QPoint()).y(), 0);
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QWidget* failure = sheet()->failureBox();
    EXPECT_LE(failure->mapTo(scroller->viewport(), QPoint(0, failure->height())).y(),
        scroller->viewport()->height())
        << "the failure notice can be scrolled into sight";
    EXPECT_TRUE(sheet()->sendButton()->isVisible());
    screenshot(QStringLiteral("sheet-bug-report-failed-1024x700"));
}

// Closing the sheet and sending the report are separate: after the click on the later button
// nothing is pending, yet the centre is still sending, and an answer that arrives with no sheet
// open still ends the send and leaves its number in lastReportID.
TEST_F(BugReportSheetViewTest, NotNowClosesEvenWhileSendingAndTheReportStillGoesOut)
{
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    QTest::mouseClick(sheet()->laterButton(), Qt::LeftButton);
    EXPECT_FALSE(reports.pending());
    EXPECT_TRUE(reports.isSending());
    sender.accept(QStringLiteral("9"));
    EXPECT_FALSE(reports.isSending());
    EXPECT_EQ(reports.lastReportID(), std::optional<QString>(QStringLiteral("9")));

    // A repeated announcement of the same request keeps what the user typed.
    const ErrorReportRequest manual
        = ErrorReportRequest::make(Source::manual, QString(), QString());
    // With the crash report gone, a new pending request opens the sheet again, this time in a
    // window that is already up.
    reports.setPending(manual);
    QTest::keyClicks(sheet()->descriptionEditor(), QStringLiteral("opis"));
    // Had the second call built a new sheet or reset its state, the editor would be empty here.
    reports.setPending(manual);
    EXPECT_EQ(sheet()->descriptionEditor()->toPlainText(), QStringLiteral("opis"));
    // The manual request was made with two empty strings, and the sheet shows no summary box for
    // it, unlike for the crash.
    EXPECT_FALSE(sheet()->summaryBox()->isVisible());
    // The key goes to the sheet host and not to the focused editor; closing this way clears the
    // pending report as the buttons do.
    QTest::keyClick(window->sheets(), Qt::Key_Escape);
    EXPECT_FALSE(reports.pending());
}

// An address the sheet judged malformed held the report back, with a notice under the field;
// no address is checked, and it goes as typed.
TEST_F(BugReportSheetViewTest, AnAddressGoesAsTypedWithoutANotice)
{
    // Nothing follows the @, so a check of the address would have to object. The send button stays
    // enabled and the text arrives unchanged.
    QTest::keyClicks(sheet()->emailField(), QStringLiteral("ala@"));
    EXPECT_FALSE(sheet()->findChild<QWidget*>(QStringLiteral("bug-report-email-problem")));
    EXPECT_TRUE(sheet()->sendButton()->isEnabled());
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    EXPECT_TRUE(reports.isSending());
    ASSERT_EQ(sender.reports.size(), 1u);
    EXPECT_EQ(sender.reports[0].email, QStringLiteral("ala@"));
}

// trace at the sheet's corner) and every text shown gets the height its lines need.
TEST_F(BugReportSheetViewTest, EachStateShowsOnlyItsOwnPartsAndCutsNoText)
{
    // One stage of the sheet's life. The reach function takes the sheet there from the stage
    // before it, not from a fresh start.
    struct Step {
        const char* state;
        std::function<void()> reach;
        bool closeShown;
    };
    // The rows form a chain: "failed" refuses the send that "sending" began, and "sent" has to
    // click again before there is a request to accept. Moving a row breaks those after it.
    const Step steps[] = {
        { "editing", [] {}, false },
        { "sending", [&] { QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton); }, false },
        { "failed", [&] { sender.refuse(QStringLiteral("Nie udało się połączyć z serwerem.")); },
            false },
        { "sent",
            [&] {
                QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
                sender.accept(QStringLiteral("A-17"));
            },
            true },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        step.reach();
        // The sheet is placed anew once its layout has answered the change.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Fetched after the events have run, so the checks look at the sheet now in place.
        BugReportSheet3* shown = sheet();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->closeButton()->isVisible(), step.closeShown);
        for (const OV3Overflow* overflow : shown->findChildren<OV3Overflow*>()) {
            // The layer is checked against the widget that owns the overflow: one left showing
            // after its owner was hidden fails, and so does one missing beside a visible owner.
            auto* owner = qobject_cast<QWidget*>(overflow->parent());
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(overflow->layer()->isVisible(), owner->isVisible())
                << owner->metaObject()->className() << " " << owner->objectName().toStdString();
        }
        for (const OV3TextBlock* text : shown->findChildren<OV3TextBlock*>()) {
            if (!text->isVisible())
                continue;
            EXPECT_GE(text->height(), text->heightForWidth(text->width()))
                << text->text().toStdString();
        }
        // A widget's geometry is given in its parent's coordinates, so it is shifted by the
        // parent's place in the window before the two rectangles are compared.
        EXPECT_TRUE(window->rect().contains(
            shown->geometry().translated(shown->parentWidget()->mapTo(window.get(), QPoint()))));
    }
}

} // namespace

namespace
{

// In the smallest window, after a failed send (every button and box shown): the form
// scrolls on the design system's thin bar, never on the stock one with its arrows; each box
// keeps the form's whole width inside what shows it; each button keeps the width its label
// asks for, so no label reaches its button's edge.
TEST_F(BugReportSheetViewTest, InTheSmallestWindowTheFormScrollsOnItsOwnBarAndNothingIsCut)
{
    window->resize(1024, 700);
    QCoreApplication::processEvents();
    ASSERT_NE(sheet(), nullptr);
    QTest::mouseClick(sheet()->sendButton(), Qt::LeftButton);
    sender.refuse(QStringLiteral("Nie udało się połączyć z serwerem."));
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The save button shows after a refused send, so this confirms that the failed state was
    // reached before anything is measured.
    ASSERT_TRUE(sheet()->saveButton()->isVisible());
    auto* scroller = sheet()->findChild<QScrollArea*>(QStringLiteral("bug-report-form-scroller"));
    ASSERT_NE(scroller, nullptr);
    ASSERT_GT(scroller->verticalScrollBar()->maximum(), 0) << "the form fits: nothing to check";

    // Hidden scroll bars are skipped, since a scroll area keeps its own bars even when they don't
    // show. Exactly one visible bar must remain, and it must be the design system's.
    int indicators = 0;
    for (const QScrollBar* bar : sheet()->findChildren<QScrollBar*>()) {
        if (!bar->isVisible())
            continue;
        EXPECT_NE(qobject_cast<const OV3ScrollIndicator*>(bar), nullptr)
            << "a stock scroll bar is shown in the sheet";
        ++indicators;
    }
    EXPECT_EQ(indicators, 1);

    const QWidget* viewport = scroller->viewport();
    for (const OV3InfoBox* box : sheet()->findChildren<OV3InfoBox*>()) {
        if (!box->isVisible())
            continue;
        // The right edge is measured in the viewport, which is what the user sees; the width below
        // is compared with the scrolled form, which could be wider than the viewport. Both have to
        // hold for a box to fill the form without being cut.
        const int right = box->mapTo(viewport, QPoint(box->width(), 0)).x();
        EXPECT_LE(right, viewport->width()) << box->objectName().toStdString();
        EXPECT_EQ(box->width(), scroller->widget()->width()) << box->objectName().toStdString();
        // Laid out whole inside the form it scrolls with, its bottom edge included.
        const int bottom = box->mapTo(scroller->widget(), QPoint(0, box->height())).y();
        EXPECT_LE(bottom, scroller->widget()->height()) << box->objectName().toStdString();
    }
    for (const OV3Button* button : sheet()->findChildren<OV3Button*>()) {
        if (!button->isVisible())
            continue;
        // sizeHint is the width the button asks for with its present label, so a layout that
        // squeezed it would fail here.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        const int right = button->mapTo(sheet(), QPoint(button->width(), 0)).x();
        EXPECT_LE(right, sheet()->width()) << button->text().toStdString();
    }
    screenshot(QStringLiteral("sheet-bug-report-failed-scrolled-1024x700"));
}

} // namespace
