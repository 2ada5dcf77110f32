#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Menu.h"
#include "DesignSystem3/Focus/OV3DefaultButton.h"
#include "Models/OnboardingState.h"
#include "Models/ScanState.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Updates/WhatsNewContent.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/BugReportSheet3.h"
#include "Views3/Screens/Onboarding/OBStepIndicator.h"
#include "Views3/Screens/Onboarding/Onboarding3.h"
#include "Views3/Screens/Space/SpaceScreen3.h"
#include "Views3/SheetHost3.h"
#include "Views3/ShellWindow3.h"
#include "Views3/Sidebar3.h"
#include "Views3/TitleBar3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeFullDiskAccessGuide.h"
#include "support/FakeReportSender.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Keys as the user types them: through the window, to whatever has the focus.
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window.windowHandle(), key, modifiers);
    QCoreApplication::processEvents();
}

void type(QWidget& window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window.windowHandle(), c.toLatin1());
    QCoreApplication::processEvents();
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// A window with a control of its own and a sheet host over it; the sheet holds a field and
// two buttons of kinds the test chooses.
class SheetKeyboardTest : public ::testing::Test
{
protected:
    SheetKeyboardTest()
    {
        accessibility->reduce = true;
        window.resize(900, 600);
        auto* column = new QVBoxLayout(&window);
        behind = new OV3Button(
            QStringLiteral("Za arkuszem"), std::nullopt, OV3ButtonStyleKind::ghost(), false,
            [this] { ++behindPresses; }, &window);
        column->addWidget(behind);
        second = new OV3Button(
            QStringLiteral("Też za arkuszem"), std::nullopt, OV3ButtonStyleKind::ghost(), false,
            [this] { ++behindPresses; }, &window);
        column->addWidget(second);
        host = new SheetHost3(&window);
    }

    void SetUp() override
    {
        activate(window);
        behind->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), behind);
    }

    void open(OV3ButtonStyleKind cancelKind, OV3ButtonStyleKind confirmKind, bool withField = true,
        bool confirmKeptFromReturn = false)
    {
        host->request(
            QStringLiteral("sheet"),
            [this, cancelKind, confirmKind, withField, confirmKeptFromReturn] {
                auto* sheet = new QWidget;
                sheet->resize(400, 240);
                auto* column = new QVBoxLayout(sheet);
                if (withField) {
                    field = new QLineEdit(sheet);
                    column->addWidget(field);
                }
                cancel = new OV3Button(
                    QStringLiteral("Nie teraz"), std::nullopt, cancelKind, false,
                    [this] { ++cancelPresses; }, sheet);
                column->addWidget(cancel);
                confirm = new OV3Button(
                    QStringLiteral("Wyślij"), std::nullopt, confirmKind, false,
                    [this] { ++confirmPresses; }, sheet);
                if (confirmKeptFromReturn)
                    OV3DefaultButton::keepFromReturn(*confirm);
                column->addWidget(confirm);
                return sheet;
            },
            [this] { host->withdraw(QStringLiteral("sheet")); });
        QCoreApplication::processEvents();
    }

    bool focusInSheet() const { return host->isAncestorOf(QApplication::focusWidget()); }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    QWidget window;
    OV3Button* behind = nullptr;
    OV3Button* second = nullptr;
    SheetHost3* host = nullptr;
    QLineEdit* field = nullptr;
    OV3Button* cancel = nullptr;
    OV3Button* confirm = nullptr;
    int behindPresses = 0;
    int cancelPresses = 0;
    int confirmPresses = 0;
};

