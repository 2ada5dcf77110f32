/*
 * Drives the privacy screen in a real window with simulated clicks and keys, and checks both the
 * widgets it shows and the state behind them. Scans, cleans and Wi-Fi date lookups stay open until
 * a test answers them with finishScan, finishClean or finishDates, so the screen can be examined
 * while work is still under way. A test sets up the access gate, networks or devices it needs,
 * calls open(), answers the scan, and only then looks for rows, since they are built from the
 * scan's result. Sheets and dialogs are read through the sheet host that the screen hands out.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Privacy/PrivacyDetailSheet.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"
#include "Views3/Screens/Privacy/PrivacyScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/RingPixels.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"
#include "support/TabStops.h"

#include "PrivacyScreenFixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace
{

using C = PrivacyCategory;

// The privacy screen as the user sees it, over the hand-answered engines of the fixture,
// with the shell's state and its privacy gate, which starts denied.
class PrivacyScreenViewTest : public PrivacyScreenFixture
{
protected:
    // Declared before the state and the window, which use it: members are destroyed in reverse
    // order, so it outlives both.
    ShellHarness shell;
    std::unique_ptr<AppState> app;
    std::unique_ptr<QWidget> window;
    // Neither this pointer nor the next owns anything. Both lead into the window's widget tree and
    // must not be used once the window is reset.
    SheetHost3* sheets = nullptr;
    PrivacyScreen3* screen = nullptr;

    void SetUp() override
    {
        // Goes first because services(), handed to the screen below, comes from this fixture.
        PrivacyScreenFixture::SetUp();
        // Done before makeState, so the state is made from a shell that already has onboarding
        // behind it.
        shell.completeOnboarding();
        app = shell.makeState();
        window = std::make_unique<QWidget>();
        window->resize(1200, 980);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new PrivacyScreen3(services(), app.get(), nullptr);
        // The screen is made without a parent; adding it to the layout hands it to the window,
        // which deletes it from then on.
        layout->addWidget(screen);
        sheets = screen->sheets();
    }
    void TearDown() override
    {
        // The order matters: the screen inside the window holds a raw pointer to the state, so the
        // window must go first. The fixture behind the services is torn down last.
        window.reset();
        app.reset();
        PrivacyScreenFixture::TearDown();
    }

    PrivacyScreenState& shown() { return screen->state(); }

    // Views the screen shows now: cards built anew leave their old widgets hidden until
    // they are deleted.
    template <typename W = QWidget> QList<W*> shownAll(const QString& name) const
    {
        QList<W*> found;
        // isVisibleTo asks whether the widget would show if the screen did. A hidden card or slot
        // in between therefore hides it, while the window itself need not be open.
        for (W* w : screen->findChildren<W*>(name))
            if (w->isVisibleTo(screen))
                found << w;
        return found;
    }
    // Null when nothing by this name is shown, so a hidden widget and one that was never made look
    // the same to the caller. With several matches the first is taken.
    template <typename W = QWidget> W* named(const QString& name) const
    {
        const QList<W*> found = shownAll<W>(name);
        return found.isEmpty() ? nullptr : found.first();
    }
    bool visible(const QString& name) const
    {
        const QWidget* w = named(name);
        return w && w->isVisibleTo(screen);
    }
    // Compares the item pointers, not the names, so a row is found only for the very object that
    // went into the scan's result. Hidden rows left over from an earlier list are skipped, and
    // null means that the item has no visible row.
    PrivacyRow3* row(const PrivacyItemPtr& item) const
    {
        for (PrivacyRow3* r : screen->findChildren<PrivacyRow3*>())
            if (r->item() == item && r->isVisibleTo(screen))
                return r;
        return nullptr;
    }
    // Null both when no sheet is open and when the open one has no such child; click() reports
    // either as a failure.
    template <typename W = QWidget> W* inSheet(const QString& name) const
    {
        return sheets->currentSheet() ? sheets->currentSheet()->findChild<W*>(name) : nullptr;
    }
    // Also null when a sheet of another kind is open, so a null here does not prove that the host
    // is empty.
    JunkConfirmDialog* dialog() const
    {
        return qobject_cast<JunkConfirmDialog*>(sheets->currentSheet());
    }
    // The assertions leave only this helper, not the test that called it, so a test that needs the
    // click to have worked must check its effect. Enabled is checked first because a disabled
    // widget would ignore the mouse and the failure would surface further down.
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    void escape()
    {
        // Sent straight to the host, so the result does not depend on which widget has the
        // keyboard focus.
        QTest::keyClick(sheets, Qt::Key_Escape);
        settle();
    }
    void screenshot(const QString& name)
    {
        settle();
        window->repaint();
        Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("privacy-") + name);
    }
    // Showing the window starts the first scan. It is still unanswered on return, so a test can
    // look at the scanning state before it calls finishScan.
    void open()
    {
        window->show();
        settle();
    }

    // The name serves two places: the part before the parenthesis becomes the sheet's title and
    // the text inside it the row's detail line. The detail sizes add up to the whole, 40 + 6 + 2 =
    // 48 MB, so leaving out the history must give 42 MB.
    PrivacyItemPtr chrome = item({ .name
        = QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)"),
        .size = 48'000'000,
        .paths = { "/c/Cache", "/c/History", "/c/Cookies" },
        .details = { { "~/Library/Caches/Google/Chrome/Default/Cache", 40'000'000 },
            { "~/Library/Application Support/Google/Chrome/Default/History", 6'000'000 },
            { "~/Library/Application Support/Google/Chrome/Default/Network/Cookies",
                2'000'000 } } });
    PrivacyItemPtr slack
        = item({ .name = QStringLiteral("Slack (pliki tymczasowe - bez historii rozmów)"),
            .category = C::slack,
            .size = 12'500'000,
            .paths = { "/s/Cache", "/s/logs" },
            .details = { { "~/Library/Application Support/Slack/Cache", 12'000'000 },
                { "~/Library/Application Support/Slack/logs", 500'000 } } });
    // Has paths but no details, so its row has nothing to open. It starts unselected and still
    // counts among the sources.
    PrivacyItemPtr zoom = item({ .name = QStringLiteral("Zoom (pliki tymczasowe i nagrania)"),
        .category = C::zoom,
        .size = 3'000'000,
        .paths = { "/z/cache" },
        .selectedByDefault = false,
        .selected = false });
    // Stands for a source that cannot be read without access: blocked, with no size. It counts as
    // a source in the footer all the same.
    PrivacyItemPtr safari
        = item({ .name = QStringLiteral("Safari - historia, cookies i dane stron"),
            .category = C::safari,
            .size = 0,
            .paths = { "/h/History.db" },
            .blocked = true,
            .selected = false });
    // The warning comes with a source whose selection has to be confirmed. The question quotes the
    // name only up to the dash.
    PrivacyItemPtr chat = item({ .name = QStringLiteral("Wiadomości / iMessage - historia rozmów"),
        .category = C::messages,
        .size = 220'000'000,
        .paths = { "/m/chat.db", "/m/chat.db-wal" },
        .details = { { "~/Library/Messages/chat.db", 200'000'000 },
            { "~/Library/Messages/chat.db-wal", 20'000'000 } },
        .selectedByDefault = false,
        .warning = QStringLiteral("Usuwa historię rozmów na zawsze. Z włączoną synchronizacją "
                                  "iMessage w iCloud zniknie też z iPhone - zostaw odznaczone, "
                                  "jeśli nie masz pewności.") });
    // Gets a card of its own and is not counted as a source to clean.
    PrivacyItemPtr downloads = item({ .name = QStringLiteral("Stare pliki w Pobranych"),
        .category = C::downloads,
        .size = 1'200'000'000,
        .paths = { "/d/old.dmg" } });

    // Six items, five of them sources, as the old downloads are left out of the count. The
    // pointers are shared with the screen, so a test can read a change of selection directly on
    // chrome or chat.
    QList<PrivacyItemPtr> typical() const
    {
        return { downloads, chat, chrome, slack, zoom, safari };
    }
};

} // namespace

TEST_F(PrivacyScreenViewTest, ScanningListBlockedSourceBannerAndEmptyState)
{
    open();
    EXPECT_TRUE(visible("scanning-card"));
    EXPECT_FALSE(visible("footer"));
    // Off while a scan is running; the end of the test sees it enabled again after the last scan
    // is answered.
    EXPECT_FALSE(named<QWidget>("rescan")->isEnabled());
    // Denied access shows the banner even before anything is blocked.
    EXPECT_TRUE(visible("access-banner-slot"));
    screenshot("scanning");

    finishScan(typical());
    EXPECT_FALSE(visible("scanning-card"));
    EXPECT_TRUE(visible("safe-card"));
    EXPECT_TRUE(visible("danger-card"));
    EXPECT_TRUE(visible("downloads-card"));
    EXPECT_TRUE(visible("footer"));
    EXPECT_TRUE(visible("access-banner-slot"));
    PrivacyRow3* locked = row(safari);
    ASSERT_TRUE(locked);
    // A blocked source offers nothing to choose or weigh: no check, no size, and a click on it
    // opens no sheet.
    EXPECT_EQ(locked->check(), nullptr);
    EXPECT_TRUE(locked->findChild<QWidget*>(QStringLiteral("row-lock")));
    EXPECT_EQ(locked->findChild<OV3Badge*>(QStringLiteral("row-badge"))->text(),
        QStringLiteral("Czeka na zgodę"));
    EXPECT_FALSE(locked->findChild<QWidget*>(QStringLiteral("row-size")));
    click(locked->row());
    EXPECT_EQ(sheets->currentSheet(), nullptr);
    // Without details there is no chevron, and the click on the row must do nothing.
    EXPECT_FALSE(row(zoom)->findChild<QWidget*>(QStringLiteral("chevron")));
    click(row(zoom)->row());
    EXPECT_EQ(sheets->currentSheet(), nullptr);
    screenshot("list-blocked-banner");

    // The old downloads are only a way to the large-files screen.
    EXPECT_FALSE(
        screen->findChild<QWidget*>(QStringLiteral("downloads-row"))->findChild<OV3Check*>());
    // Only the shell's state changes. This window holds nothing but the privacy screen, which
    // therefore stays in place for the steps below.
    click(named("open-large"));
    EXPECT_EQ(app->screen3(), OV3Screen::large);

    // The banner's button asks the shell for the access guide.
    click(screen->findChild<FDABanner*>()->grantButton());
    // With access denied the guide is not a sheet of the shell: one thing is opened through the
    // workspace instead.
    EXPECT_FALSE(app->activeSheet());
    EXPECT_EQ(shell.workspace->opened.size(), 1);

    // Access granted while idle measures again; the blocked row goes with the new list.
    shell.gate->state = FakePrivacyGate::State::granted;
    // The gate already answers granted here, so asking it again agrees with the flag being set.
    app->setHasFullDiskAccess(true);
    settle();
    // Fatal, because finishScan below needs a scan that is waiting.
    ASSERT_EQ(scans.size(), 1u);
    finishScan({ chrome, slack });
    EXPECT_FALSE(visible("access-banner-slot"));

    // Started on the state and not by a click, so this also shows that the screen follows a scan
    // it did not ask for itself.
    shown().startScan();
    finishScan({});
    EXPECT_TRUE(visible("empty-state"));
    EXPECT_FALSE(visible("footer"));
    EXPECT_FALSE(visible("safe-card"));
    EXPECT_TRUE(named<QWidget>("rescan")->isEnabled());
    screenshot("empty");
}

TEST_F(PrivacyScreenViewTest, ACleanThatTookEveryTraceShowsTheEmptyStateBesideTheOldDownloads)
{
    open();
    finishScan({ downloads, chrome });
    // A clean is followed by a scan of its own, which is why finishScan comes after finishClean
    // with no startScan between them.
    shown().clean();
    finishClean({ 1, 1000 });
    // Only the old downloads are measured again: no source is left to clean.
    finishScan({ downloads });
    EXPECT_EQ(named<OV3TextBlock>("head-line")->text(),
        QStringLiteral("Brak śladów. Twój Mac jest czysty."))
        << "not \"0 KB historii i danych stron z 0 źródeł\"";
    EXPECT_TRUE(visible("empty-state"));
    EXPECT_FALSE(visible("safe-card")) << "no empty box";
    EXPECT_FALSE(visible("footer"));
    EXPECT_TRUE(visible("downloads-card")) << "the way to the old downloads stays";
    screenshot("empty-beside-downloads");

    // The empty state is not final: a later scan that finds a source again brings back the card
    // and the footer.
    shown().startScan();
    finishScan({ downloads, chrome });
    EXPECT_TRUE(visible("safe-card"));
    EXPECT_FALSE(visible("empty-state"));
    EXPECT_TRUE(visible("footer"));
}

TEST_F(PrivacyScreenViewTest, AccessGrantedDuringAScanStartsNoSecond)
{
    open();
    // The scan that open() started is still unanswered, which is the situation this test is about.
    ASSERT_EQ(scans.size(), 1u);
    shell.gate->state = FakePrivacyGate::State::granted;
    app->setHasFullDiskAccess(true);
    settle();
    EXPECT_EQ(scans.size(), 1u);
    finishScan({ chrome });
    // An answered scan leaves the list, so an empty list shows that no second one was waiting
    // behind the first.
    EXPECT_TRUE(scans.empty());
}

TEST_F(PrivacyScreenViewTest, TheDangerCardAsksBeforeSelecting)
{
    shell.gate->state = FakePrivacyGate::State::granted;
    open();
    finishScan(typical());
    // Used to the end of the test, so it counts on the row being updated in place, not made anew,
    // when the selection changes.
    PrivacyRow3* danger = row(chat);
    ASSERT_TRUE(danger);
    EXPECT_EQ(danger->findChild<OV3Badge*>(QStringLiteral("row-badge"))->text(),
        QStringLiteral("NIEODWRACALNE"));
    screenshot("danger-card");

    click(danger->check());
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title(), QStringLiteral("Zaznaczyć „Wiadomości / iMessage”?"));
    // The click alone must not select anything; the flag waits for the answer.
    EXPECT_FALSE(chat->selected());
    screenshot("danger-confirmation");
    escape();
    EXPECT_FALSE(dialog());
    // Escape has to clear the question in the state too, or the state would go on waiting for an
    // answer to a dialog that is gone.
    EXPECT_FALSE(shown().pendingDanger());
    EXPECT_FALSE(chat->selected());

    click(danger->check());
    ASSERT_TRUE(dialog());
    dialog()->confirm();
    settle();
    EXPECT_TRUE(chat->selected());
    EXPECT_TRUE(danger->check()->isOn());
    EXPECT_EQ(named<OV3TextBlock>("footer-line")->text(), shown().footerLine());
    // Of the six items the old downloads do not count, which leaves five. Chrome, Slack and now
    // the messages are selected; Zoom and the blocked Safari are not.
    EXPECT_TRUE(shown().footerLine().startsWith(QStringLiteral("Wybrano 3 z 5 źródeł")));

    // Unselecting asks nothing.
    click(danger->check());
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(chat->selected());

    // Through the sheet: "Gotowe" closes it and the confirmation follows.
    click(danger->row());
    ASSERT_TRUE(qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet()));
    // For this item finishing the sheet amounts to selecting it, so it must pass through the same
    // question as the check in the row.
    click(inSheet("sheet-done"));
    ASSERT_TRUE(dialog());
    // The state has let go of the detail by the time the question is up, so the two are not held
    // at once.
    EXPECT_FALSE(shown().detailItem());
    dialog()->cancel();
    settle();
    EXPECT_FALSE(dialog());
    EXPECT_FALSE(chat->selected());
}

TEST_F(PrivacyScreenViewTest, TheDetailSheetSortsSelectsAndClosesWithoutTouchingTheFlag)
{
    shell.gate->state = FakePrivacyGate::State::granted;
    open();
    finishScan(typical());
    click(row(chrome)->row());
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), PrivacyDetailSheet::fixedSize);
    EXPECT_EQ(inSheet<OV3TextBlock>("sheet-title")->text(), QStringLiteral("Google Chrome"));
    // The sheet starts sorted by size, so with 40, 6 and 2 MB the rows follow the order of
    // details() and rows[1] is the history.
    const QList<QWidget*> rows = sheet->rows();
    ASSERT_EQ(rows.size(), 3);
    screenshot("detail-sheet");

    // A click outside the check flips the detail too.
    QTest::mouseClick(
        rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 30, rows[1]->height() / 2));
    settle();
    // Exactly one step: a click handled by both the row and its check would flip the detail twice
    // and leave it as it was.
    EXPECT_EQ(sheet->selectionVersion(), 1);
    EXPECT_FALSE(chrome->details()[1]->selected());
    EXPECT_TRUE(sheet->summaryText().startsWith(QStringLiteral("Zaznaczono 2 z 3")));
    EXPECT_EQ(sheet->selectAllButton()->text(), QStringLiteral("Zaznacz wszystko"));
    // From two of three the button first completes the selection and then turns into its opposite,
    // so the second click goes down to none.
    click(sheet->selectAllButton());
    EXPECT_EQ(sheet->selectAllButton()->text(), QStringLiteral("Odznacz wszystko"));
    click(sheet->selectAllButton());
    EXPECT_TRUE(sheet->summaryText().startsWith(QStringLiteral("Zaznaczono 0 z 3")));

    click(sheet->sortButton());
    EXPECT_FALSE(sheet->sortBySize());
    // The close button keeps the flag; the totals are recomputed.
    click(sheet->closeButton());
    EXPECT_FALSE(sheets->currentSheet());
    // By now no detail is chosen, yet the item's own flag is still on: the flag and the details
    // are kept apart, and closing this way does not write the flag.
    EXPECT_TRUE(chrome->selected());

    click(row(chrome)->row());
    ASSERT_TRUE(qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet()));
    escape();
    EXPECT_FALSE(sheets->currentSheet());
    EXPECT_FALSE(shown().detailItem());
    EXPECT_TRUE(chrome->selected());
}

TEST_F(PrivacyScreenViewTest, ARowCountsWhatItsSheetLeftChosen)
{
    shell.gate->state = FakePrivacyGate::State::granted;
    open();
    finishScan(typical());
    // Looks the row up on each call, so it reads the current one even if the list was rebuilt. A
    // missing size label gives an empty string, but the row itself must exist.
    const auto figures = [this] {
        const PrivacyRow3* shownRow = row(chrome);
        const auto* size = shownRow->findChild<OV3SizeLabel*>(QStringLiteral("row-size"));
        return std::pair(size ? size->size() : QString(), shownRow->row()->detailText()->text());
    };
    const QString whole = QStringLiteral("historia, cookies, pliki tymczasowe i dane stron · ");
    EXPECT_EQ(figures(),
        std::pair(OV3::Format::fileSize(48'000'000), whole + QStringLiteral("3 lokalizacje")));

    click(row(chrome)->row());
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    // The history (6 MB) is left out.
    QTest::mouseClick(sheet->rows()[1], Qt::LeftButton, {},
        QPoint(sheet->rows()[1]->width() - 30, sheet->rows()[1]->height() / 2));
    settle();
    click(inSheet("sheet-done"));
    // No question follows as it does for the messages, so the host must be empty and not merely
    // rid of the detail sheet.
    ASSERT_FALSE(sheets->currentSheet());
    // 48 MB less the 6 MB history is 42 MB, and the location count switches from a plain total to
    // "2 of 3".
    EXPECT_EQ(figures(),
        std::pair(OV3::Format::fileSize(42'000'000), whole + QStringLiteral("2 z 3 lokalizacji")));
    // The spoken description has to follow the reduced size as well, or a screen reader would
    // announce the old total.
    EXPECT_TRUE(row(chrome)->check()->accessibleDescription().startsWith(
        OV3::Format::fileSize(42'000'000)));
    screenshot("row-after-sheet");
}

TEST_F(PrivacyScreenViewTest, BothCardsWithDates)
{
    // The networks and devices below are put in place before open(), so the screen's first reading
    // finds them.
    shell.gate->state = FakePrivacyGate::State::granted;
    networks = { { QStringLiteral("Dom"), 0 }, { QStringLiteral("Kawiarnia Pod Lipą"), 1 },
        { QStringLiteral("Hotel Marina Gdańsk - Goście 5 GHz"), 2 } };
    setDevices({ { QStringLiteral("aa"), QStringLiteral("AirPods Pro"), true, std::nullopt },
        { QStringLiteral("bb"), QStringLiteral("Magic Keyboard"), false,
            at("2025-11-05T12:00:00Z") },
        { QStringLiteral("cc"), QStringLiteral("Głośnik"), false, std::nullopt } });
    open();
    finishScan(typical());
    // The devices are read apart from the scan, so an answered scan does not yet mean that their
    // card is filled.
    waitForBluetooth();
    EXPECT_TRUE(visible("wifi-card"));
    EXPECT_TRUE(visible("bluetooth-card"));
    EXPECT_EQ(shownAll(QStringLiteral("wifi-row")).size(), 3);
    click(named("wifi-dates"));
    // Disabled while the lookup runs, so it cannot be asked for twice; once the dates are in, the
    // button is gone.
    EXPECT_FALSE(named("wifi-dates")->isEnabled());
    finishDates(PrivacyScreenState::WiFiDates {
        { QStringLiteral("Dom"), { at("2023-06-01T10:00:00Z"), at("2025-03-14T18:00:00Z") } },
        { QStringLiteral("Kawiarnia Pod Lipą"), { at("2024-09-20T10:00:00Z"), std::nullopt } } });
    EXPECT_FALSE(named("wifi-dates"));
    EXPECT_TRUE(visible("heading-added"));
    QStringList joined;
    for (QLabel* cell : shownAll<QLabel>(QStringLiteral("wifi-joined")))
        joined << cell->text();
    // The second date of each pair is the one shown here. "Dom" has one, the café's is empty, and
    // the hotel is not in the answer at all; the last two both read "-".
    EXPECT_EQ(joined, (QStringList { "14 mar 2025", "-", "-" }));
    QStringList connectedDates;
    for (QLabel* cell : shownAll<QLabel>(QStringLiteral("bluetooth-date")))
        connectedDates << cell->text();
    // Being connected wins over the date: the first device has none and still reads "teraz", while
    // the third, not connected and without a date, gets the dash.
    EXPECT_EQ(connectedDates, (QStringList { "teraz", "5 lis 2025", "-" }));
    // The connected device's check is offered but cannot be used: disabled and dimmed.
    const auto deviceChecks = shownAll<OV3Check>(QStringLiteral("bluetooth-check"));
    ASSERT_EQ(deviceChecks.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(deviceChecks[i]->isEnabled(), i != 0) << i;
        EXPECT_DOUBLE_EQ(deviceChecks[i]->opacity(), i == 0 ? 0.35 : 1.0) << i;
    }
    click(shownAll<OV3Check>(QStringLiteral("wifi-check"))[0]);
    EXPECT_EQ(shown().selectedSSIDs(), QSet<QString> { QStringLiteral("Dom") });
    screenshot("cards-with-dates");
}

// The list is made after the footer below it: Tab read "Wyczyść ślady" before the rows above.
TEST_F(PrivacyScreenViewTest, TabReadsTheRowsBeforeTheFooterBelowThem)
{
    shell.gate->state = FakePrivacyGate::State::granted;
    open();
    finishScan(typical());
    QList<QWidget*> checks;
    // Safari is left out because a blocked row has no check. The count below makes sure that no
    // missing row has quietly shortened the list.
    for (const PrivacyItemPtr& item : { chrome, slack, zoom, chat })
        if (PrivacyRow3* shownRow = row(item))
            checks << shownRow->check();
    ASSERT_EQ(checks.size(), 4);
    QWidget* clean = named(QStringLiteral("clean"));
    ASSERT_TRUE(clean && clean->isEnabled());
    const QList<QWidget*> beforeClean = tabStopsUntil(named(QStringLiteral("rescan")), clean);
    ASSERT_FALSE(beforeClean.isEmpty());
    // Shows that the walk really reached the button. Had it stopped for another reason, finding
    // the checks in the list would say nothing about their order.
    EXPECT_EQ(beforeClean.last(), clean);
    for (QWidget* check : checks)
        EXPECT_TRUE(beforeClean.contains(check)) << check->accessibleName().toStdString();
}

// Tab stopped on the detail sheet's list with no ring to show it.
TEST_F(PrivacyScreenViewTest, TheDetailSheetsListShowsItsRingWhenFocused)
{
    shell.gate->state = FakePrivacyGate::State::granted;
    open();
    // Keyboard focus takes effect only in an active window, so without this there would be no ring
    // to count.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    finishScan(typical());
    click(row(chrome)->row());
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    auto* list = sheet->findChild<QScrollArea*>(QStringLiteral("sheet-list"));
    ASSERT_NE(list, nullptr);
    // Checked before the pixels: a list that Tab passes over would need no ring, and the count
    // would prove nothing.
    ASSERT_TRUE(list->focusPolicy() & Qt::TabFocus);
    EXPECT_GT(RingPixels::of(*sheet, *list).pixels, 20);
}
