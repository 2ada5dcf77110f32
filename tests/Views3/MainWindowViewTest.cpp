/*
 * Drives a real main window, built over the test shell's settings, gate, disk figures and logger,
 * and checks what the user would then see. Clicks, keys and state changes go in through the
 * window's own widgets or the application state; the results are read back from the shown screen,
 * title bar, sidebar, sheets, toasts and log. The fixture builds the state first and the window on
 * top of it, and its destructor lets the disk scan end before either goes. Much of the window's
 * work is queued, so tests run the event loop between an action and a check that depends on it.
 * Screenshots are taken along the way for people to look at and are not compared.
 */
#include "App/AppState.h"
#include "App/MainWindowState.h"
#include "App/SpaceScanStore.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Graphics/OV3Ambient.h"
#include "DesignSystem3/Graphics/OV3BrandLogo.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "Models/AppVersion.h"
#include "Models/ScanState.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Core/WorkspaceOpening.h"
#include "Views3/MainWindow3.h"
#include "Views3/Screens/ScreenCatalog.h"
#include "Views3/SheetHost3.h"
#include "Views3/Sidebar3.h"
#include "Views3/TitleBar3.h"
#include "support/FakeAccessibility.h"
#include "support/Pixels.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace
{

// Members are destroyed in reverse order of declaration, and that order is relied on: the window
// goes before the state and the report centre it refers to, and the centre goes before the logger
// and the reply lists it uses. Keep a new member below whatever it points to.
class MainWindowViewTest : public ::testing::Test
{
protected:
    // Settings, privacy answer and disk size are set before makeState(), so the state and the
    // window start from them rather than having to follow a later change.
    MainWindowViewTest()
        : motion(reduceMotion())
    {
        shell.completeOnboarding();
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
        shell.gate->state = FakePrivacyGate::State::granted;
        // The total comes first, then the free space: these figures are the "100 GB wolne z 500
        // GB" expected of the disk widget.
        shell.setDisk(500'000'000'000, 100'000'000'000);
        app = shell.makeState();
        window = std::make_unique<MainWindow3>(*app, reports);
        window->resize(1280, 820);
        window->show();
        // Delivers what showing the window has queued, so a test begins with the first screen in
        // place.
        QCoreApplication::processEvents();
    }

    void screenshot(const QString& name) { Screenshots::grab(*window, name); }

    // Reads the screen from the view actually on show, not from the application state, so a state
    // that changed without its view following is caught.
    OV3Screen shownScreen() const
    {
        // Every screen view is named "screen-" and its raw value, placeholder or not.
        const QString name = window->currentScreen()->objectName();
        // The prefix "screen-" is seven characters long, so mid(7) turns "screen-junk" into
        // "junk".
        const auto screen = name.startsWith(QStringLiteral("screen-"))
            ? OV3Screens::fromRawValue(name.mid(7))
            : std::nullopt;
        // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be
        // returned; the welcome screen given below cannot hide the failure.
        if (!screen)
            ADD_FAILURE() << "not a screen view: " << name.toStdString();
        return screen.value_or(OV3Screen::welcome);
    }

    // Works on the state alone, so a test may drop the window early but must leave the state in
    // place.
    ~MainWindowViewTest() override
    {
        // The space map scans the harness's whole disk when first shown; its last jobs
        // write into the application state, so they land before the state goes. The scan
        // starts from the event queue, so it may not have begun yet.
        QCoreApplication::processEvents();
        // The scan can report its end only while events are handled, so the loop keeps pumping
        // them until the state has left scanning.
        while (app->spaceScan().state().isScanning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // One more pass delivers what the end of the scan has itself put in the queue.
        QCoreApplication::processEvents();
    }

    // Motions jump to their end, so every screenshot shows a settled frame.
    static std::shared_ptr<FakeAccessibility> reduceMotion()
    {
        auto accessibility = std::make_shared<FakeAccessibility>();
        accessibility->reduce = true;
        return accessibility;
    }

    // Declared first, so reduced motion is in force before the shell and the window are built and
    // stays so until they are gone. reduceMotion() is static because it runs before the other
    // members exist.
    Platform::ScopedSeam<Platform::Accessibility> motion;
    // Called while the members are still being initialised. It only stores a lambda holding this;
    // the lists are touched later, when a report is sent.
    ErrorReportCenter::Dependencies reportSender()
    {
        ErrorReportCenter::Dependencies dependencies;
        dependencies.send = [this](const QString& message, const QString&, const QString&) {
            sentReports << message;
            // The promise is started but not finished, so the report stays under way. It is kept
            // in the list because destroying an unfinished QPromise cancels its future.
            auto reply = std::make_shared<QPromise<HubResponse>>();
            reply->start();
            replies.push_back(reply);
            return reply->future();
        };
        return dependencies;
    }

    // The log announces errors to the centre through the event queue.
    static void deliver()
    {
        // Delivering one event may post another, so the queue is emptied three times. Only posted
        // events are sent here, not those of the window system.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }

    ShellHarness shell;
    QStringList sentReports;
    std::vector<std::shared_ptr<QPromise<HubResponse>>> replies;
    // Built from the shell's logger, so an error logged through the shell reaches the same centre
    // that the window was given.
    ErrorReportCenter reports { shell.logger(), reportSender() };
    std::unique_ptr<AppState> app;
    std::unique_ptr<MainWindow3> window;
};

// Follows one click from the button to the log, then the back link, then the two places where a
// click's target is less obvious: home during a check, and the disk widget.
TEST_F(MainWindowViewTest, EveryClickSwitchesTheScreenAndLogsIt)
{
    screenshot(QStringLiteral("main-window"));
    Sidebar3* sidebar = window->sidebar();
    QTest::mouseClick(sidebar->button(OV3Screen::junk), Qt::LeftButton);
    EXPECT_EQ(shownScreen(), OV3Screen::junk);
    EXPECT_TRUE(sidebar->button(OV3Screen::junk)->isActive());
    EXPECT_FALSE(sidebar->button(OV3Screen::welcome)->isActive());
    const QStringList nav = shell.logLines(QStringLiteral("nav"));
    // Stops the test here if the log is short, before nav[1] is read out of range. nav[0] was
    // written before the click and is not checked.
    ASSERT_GE(nav.size(), 5);
    // The button's frame stands between the two checked ends and depends on the layout, so it is
    // left out. "active=false" shows that the press is logged before the switch.
    EXPECT_TRUE(nav[1].startsWith(QStringLiteral("sidebar press: Niepotrzebne pliki frame=")));
    EXPECT_TRUE(nav[1].endsWith(QStringLiteral("active=false")));
    // The whole remainder has to match, in order: a second switch or a stray line from the same
    // click would fail here.
    EXPECT_EQ(nav.mid(2),
        (QStringList { "sidebar click: junk (obecny: welcome)", "go: welcome -> junk",
            "screen disappeared (przejście zakończone)", "screen appeared: junk" }));
    EXPECT_EQ(window->titleBar()->backLinkTitle(), QStringLiteral("Wróć"));
    window->titleBar()->activateBackLink();
    EXPECT_EQ(shownScreen(), OV3Screen::welcome);

    // Home while a check runs opens the check; the disk widget opens the space map.
    window->state().orchestrator().scanAll();
    // The check started just above is still running, which is what makes the home button lead to
    // the scan screen; the button itself stays lit.
    QTest::mouseClick(sidebar->button(OV3Screen::welcome), Qt::LeftButton);
    EXPECT_EQ(shownScreen(), OV3Screen::scan);
    EXPECT_TRUE(sidebar->button(OV3Screen::welcome)->isActive());
    QTest::mouseClick(sidebar->diskWidget(), Qt::LeftButton);
    EXPECT_EQ(shownScreen(), OV3Screen::space);
    EXPECT_EQ(sidebar->diskWidget()->figuresText(), QStringLiteral("100 GB wolne z 500 GB"));
    window->state().setSidebarCollapsed(true);
    // No events are processed after collapsing: with motion reduced, the final width of 64 must be
    // there at once.
    EXPECT_EQ(sidebar->width(), 64);
    screenshot(QStringLiteral("main-window-collapsed"));
}

// Checks the layer's place and size, then its theme screen by screen, and last the pixels that
// really reach the window.
TEST_F(MainWindowViewTest, TheBackgroundUnderEverythingTakesTheShownScreensTheme)
{
    OV3Ambient* ambient = window->ambient();
    ASSERT_NE(ambient, nullptr);
    // The bottom layer, under the title bar as well.
    EXPECT_EQ(window->children().indexOf(ambient), 0);
    // The layer fills the whole window, so no strip is left without a background.
    EXPECT_EQ(ambient->geometry(), window->rect());
    EXPECT_EQ(ambient->theme(), OV3::Theme::smart);

    // Themes are not named one for one after screens: temps takes health and maintenance takes
    // autoTheme. Neighbouring rows differ, and the first differs from the opening smart theme, so
    // a theme left over from the step before cannot pass.
    const struct {
        OV3Screen screen;
        OV3::Theme theme;
    } cases[] = {
        { OV3Screen::junk, OV3::Theme::junk },
        { OV3Screen::space, OV3::Theme::space },
        { OV3Screen::temps, OV3::Theme::health },
        { OV3Screen::maintenance, OV3::Theme::autoTheme },
        { OV3Screen::ochrona, OV3::Theme::privacy },
        { OV3Screen::results, OV3::Theme::smart },
    };
    for (const auto& c : cases) {
        app->setScreen3(c.screen);
        QCoreApplication::processEvents();
        EXPECT_EQ(ambient->theme(), c.theme) << OV3Screens::rawValue(c.screen).toStdString();
        // Reduce Motion is on: the new colours are there at once.
        EXPECT_EQ(ambient->colors(), OV3AmbientColors(c.theme));
    }

    // What the window paints between its panels is the junk theme's green base, not the
    // fixed blue-grey gradient.
    app->setScreen3(OV3Screen::junk);
    window->resize(1360, 850);
    QCoreApplication::processEvents();
    // Comparing theme values would miss a panel painted over the layer, so the finished picture is
    // sampled.
    const QImage shown = window->grab().toImage();
    const QColor base = OV3AmbientColors::color(OV3AmbientColors(OV3::Theme::junk).base);
    // Beside the sidebar's bottom edge, far from every glow's centre.
    const QColor between = shown.pixelColor(6, window->height() / 2);
    // The glows tint the base slightly even here, hence a tolerance of 14 instead of an exact
    // match.
    EXPECT_TRUE(Pixels::near(between, base, 14)) << between << " vs " << base;
    // Guards the tolerance: a blue-grey that happened to lie near the base would still fail, as
    // its blue is not below its green.
    EXPECT_GT(between.green(), between.blue());
    screenshot(QStringLiteral("main-window-junk-background"));
}

// The channel changes under a window that is already built, so both the badge and the name read by
// screen readers must follow without a new title bar.
TEST_F(MainWindowViewTest, BadgeFollowsTheChannel)
{
    EXPECT_FALSE(window->titleBar()->showsPreviewBadge());
    EXPECT_EQ(window->titleBar()->brandAccessibleName(), QStringLiteral("Zorbelin, Mój Mac"));
    shell.setChannel(QString());
    EXPECT_TRUE(window->titleBar()->showsPreviewBadge());
    EXPECT_EQ(window->titleBar()->brandAccessibleName(),
        QStringLiteral("Zorbelin, wersja robocza, Mój Mac"));
}

// Covers the texts of the two tooltips, the picture of one of them, and the rule that the whole
// window shares a single tooltip host.
TEST_F(MainWindowViewTest, PreviewBadgeAndToggleCarryTheirHoverHelpFromTheWindowsHost)
{
    EXPECT_FALSE(window->titleBar()->previewBadge()->isVisible());
    shell.setChannel(QStringLiteral("dev"));
    // A bar built on a preview channel stands in for the window's own in the picture.
    QSizePolicy keepPlace = window->titleBar()->sizePolicy();
    // A hidden widget normally gives up its room in the layout. Keeping it leaves the strip free
    // for the second bar, which would otherwise lie over content that had moved up.
    keepPlace.setRetainSizeWhenHidden(true);
    window->titleBar()->setSizePolicy(keepPlace);
    window->titleBar()->hide();
    // Lives on the stack with the window as its parent: it is destroyed at the end of the test,
    // before the window, and takes itself off the parent's list. Resetting the window within this
    // test would delete it twice.
    TitleBar3 preview(window->state(), window.get());
    // As wide as the window, so the middle of the bar is at 1280 / 2 = 640, the figure used for
    // centring below.
    preview.resize(1280, 52);
    preview.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(preview.previewBadge()->isVisible());
    EXPECT_EQ(preview.previewBadge()->text(), QStringLiteral("PODGLĄD"));
    EXPECT_EQ(preview.previewBadge()->kind(), OV3BadgeKind::warn);
    // The brand stays centred on the bar, the badge after the name.
    const QRect logo = preview.logo()->geometry();
    const QRect badge = preview.previewBadge()->geometry();
    EXPECT_EQ(logo.size(), QSize(28, 28));
    // Logo, name and badge are centred as one group. QRect::right() is one less than the true
    // edge, so a group 200 wide starting at 540 gives (540 + 739) / 2 = 639.5; the tolerance takes
    // in that and rounding.
    EXPECT_NEAR((logo.left() + badge.right()) / 2.0, 640, 1.5);

    const struct {
        OVInstantTooltipBinding* binding;
        QString title;
        QString message;
    } cases[] = {
        { preview.badgeTooltip(), QStringLiteral("Wersja robocza v") + AppVersion::shortVersion(),
            QStringLiteral("To nie jest paczka wydana klientom: bez podpisu Apple i bez "
                           "aktualizacji. Wersję dla klientów pobierzesz ze strony.") },
        { preview.toggleTooltip(), QStringLiteral("Pasek boczny"),
            QStringLiteral("Zwiń lub rozwiń pasek boczny.") },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.binding->source().title(), c.title);
        EXPECT_EQ(c.binding->source().message(), std::optional<QString>(c.message));
        EXPECT_EQ(c.binding->source().preferredWidth(), 320);
    }
    // The bubble as the host draws it under the badge, for people to look at.
    const OVInstantTooltipSource& help = preview.badgeTooltip()->source();
    // The tooltip is put up directly, with no hover or delay. mapTo() gives the badge's place in
    // window coordinates, since its own geometry is relative to its parent.
    window->tooltips()->center().setCurrent({ help.id(), help.title(), help.message(),
        QRectF(
            preview.previewBadge()->mapTo(window.get(), QPoint()), preview.previewBadge()->size()),
        help.preferredWidth() });
    ASSERT_NE(window->tooltips()->bubble(), nullptr);
    screenshot(QStringLiteral("tooltip-preview-badge"));
    // Taken down by its own id, so the sheet below comes up with no bubble left over it.
    window->tooltips()->center().hide(help.id());

    // Every widget of the window, sheets included, reaches the one host at the root.
    EXPECT_EQ(OVInstantTooltipHost::of(preview.sidebarToggle()), window->tooltips());
    EXPECT_EQ(OVInstantTooltipHost::of(window->sidebar()->diskWidget()), window->tooltips());
    app->setActiveSheet(ActiveSheet::fdaDemand);
    ASSERT_NE(window->sheets()->currentSheet(), nullptr);
    EXPECT_EQ(OVInstantTooltipHost::of(window->sheets()->currentSheet()), window->tooltips());
    // Children later in the list are painted above earlier ones, so a greater index means a higher
    // layer.
    EXPECT_GT(window->children().indexOf(window->tooltips()),
        window->children().indexOf(window->sheets()))
        << "the tooltip layer stays above a sheet shown after it";
}

// Takes three of the application's sheets through the one host, then queues a sheet from another
// slot behind the last.
TEST_F(MainWindowViewTest, SheetsShowOneAtATimeAndEscapeClosesThem)
{
    app->setActiveSheet(ActiveSheet::fdaDemand);
    // The sheets of the application state share the slot "app"; the report sheet further down uses
    // a slot of its own.
    ASSERT_EQ(window->sheets()->currentSlot(), QStringLiteral("app"));
    ASSERT_NE(window->sheets()->currentSheet(), nullptr);
    screenshot(QStringLiteral("sheet-fda-demand"));
    // The key goes to the host, not to the sheet. Closing must clear the state as well as hide the
    // host, or the state would still name a sheet that nobody sees.
    QTest::keyClick(window->sheets(), Qt::Key_Escape);
    EXPECT_FALSE(app->activeSheet());
    EXPECT_TRUE(window->sheets()->isHidden());

    app->showWhatsNewManually();
    screenshot(QStringLiteral("sheet-whats-new"));
    QTest::keyClick(window->sheets(), Qt::Key_Escape);
    EXPECT_FALSE(app->activeSheet());
    // Opening the notes by hand and closing them leaves the last seen version as the fixture set
    // it.
    EXPECT_EQ(shell.settings->stringValue(WhatsNewService::lastSeenKey), QStringLiteral("2.1.9"));

    app->checkForUpdates();
    // The sheet depends on the answer: 2.2 is offered as an update once the reply to the check has
    // arrived.
    shell.replyUpdate(QStringLiteral("2.2"));
    EXPECT_EQ(app->activeSheet(), ActiveSheet::update);
    screenshot(QStringLiteral("sheet-update"));
    // A second sheet waits for the first to close.
    window->sheets()->request(
        QStringLiteral("report"), [] { return new QWidget; },
        [this] { window->sheets()->withdraw(QStringLiteral("report")); });
    EXPECT_TRUE(window->sheets()->isWaiting(QStringLiteral("report")));
    // Clearing the state's sheet frees the host, and the waiting slot moves up without being
    // requested again.
    app->setActiveSheet(std::nullopt);
    EXPECT_EQ(window->sheets()->currentSlot(), QStringLiteral("report"));
}

// The exception to the rule that a toast goes with the screen that showed it: two switches in a
// row must leave this one standing.
TEST_F(MainWindowViewTest, TheErrorOfferStaysWhenTheScreenChanges)
{
    // The centre is started before the error is logged, and the queue is delivered after it; the
    // hint and its toast exist only then.
    reports.start();
    shell.logger().error(
        QStringLiteral("Nie udało się odczytać katalogu"), QStringLiteral("space"));
    deliver();
    ASSERT_TRUE(reports.runtimeHint());
    ASSERT_TRUE(window->toasts().current());
    for (const OV3Screen next : { OV3Screen::junk, OV3Screen::dup }) {
        app->go(next);
        QCoreApplication::processEvents();
    }
    // The hint is still held, so no new offer comes: the card must not go with the screen.
    ASSERT_TRUE(window->toasts().current());
    EXPECT_EQ(window->toasts().current()->title, QStringLiteral("Zorbelin napotkał błąd."));
    EXPECT_EQ(window->toasts().current()->actionTitle, QStringLiteral("Zgłoś błąd"));
}

// Follows one error all the way: log line, hint, toast with its place in the window, and the
// pending report that the toast's button makes of it.
TEST_F(MainWindowViewTest, ALoggedErrorOffersAReportThroughAToast)
{
    reports.start();
    ASSERT_FALSE(window->toasts().current());
    shell.logger().error(
        QStringLiteral("Nie udało się odczytać katalogu"), QStringLiteral("space"));
    deliver();
    ASSERT_TRUE(reports.runtimeHint());
    // A copy, because the toast's action clears the hint and the pending report is compared with
    // it afterwards.
    const ErrorReportRequest hint = *reports.runtimeHint();
    const auto& toast = window->toasts().current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->title, QStringLiteral("Zorbelin napotkał błąd."));
    EXPECT_EQ(toast->message,
        QStringLiteral(
            "Możesz wysłać nam zgłoszenie z dziennikiem aplikacji. To pomaga naprawić problem."));
    EXPECT_EQ(toast->actionTitle, QStringLiteral("Zgłoś błąd"));
    EXPECT_TRUE(toast->isFailure());
    // The card lies over the window, in the screen's area beside the sidebar: centred across
    // it, 24 pt above its foot.
    OV3ToastView* card = window->toastHost()->card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parentWidget(), window.get());
    const QWidget* screen = window->currentScreen();
    ASSERT_NE(screen, nullptr);
    // The screen's rectangle is moved into window coordinates, where the card's geometry already
    // is, as the card is a direct child of the window.
    const QRect area(screen->mapTo(window.get(), QPoint()), screen->size());
    // QRect::bottom() is top + height - 1, so adding 1 on both sides compares the true lower
    // edges.
    EXPECT_EQ(card->geometry().bottom() + 1, area.bottom() + 1 - OV3ToastHost::kBottomPadding);
    // One pixel is allowed for halving an odd width.
    EXPECT_NEAR(card->geometry().center().x(), area.center().x(), 1);
    const QWidget* sidebar = window->sidebar();
    EXPECT_GT(card->x(), sidebar->mapTo(window.get(), QPoint(sidebar->width(), 0)).x())
        << "the sidebar stays in sight";
    screenshot(QStringLiteral("toast-error-report"));

    // Pressing the button moves the request from hint to pending.
    window->toasts().triggerAction();
    EXPECT_FALSE(reports.runtimeHint());
    ASSERT_TRUE(reports.pending());
    EXPECT_EQ(*reports.pending(), hint);
    // Clearing the hint is no new hint: nothing more is offered.
    EXPECT_FALSE(window->toasts().current());
    EXPECT_EQ(window->toasts().queuedCount(), 0);
}

} // namespace