TEST_F(SheetKeyboardTest, TypingGoesIntoTheSheetAndTabNeverLeavesIt)
{
    open(OV3ButtonStyleKind::ghost(), OV3ButtonStyleKind::primary(OV3::Theme::settings));
    type(window, QStringLiteral("abc"));
    EXPECT_EQ(field->text(), QStringLiteral("abc")) << "what is typed goes into the sheet";

    // Round and round, both ways: every control of the sheet, nothing behind it.
    QList<QWidget*> forward;
    for (int i = 0; i < 7; ++i) {
        press(window, Qt::Key_Tab);
        ASSERT_TRUE(focusInSheet()) << "Tab " << i + 1 << " left the sheet";
        forward << QApplication::focusWidget();
    }
    const QList<QWidget*> round { cancel, confirm, field };
    EXPECT_EQ(forward.mid(0, 3), round);
    EXPECT_EQ(forward.mid(3, 3), round);
    for (int i = 0; i < 4; ++i) {
        press(window, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_TRUE(focusInSheet()) << "Shift+Tab " << i + 1 << " left the sheet";
    }
    press(window, Qt::Key_Space);
    EXPECT_EQ(behindPresses, 0);
}

TEST_F(SheetKeyboardTest, TheFocusGoesBackWhereItWasWhenTheSheetCloses)
{
    open(OV3ButtonStyleKind::ghost(), OV3ButtonStyleKind::primary(OV3::Theme::settings));
    ASSERT_TRUE(focusInSheet());
    // A screen behind that grabs the focus while the sheet is up does not get it.
    second->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(focusInSheet());
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

// A click leaves the focus where it was, and a sheet it opened gave the focus back there, to a
// control the user had left, when it closed: it goes back to the control clicked.
TEST_F(SheetKeyboardTest, ASheetOpenedByTheMouseGivesTheFocusBackToItsOpener)
{
    QObject::connect(second, &QAbstractButton::clicked, &window, [this] {
        open(OV3ButtonStyleKind::ghost(), OV3ButtonStyleKind::primary(OV3::Theme::settings));
    });
    QTest::mouseClick(second, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(focusInSheet());
    press(window, Qt::Key_Escape);
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), second);

    // A key since the click: the sheet goes back to where the keyboard is.
    QTest::mouseClick(second, Qt::LeftButton);
    press(window, Qt::Key_Escape);
    behind->setFocus(Qt::TabFocusReason);
    press(window, Qt::Key_Shift);
    host->request(
        QStringLiteral("later"), [] { return new QWidget; },
        [this] { host->withdraw(QStringLiteral("later")); });
    QCoreApplication::processEvents();
    press(window, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), behind);
}

// A confirmation has no field to type into: the host itself held the focus, so nothing showed
// where the keyboard was until the first Tab.
TEST_F(SheetKeyboardTest, ASheetWithoutAFieldFocusesItsFirstControlWhereItsRingShows)
{
    open(OV3ButtonStyleKind::ghost(), OV3ButtonStyleKind::danger(), false);
    EXPECT_EQ(QApplication::focusWidget(), cancel);
    press(window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), confirm);
    press(window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), cancel);
    press(window, Qt::Key_Space);
    EXPECT_EQ(cancelPresses, 1);
    EXPECT_EQ(confirmPresses, 0);
    EXPECT_EQ(behindPresses, 0);
}

// Return presses the button the keyboard is on, "Anuluj" as well as the confirmation (it
// pressed the sheet's primary button whatever had the focus). A move to the Trash is pressed
// as Space presses it (Return on a focused destructive button did nothing); only a button kept
// from Return, a deletion past the Trash, is never pressed by it. With the focus on no button
// Return presses the default, which a destructive button never is.
TEST_F(SheetKeyboardTest, ReturnPressesTheFocusedButtonUnlessItIsKeptFromReturn)
{
    constexpr int onTheSheet = -1;
    const struct {
        const char* what;
        OV3ButtonStyleKind confirmKind;
        bool keptFromReturn;
        // Tabs from the field: 1 reaches the cancel button, 2 the confirmation.
        int tabs;
        int cancelPresses;
        int confirmPresses;
    } cases[] = {
        { "cancel beside a primary", OV3ButtonStyleKind::primary(OV3::Theme::junk), false, 1, 1,
            0 },
        { "cancel beside a destructive", OV3ButtonStyleKind::danger(), false, 1, 1, 0 },
        { "the primary", OV3ButtonStyleKind::primary(OV3::Theme::junk), false, 2, 0, 1 },
        { "the destructive", OV3ButtonStyleKind::danger(), false, 2, 0, 1 },
        { "one kept from Return", OV3ButtonStyleKind::danger(), true, 2, 0, 0 },
        { "no button, a primary default", OV3ButtonStyleKind::primary(OV3::Theme::junk), false,
            onTheSheet, 0, 1 },
        { "no button, no default", OV3ButtonStyleKind::danger(), false, onTheSheet, 0, 0 },
    };
    for (const auto& c : cases) {
        confirmPresses = cancelPresses = 0;
        open(OV3ButtonStyleKind::ghost(), c.confirmKind, true, c.keptFromReturn);
        // Return in the one-line field is the field's own: it sends nothing.
        ASSERT_EQ(QApplication::focusWidget(), field) << c.what;
        press(window, Qt::Key_Return);
        EXPECT_EQ(confirmPresses, 0) << c.what;
        if (c.tabs == onTheSheet)
            host->currentSheet()->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < c.tabs; ++i)
            press(window, Qt::Key_Tab);
        press(window, Qt::Key_Return);
        EXPECT_EQ(cancelPresses, c.cancelPresses) << c.what;
        EXPECT_EQ(confirmPresses, c.confirmPresses) << c.what;
        EXPECT_EQ(behindPresses, 0) << c.what;
        if (c.keptFromReturn) {
            press(window, Qt::Key_Space);
            EXPECT_EQ(confirmPresses, 1) << c.what << ": Space still presses it";
        }
        host->withdraw(QStringLiteral("sheet"));
        QCoreApplication::processEvents();
    }
}

// The confirmation the junk, privacy, duplicates, large-files and uninstaller screens ask with
// opens on "Anuluj", and Return there cancels; Return on its focused "Przenieś do Kosza"
// confirms the move, as Space does, destructive look or not. One whose step cannot be undone
// keeps its confirm button from Return.
TEST_F(SheetKeyboardTest, ReturnInAConfirmationCancelsOnAnulujAndConfirmsOnItsFocusedButton)
{
    const struct {
        bool destructive;
        bool permanent;
    } cases[] = { { true, false }, { false, false }, { true, true } };
    for (const auto& c : cases) {
        int confirmed = 0;
        int closed = 0;
        const auto ask = [&] {
            host->request(
                QStringLiteral("confirm"),
                [&] {
                    auto* dialog = new JunkConfirmDialog(
                        QStringLiteral("Przenieść 3 pliki do Kosza?"),
                        QStringLiteral("Pliki trafią do Kosza - można je przywrócić."),
                        QStringLiteral("Przenieś do Kosza"), QStringLiteral("Anuluj"),
                        [&] { ++confirmed; },
                        [&] {
                            ++closed;
                            host->withdraw(QStringLiteral("confirm"));
                        },
                        nullptr, c.destructive);
                    return c.permanent ? dialog->keepConfirmFromReturn() : dialog;
                },
                [&] { host->withdraw(QStringLiteral("confirm")); });
            QCoreApplication::processEvents();
            return host->currentSheet();
        };
        QWidget* dialog = ask();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(
            QApplication::focusWidget(), dialog->findChild<QWidget*>(QStringLiteral("cancel")));
        press(window, Qt::Key_Return);
        EXPECT_EQ(closed, 1) << c.destructive << c.permanent;
        EXPECT_EQ(confirmed, 0) << c.destructive << c.permanent;
        EXPECT_EQ(host->currentSheet(), nullptr) << c.destructive << c.permanent;

        dialog = ask();
        press(window, Qt::Key_Tab);
        ASSERT_EQ(
            QApplication::focusWidget(), dialog->findChild<QWidget*>(QStringLiteral("confirm")));
        press(window, Qt::Key_Return);
        EXPECT_EQ(confirmed, c.permanent ? 0 : 1) << c.destructive << c.permanent;
        EXPECT_EQ(host->currentSheet() != nullptr, c.permanent) << "a refused Return keeps it open";
        host->withdraw(QStringLiteral("confirm"));
        QCoreApplication::processEvents();
        EXPECT_EQ(behindPresses, 0);
    }
}