// The opening call is given only the workspace and the path. The failure must find its own way to
// the window's toasts, and be there when the call returns, as no events are processed in between.
TEST_F(MainWindowViewTest, AFileTheDesktopCannotOpenIsNamedInAToast)
{
    shell.workspace->opens = false;
    const QString report = QStringLiteral("/Users/tester/Desktop/Zorbelin-TreeMap-Dom.html");
    EXPECT_FALSE(WorkspaceOpening::openFile(*shell.workspace, report));
    const auto& shown = window->toasts().current();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->title, QStringLiteral("Nie udało się otworzyć pliku"));
    EXPECT_TRUE(shown->isFailure()) << "a failure carries no success check";
    EXPECT_EQ(shown->message,
        QStringLiteral("Żaden program nie otworzył pliku. Znajdziesz go tutaj: ") + report);
    screenshot(QStringLiteral("main-window-open-failed"));

    // Once the window content is gone, a failure has no toast to become.
    window.reset();
    // Only the return value is left to check: the call must still report the failure after the
    // window, and the toasts with it, are gone.
    EXPECT_FALSE(WorkspaceOpening::revealFile(*shell.workspace, report));
}

namespace
{

// Lets the window's nested layouts settle at a new size.
void settleAt(QWidget& window, const QSize& size)
{
    window.resize(size);
    // A layout that is redone can ask its parent's layout to be redone too, which posts a new
    // request. Four rounds let such requests travel through the nesting before anything is
    // measured.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// The widget's rectangle in the coordinates of an ancestor, so that widgets with different parents
// can be compared. mapTo() requires a real ancestor: a widget at (4, 10) in a parent at (0, 50)
// comes out at (4, 60).
QRect inside(const QWidget* ancestor, const QWidget* widget)
{
    return { widget->mapTo(ancestor, QPoint()), widget->size() };
}

// The part of an entry that can be seen: entries in the scrolling region only inside it.
QRect seenPart(const Sidebar3& sidebar, const SidebarButton3* entry)
{
    QScrollArea* region = sidebar.entryScroller();
    const QRect whole = inside(&sidebar, entry);
    // Entries outside the scrolling content are not clipped by it, so all of their area counts.
    if (!region->widget()->isAncestorOf(entry))
        return whole;
    // An entry spanning 500 to 539 with a viewport ending at 519 leaves 500 to 519. One scrolled
    // right out gives an empty rectangle, which intersects nothing and so passes the overlap
    // checks.
    return whole.intersected(inside(&sidebar, region->viewport()));
}

} // namespace

// Runs through two window sizes, each expanded and collapsed. Each pass starts at the top of the
// list, goes down by clicking the hint until the end, and then takes one step back up.
TEST_F(MainWindowViewTest, NoEntryIsCoveredByTheDiskWidgetAndHiddenOnesAreSignalled)
{
    for (const QSize size : { QSize(1360, 850), QSize(1024, 700) }) {
        for (const bool collapsed : { false, true }) {
            Sidebar3* sidebar = window->sidebar();
            window->state().setSidebarCollapsed(collapsed);
            settleAt(*window, size);
            // Names the size and the state in each failure message, since the same checks run four
            // times.
            const std::string at = std::to_string(size.width()) + "x"
                + std::to_string(size.height()) + (collapsed ? " collapsed" : " expanded");
            QScrollBar* bar = sidebar->entryScroller()->verticalScrollBar();
            // The window is shared by the passes, and an earlier one may have left the list
            // scrolled down.
            bar->setValue(0);
            QCoreApplication::processEvents();
            Screenshots::grab(*window,
                QStringLiteral("sidebar-%1x%2-%3")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(collapsed ? QStringLiteral("collapsed") : QStringLiteral("expanded")));

            const QRect disk = inside(sidebar, sidebar->diskWidget());
            const QRect region = inside(sidebar, sidebar->entryScroller()->viewport());
            EXPECT_LT(region.bottom(), disk.top()) << at;
            const auto entries = sidebar->findChildren<SidebarButton3*>();
            // Eleven entries are fixed and the analysis section's come from the catalogue. The
            // count is asserted first because the loops below would prove nothing about an entry
            // that was not found.
            ASSERT_EQ(entries.size(),
                11 + ScreenCatalog::sidebarSection(OV3SidebarSection::analysis).size())
                << at;
            for (SidebarButton3* entry : entries)
                EXPECT_FALSE(seenPart(*sidebar, entry).intersects(disk))
                    << at << " " << entry->objectName().toStdString();

            // Whatever the region cannot show is announced at its cut edge, and reached.
            const bool overflows = bar->maximum() > 0;
            // A scroll bar's maximum is above 0 exactly when the content is taller than the
            // viewport, so the hint must show then and at no other time.
            EXPECT_EQ(sidebar->moreBelowHint()->isVisible(), overflows) << at;
            EXPECT_FALSE(sidebar->moreAboveHint()->isVisible()) << at;
            // With all entries in view there is nothing to scroll, so the remaining checks do not
            // apply.
            if (!overflows)
                continue;
            // The hint has a band of its own right below the entries: its chevron lies over
            // none of them, at either end.
            const QRect below = inside(sidebar, sidebar->moreBelowHint());
            // Together with the next check this puts the hint's top 1 to 8 pixels below the last
            // visible row of the region: no overlap, but no loose gap either.
            EXPECT_GT(below.top(), region.bottom()) << at;
            EXPECT_LE(below.top(), region.bottom() + 8) << at;
            for (SidebarButton3* entry : entries)
                EXPECT_FALSE(seenPart(*sidebar, entry).intersects(below))
                    << at << " " << entry->objectName().toStdString();
            while (sidebar->moreBelowHint()->isVisible()) {
                const int before = bar->value();
                QTest::mouseClick(sidebar->moreBelowHint(), Qt::LeftButton);
                // Each click has to move the list; without this assertion a hint that did nothing
                // would keep the loop going for ever.
                ASSERT_GT(bar->value(), before) << at;
            }
            // The hint may vanish only at the very end, not while entries remain below.
            EXPECT_EQ(bar->value(), bar->maximum()) << at;
            EXPECT_TRUE(sidebar->moreAboveHint()->isVisible()) << at;
            const QRect above = inside(sidebar, sidebar->moreAboveHint());
            // Measured again, because the hints shown have changed since the region was first
            // taken.
            const QRect scrolled = inside(sidebar, sidebar->entryScroller()->viewport());
            EXPECT_LT(above.bottom(), scrolled.top()) << at;
            for (SidebarButton3* entry : entries)
                EXPECT_FALSE(seenPart(*sidebar, entry).intersects(above))
                    << at << " " << entry->objectName().toStdString();
            SidebarButton3* last = sidebar->button(OV3Screen::temps);
            ASSERT_NE(last, nullptr);
            // The visible part equals the whole rectangle only if no edge of the entry is cut off.
            EXPECT_EQ(seenPart(*sidebar, last), inside(sidebar, last))
                << at << ": the last entry in full sight";
            QTest::mouseClick(sidebar->moreAboveHint(), Qt::LeftButton);
            EXPECT_LT(bar->value(), bar->maximum()) << at;
        }
    }
}

TEST_F(MainWindowViewTest, TheDiskFiguresReadAsOneFormat)
{
    shell.setDisk(270'550'000'000, 68'300'000'000);
    // The harness's disk is changed after the window was built, so the figures have to be read
    // again.
    app->spaceScan().refreshDiskFigures();
    // The separator comes from the default locale, so the test holds with a comma as well as a
    // point. 68.3 GB must read as 68.30 beside 270.55: both figures get two decimals.
    const QString point = QLocale().decimalPoint();
    EXPECT_EQ(window->sidebar()->diskWidget()->figuresText(),
        QStringLiteral("68") + point + QStringLiteral("30 GB wolne z 270") + point
            + QStringLiteral("55 GB"));
}

// An ordinary toast belongs to its screen and ends with it, unlike the error offer, which outlives
// the switch.
TEST_F(MainWindowViewTest, AToastStaysOnTheScreenThatShowedIt)
{
    Sidebar3* sidebar = window->sidebar();
    QTest::mouseClick(sidebar->button(OV3Screen::junk), Qt::LeftButton);
    window->toasts().show(OV3ToastItem(
        QStringLiteral("Przywrócono 1 plik."), QStringLiteral("Pliki wróciły na swoje miejsce.")));
    ASSERT_TRUE(window->toasts().current());
    ASSERT_NE(window->toastHost()->card(), nullptr);

    QTest::mouseClick(sidebar->button(OV3Screen::privacy), Qt::LeftButton);
    ASSERT_EQ(shownScreen(), OV3Screen::privacy);
    EXPECT_FALSE(window->toasts().current()) << "the junk screen's toast is not the privacy's";
    QApplication::processEvents();
    const OV3ToastView* card = window->toastHost()->card();
    // The card may be deleted or merely hidden; what counts is that it cannot be seen.
    EXPECT_TRUE(card == nullptr || !card->isVisible());
}

// The same screen is opened twice, once from the sidebar and once from the results, to show that
// the way in decides the link's title.
TEST_F(MainWindowViewTest, TheResultsLinkShowsOnlyOnAScreenOpenedFromTheResults)
{
    // A finished check, then a screen opened from the sidebar: back to where the user was.
    SmartCareOrchestrator& check = window->state().orchestrator();
    check.scanAll();
    for (const SmartCareCategory category :
        { SmartCareCategory::smieci, SmartCareCategory::prywatnosc, SmartCareCategory::autostart,
            SmartCareCategory::kondycjaDysku, SmartCareCategory::analizaMiejsca })
        shell.smartCare.answer(readyTile(category, QStringLiteral("gotowe")));
    // Tiles finish through the event loop, which qWaitFor keeps running; it returns as soon as the
    // condition holds, and a minute is only the limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return check.result().hasFinishedTiles(); }, 60000));
    Sidebar3* sidebar = window->sidebar();
    QTest::mouseClick(sidebar->button(OV3Screen::junk), Qt::LeftButton);
    EXPECT_EQ(window->titleBar()->backLinkTitle(), QStringLiteral("Wróć"));

    // The stop at the results is what changes the outcome: the finished check alone left the plain
    // "Wróć" above.
    app->go(OV3Screen::results);
    QApplication::processEvents();
    app->go(OV3Screen::junk);
    QApplication::processEvents();
    EXPECT_EQ(window->titleBar()->backLinkTitle(), QStringLiteral("Wyniki skanowania"));
    window->titleBar()->activateBackLink();
    EXPECT_EQ(shownScreen(), OV3Screen::results);
}

// Leaves the row without a leave event of its own, which is how a hover could get stuck once
// something covers it.
TEST_F(MainWindowViewTest, ASidebarRowsHoverAndTooltipEndWhenThePointerLeavesTheWindow)
{
    SidebarButton3* row = window->sidebar()->button(OV3Screen::dup);
    const QPointF inRow(20, 20);
    // A QEnterEvent carries the position three times: in the row, in the window and on the screen.
    // It is sent by hand, so the real pointer plays no part.
    QEnterEvent enter(inRow, row->mapTo(window.get(), inRow), row->mapToGlobal(inRow));
    QApplication::sendEvent(row, &enter);
    EXPECT_TRUE(row->isHovering());
    // The tooltip comes up some time after the pointer enters, so its appearance is awaited;
    // without it the later check that it is gone would pass for nothing.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return row->tooltip()->source().isTooltipVisible(); }, 60000));

    // A sheet comes over the row, and the pointer leaves the window from above the sheet:
    // only the window hears of it.
    window->sheets()->request(
        QStringLiteral("report"), [] { return new QWidget; },
        [this] { window->sheets()->withdraw(QStringLiteral("report")); });
    QApplication::processEvents();
    QEvent leave(QEvent::Leave);
    // Sent to the window alone, so the row's hover can end only if the window passes the news on.
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_FALSE(row->isHovering());
    EXPECT_FALSE(row->tooltip()->source().isTooltipVisible());
    EXPECT_FALSE(window->tooltips()->center().current()) << "no tooltip is left on screen";
}