// The main window after onboarding, opened once what it should show is set up.
class MainWindowKeyboardTest : public ::testing::Test
{
protected:
    MainWindowKeyboardTest()
    {
        accessibility->reduce = true;
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
    }

    void open(QSize size)
    {
        // A window opened anew goes before the state it shows, as it goes at the end.
        window.reset();
        app = shell.makeState();
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(size);
    }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    FakeReportSender sender;
    ErrorReportCenter reports { shell.logger(), sender.dependencies() };
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};

// "Co nowego" ends in a button of the older generation, which no default covers: Return on
// it, focused, did nothing.
TEST_F(MainWindowKeyboardTest, ReturnOnTheReleaseNotesFocusedButtonClosesThem)
{
    open(QSize(1280, 820));
    activate(*window);
    app->setWhatsNewRelease(WhatsNewContent::release(QStringLiteral("2.1.9")));
    app->setActiveSheet(ActiveSheet::whatsNew);
    QCoreApplication::processEvents();
    ASSERT_NE(window->sheets()->currentSheet(), nullptr);
    auto* done
        = window->sheets()->currentSheet()->findChild<QWidget*>(QStringLiteral("whats-new-done"));
    ASSERT_NE(done, nullptr);
    done->setFocus(Qt::TabFocusReason);
    press(*window, Qt::Key_Return);
    EXPECT_FALSE(app->activeSheet().has_value());
    EXPECT_EQ(window->sheets()->currentSheet(), nullptr);
}

// The window opened with the focus on the title bar's sidebar toggle, so a first Return folded
// the sidebar away; it opens on the screen's first control.
TEST_F(MainWindowKeyboardTest, TheWindowOpensOnTheScreensFirstControlAndAFirstReturnKeepsTheSidebar)
{
    open(QSize(1280, 820));
    activate(*window);
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(window->currentScreen()->isAncestorOf(focused))
        << focused->metaObject()->className() << " " << focused->objectName().toStdString();
    EXPECT_NE(focused, window->titleBar()->sidebarToggle());
    const bool collapsed = window->state().sidebarCollapsed();
    press(*window, Qt::Key_Return);
    EXPECT_EQ(window->state().sidebarCollapsed(), collapsed);
}

// A click on a sidebar entry changes the screen with the focus still on the one that goes:
// hiding it handed the focus to the title bar's sidebar toggle, ringed, where a Return folded
// the sidebar. It goes to the new screen's first control.
TEST_F(MainWindowKeyboardTest, AScreenChangedUnderTheFocusTakesItOnItsFirstControl)
{
    open(QSize(1280, 820));
    activate(*window);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->currentScreen()->isAncestorOf(QApplication::focusWidget()));
    for (const OV3Screen screen : { OV3Screen::ochrona, OV3Screen::shredder }) {
        app->setScreen3(screen);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << OV3Screens::names.rawValue(screen).toStdString();
        EXPECT_TRUE(window->currentScreen()->isAncestorOf(focused))
            << OV3Screens::names.rawValue(screen).toStdString() << ": "
            << focused->objectName().toStdString();
        EXPECT_NE(focused, window->titleBar()->sidebarToggle());
    }
}

// The screen's controls a Tab reaches, in its order; a scaled view is one, and hands the focus
// on to its scene's first control.
QList<QWidget*> tabStops(QWidget& screen)
{
    QList<QWidget*> stops;
    for (QWidget* widget = screen.nextInFocusChain(); widget && widget != &screen;
         widget = widget->nextInFocusChain())
        if (screen.isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
            && widget->isVisible() && widget->isEnabled() && !widget->focusProxy()
            && (!qobject_cast<QAbstractScrollArea*>(widget)
                || qobject_cast<QGraphicsView*>(widget)))
            stops.append(widget);
    return stops;
}

// A focused control that was hidden, disabled or deleted (a button replaced by the next step's,
// a confirmation's sheet closing over an opener that went meanwhile) handed the focus on to
// the title bar's sidebar toggle, or to nothing, and a Return then folded the sidebar. The
// focus goes to the control that took its place, else to the screen's first control.
TEST_F(MainWindowKeyboardTest, AControlThatGoesUnderTheFocusLeavesItOnTheScreen)
{
    open(QSize(1280, 820));
    activate(*window);
    QCoreApplication::processEvents();
    QWidget& screen = *window->currentScreen();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    const auto lastStop = [&] {
        QWidget* last = new QPushButton(QStringLiteral("Ostatni"), &screen);
        last->setGeometry(10, 10, 80, 30);
        last->show();
        last->setFocus(Qt::TabFocusReason);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), last);
        return last;
    };
    const struct {
        const char* what;
        std::function<void(QWidget*)> go;
    } cases[] = {
        { "hidden", [](QWidget* w) { w->hide(); } },
        { "disabled", [](QWidget* w) { w->setEnabled(false); } },
        { "deleted", [](QWidget* w) { delete w; } },
        { "closed with its sheet",
            [&](QWidget* w) {
                window->sheets()->request(QStringLiteral("confirm"),
                    [] { return new QPushButton(QStringLiteral("Usuń")); }, {});
                settle();
                w->hide();
                window->sheets()->withdraw(QStringLiteral("confirm"));
            } },
    };
    for (const auto& c : cases) {
        QWidget* last = lastStop();
        c.go(last);
        settle();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << c.what;
        EXPECT_NE(focused, window->titleBar()->sidebarToggle()) << c.what;
        EXPECT_EQ(focused, tabStops(screen).value(0)) << c.what;
    }

    QWidget* pressed = lastStop();
    auto* replacing = new QPushButton(QStringLiteral("Zatrzymaj"), &screen);
    replacing->setGeometry(pressed->geometry());
    pressed->hide();
    replacing->show();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), replacing);
}

// The application's commands opened only on a right click on the title bar. F10 opens them
// from the keyboard, on their first command, inside the window.
// A screen that comes with no control yet (still scanning) left the focus on the title bar's
// sidebar toggle, where the hidden control of the screen that went had handed it: it waits off
// the toggle for the screen's first control.
TEST_F(MainWindowKeyboardTest, AScreenWhoseControlsComeLaterTakesTheFocusOnTheFirst)
{
    open(QSize(1280, 820));
    activate(*window);
    QCoreApplication::processEvents();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // The screen comes with its controls hidden; returns them to show later.
    const auto comeBare = [&](OV3Screen next) {
        EXPECT_TRUE(window->currentScreen()->isAncestorOf(QApplication::focusWidget()));
        app->setScreen3(next);
        QList<QWidget*> later;
        for (QWidget* widget : window->currentScreen()->findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->isHidden()) {
                widget->hide();
                later.append(widget);
            }
        settle();
        EXPECT_NE(QApplication::focusWidget(), window->titleBar()->sidebarToggle());
        return later;
    };

    for (QWidget* widget : comeBare(OV3Screen::shredder))
        widget->show();
    settle();
    QWidget& screen = *window->currentScreen();
    ASSERT_FALSE(tabStops(screen).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tabStops(screen).first());

    // Where the user took the keyboard meanwhile, it stays.
    app->setScreen3(OV3Screen::junk);
    settle();
    const QList<QWidget*> later = comeBare(OV3Screen::shredder);
    QWidget* toggle = window->titleBar()->sidebarToggle();
    toggle->setFocus(Qt::TabFocusReason);
    for (QWidget* widget : later)
        widget->show();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), toggle);
}

TEST_F(MainWindowKeyboardTest, FTenOpensTheApplicationsCommandsFromTheKeyboard)
{
    open(QSize(1280, 820));
    activate(*window);
    QCoreApplication::processEvents();
    QMenu* commands = window->titleBar()->commandsMenu();
    ASSERT_FALSE(commands->isVisible());
    press(*window, Qt::Key_F10);
    ASSERT_TRUE(commands->isVisible());
    EXPECT_EQ(commands->activeAction(), commands->actions().value(0));
    EXPECT_EQ(commands->activeAction()->text(), QStringLiteral("O Zorbelin"));
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    EXPECT_TRUE(inside.contains(commands->geometry()));
    QTest::keyClick(commands, Qt::Key_Escape);
    EXPECT_FALSE(commands->isVisible());
}

// The bug-report sheet over the main window, as a crash of the previous run leaves it.
class BugReportKeyboardTest : public MainWindowKeyboardTest
{
protected:
    BugReportKeyboardTest()
    {
        reports.setPending(ErrorReportRequest::make(
            ErrorReportRequest::Source::crash, QStringLiteral("SIGSEGV"), "crash"));
        open(QSize(1280, 820));
    }

    BugReportSheet3* sheet() const
    {
        return qobject_cast<BugReportSheet3*>(window->sheets()->currentSheet());
    }
};

TEST_F(BugReportKeyboardTest, TabLeavesTheDescriptionForTheAddressInsteadOfTypingATab)
{
    activate(*window);
    ASSERT_NE(sheet(), nullptr);
    EXPECT_TRUE(window->sheets()->isAncestorOf(QApplication::focusWidget()));
    sheet()->descriptionEditor()->setFocus(Qt::TabFocusReason);
    type(*window, QStringLiteral("Skan"));
    press(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), sheet()->emailField());
    press(*window, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), sheet()->descriptionEditor());
    EXPECT_EQ(sheet()->descriptionEditor()->toPlainText(), QStringLiteral("Skan"));
}

// The first run's onboarding, in the application's window.
class OnboardingKeyboardTest : public ::testing::Test
{
protected:
    OnboardingKeyboardTest()
    {
        accessibility->reduce = true;
        shell.gate->state = FakePrivacyGate::State::denied;
        app = shell.makeState();
        window = std::make_unique<ShellWindow3>(*app);
        window->resize(1360, 850);
    }

    Onboarding3* flow() const { return qobject_cast<Onboarding3*>(window->content()); }

    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    std::shared_ptr<FakeFullDiskAccessGuide> guide = std::make_shared<FakeFullDiskAccessGuide>();
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam { guide };
    std::unique_ptr<AppState> app;
    std::unique_ptr<ShellWindow3> window;
};

TEST_F(OnboardingKeyboardTest, ReturnGoesForwardAndWaitsForTheTermsOnTheLastStep)
{
    activate(*window);
    ASSERT_NE(flow(), nullptr);
    for (int step = 1; step <= 4; ++step) {
        press(*window, Qt::Key_Return);
        EXPECT_EQ(flow()->stepIndex(), step);
    }
    // The last step's button waits for the terms; Return presses nothing else meanwhile.
    press(*window, Qt::Key_Return);
    EXPECT_EQ(flow()->stepIndex(), 4);
    EXPECT_FALSE(flow()->consents().acceptedTerms());
    ASSERT_NE(qobject_cast<Onboarding3*>(window->content()), nullptr) << "not finished";
}

// The five step markers were five Tab stops ahead of the step, and Space on one moved the page
// while the focus stayed on a marker no longer the current one. Now Tab reads the step, its
// button, then the markers as one stop, the current step's; the arrows move the step, and the
// focus, so its ring, goes with it.
TEST_F(OnboardingKeyboardTest, TheStepMarkersAreOneStopAfterTheStepAndTheirFocusFollowsIt)
{
    activate(*window);
    EXPECT_EQ(QApplication::focusWidget(), flow()->forwardButton()) << "not on a marker";
    flow()->setStepIndex(3);
    QCoreApplication::processEvents();
    QAbstractButton* access = nullptr;
    for (auto* button : flow()->accessBlock()->findChildren<QAbstractButton*>())
        access = button;
    ASSERT_NE(access, nullptr);
    OBStepIndicator* markers = flow()->indicator();
    access->setFocus(Qt::TabFocusReason);
    press(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), flow()->forwardButton());
    press(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), markers->dash(3));
    press(*window, Qt::Key_Tab);
    EXPECT_FALSE(markers->isAncestorOf(QApplication::focusWidget())) << "one stop, not five";
    press(*window, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), markers->dash(3));

    press(*window, Qt::Key_Right);
    EXPECT_EQ(flow()->stepIndex(), 4);
    EXPECT_EQ(QApplication::focusWidget(), markers->dash(4));
    press(*window, Qt::Key_Home);
    EXPECT_EQ(flow()->stepIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), markers->dash(0));
    press(*window, Qt::Key_Space);
    EXPECT_EQ(flow()->stepIndex(), 0);
    // From the markers Tab goes round to the step, which on the first one is its button.
    press(*window, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), flow()->forwardButton());
    // A click on a marker moves the step and leaves the focus where it was.
    QTest::mouseClick(markers->dash(2), Qt::LeftButton);
    EXPECT_EQ(flow()->stepIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), flow()->forwardButton());
}

// Return on a step's own button presses that button, not the forward button behind it.
TEST_F(OnboardingKeyboardTest, ReturnOnTheStepsOwnButtonPressesItNotTheForwardButton)
{
    activate(*window);
    flow()->setStepIndex(3);
    QCoreApplication::processEvents();
    auto* access = qobject_cast<OV3Button*>(
        flow()->accessBlock()->findChildren<QAbstractButton*>().value(0));
    ASSERT_NE(access, nullptr);
    ASSERT_EQ(access->text(), QStringLiteral("Odblokuj pełny dostęp"));
    access->setFocus(Qt::TabFocusReason);
    press(*window, Qt::Key_Return);
    EXPECT_EQ(flow()->stepIndex(), 3);
    EXPECT_EQ(guide->presented, 1) << "the access guide opens";
}

} // namespace

// The screens' own controls, reached by Tab from the sidebar.
class ShellScreenKeyboardTest : public MainWindowKeyboardTest
{
protected:
    ShellScreenKeyboardTest() { open(QSize(1360, 850)); }
};

// A scroll area draws no focus ring: as a stop of its own it left the keyboard nowhere to be
// seen between the sidebar and the screen's first control.
TEST_F(ShellScreenKeyboardTest, TabGoesFromTheSidebarToTheScreensFirstControlAndStopsOnNoScrollArea)
{
    activate(*window);
    const OV3Screen screens[] = { OV3Screen::ochrona, OV3Screen::uninstaller, OV3Screen::shredder,
        OV3Screen::maintenance, OV3Screen::temps };
    for (const OV3Screen screen : screens) {
        const QString name = OV3Screens::names.rawValue(screen);
        app->setScreen3(screen);
        QCoreApplication::processEvents();
        QWidget* view = window->currentScreen();
        ASSERT_EQ(view->objectName(), QStringLiteral("screen-") + name);
        auto* last = window->findChild<QWidget*>(QStringLiteral("sidebar-settings"));
        ASSERT_NE(last, nullptr);
        last->setFocus(Qt::TabFocusReason);
        press(*window, Qt::Key_Tab);
        QWidget* first = QApplication::focusWidget();
        EXPECT_TRUE(first && view->isAncestorOf(first))
            << name.toStdString() << ": "
            << (first ? first->metaObject()->className() : "no focus");
        // Once round the whole window.
        for (int i = 0; i < 40; ++i) {
            QWidget* focused = QApplication::focusWidget();
            EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focused), nullptr)
                << name.toStdString() << ": " << focused->objectName().toStdString();
            press(*window, Qt::Key_Tab);
        }
    }
}

// At the smallest window, Tab goes once through every screen from the sidebar: each control it
// reaches is shown, and whole within what the screen shows (scrolled into view if need be).
TEST_F(ShellScreenKeyboardTest, AtTheSmallestWindowEveryControlTabReachesIsWhollyInView)
{
    open(QSize(1024, 700));
    activate(*window);
    const OV3Screen screens[] = { OV3Screen::junk, OV3Screen::dup, OV3Screen::large,
        OV3Screen::privacy, OV3Screen::autoStart, OV3Screen::uninstaller, OV3Screen::shredder,
        OV3Screen::maintenance, OV3Screen::ochrona, OV3Screen::space, OV3Screen::health,
        OV3Screen::temps, OV3Screen::settings };
    for (const OV3Screen screen : screens) {
        const std::string name = OV3Screens::names.rawValue(screen).toStdString();
        app->setScreen3(screen);
        QCoreApplication::processEvents();
        // The resources screen's readings and the space map's scan come from other threads
        // as the screen opens; published after Tab has brought a control into view, they
        // lay the screen out anew around it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !shell.monitor().isReading() && !app->spaceScan().state().isScanning(); },
            20000))
            << name;
        // Its nested layouts settle over a few rounds.
        for (int round = 0; round < 4; ++round)
            QCoreApplication::processEvents();
        QWidget* view = window->currentScreen();
        window->findChild<QWidget*>(QStringLiteral("sidebar-settings"))
            ->setFocus(Qt::TabFocusReason);
        bool inside = false;
        for (int i = 0; i < 80; ++i) {
            press(*window, Qt::Key_Tab);
            QTest::qWait(20);
            QWidget* focused = QApplication::focusWidget();
            if (!focused || !view->isAncestorOf(focused)) {
                if (inside)
                    break;
                continue;
            }
            inside = true;
            const std::string what = name + ": " + focused->metaObject()->className() + " "
                + focused->objectName().toStdString() + " "
                + focused->accessibleName().toStdString();
            EXPECT_TRUE(focused->isVisible()) << what;
            const QRegion cut = QRegion(focused->rect()).subtracted(focused->visibleRegion());
            EXPECT_TRUE(cut.isEmpty()) << what << " cut by " << cut.boundingRect().width() << "x"
                                       << cut.boundingRect().height();
        }
        EXPECT_TRUE(inside) << name;
    }
}

// A scroll area brings into view only what Tab reaches inside it: Tab from the title bar into
// a sidebar scrolled to its end gave the focus to its first entry out of sight.
TEST_F(ShellScreenKeyboardTest, TabFromOutsideAScrolledListBringsTheEntryIntoView)
{
    open(QSize(1024, 700));
    activate(*window);
    auto* sidebar = window->findChild<Sidebar3*>();
    ASSERT_NE(sidebar, nullptr);
    QScrollBar* bar = sidebar->entryScroller()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the list scrolls at this size";
    auto* first = window->findChild<QWidget*>(QStringLiteral("sidebar-welcome"));
    ASSERT_NE(first, nullptr);
    // Whatever comes before the first entry has the focus, the list at its end.
    QWidget* before = first->previousInFocusChain();
    while (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible())
        before = before->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    bar->setValue(bar->maximum());
    press(*window, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(first->visibleRegion().boundingRect(), first->rect());
}

// A screen whose header actions change with its state made them anew after the page below:
// Tab reached the space map's "Zatrzymaj" or "Zapisz raport" only after the whole folder list.
TEST_F(ShellScreenKeyboardTest, TabReachesTheHeadersActionsBeforeThePageBelowThem)
{
    activate(*window);
    app->setScreen3(OV3Screen::space);
    auto* view = qobject_cast<SpaceScreen3*>(window->currentScreen());
    ASSERT_NE(view, nullptr);
    // The screen scans the home as it opens. Its actions stand still only once that scan has
    // ended: a scan ending between two presses hides "Zatrzymaj" under the focus, which then
    // moves on into the page before the test has seen it in the header.
    ASSERT_TRUE(QTest::qWaitFor(
        [view] {
            const auto* report = view->headerActions()->findChild<QAbstractButton*>(
                QStringLiteral("space-report"));
            return report && report->isVisible();
        },
        20000))
        << "the scanned home's actions are shown";
    window->findChild<QWidget*>(QStringLiteral("sidebar-settings"))->setFocus(Qt::TabFocusReason);
    QStringList inHeader;
    QStringList below;
    for (int i = 0; i < 40; ++i) {
        press(*window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        if (!focused || !view->isAncestorOf(focused))
            break;
        (view->headerActions()->isAncestorOf(focused) ? inHeader : below) << focused->objectName();
        EXPECT_TRUE(below.isEmpty() || !view->headerActions()->isAncestorOf(focused))
            << focused->objectName().toStdString() << " after " << below.join(' ').toStdString();
    }
    EXPECT_FALSE(inHeader.isEmpty()) << "the header offers an action";
    EXPECT_FALSE(below.isEmpty()) << "the page offers controls";
}
