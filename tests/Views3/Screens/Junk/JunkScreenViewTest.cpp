/*
 * Runs the junk screen with its real widgets and checks what is visible, enabled, focusable and
 * written on it while estimates and cleans proceed. The tests click and press keys as a user
 * would, answer the fixture's pending estimates and cleans by hand, and then read the widgets
 * found by their object names. Showing the window starts the first estimate, so a test calls
 * show() and then finishEstimate() before it can use any row. Confirmations and file lists open as
 * sheets of the screen, while toasts appear in a host on the surrounding window.
 */
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Updates/WhatsNewContent.h"
#include "Views3/Components/FDABanner.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Junk/FullFileListSheet.h"
#include "Views3/Screens/Junk/JunkScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/FakePrivacyGate.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"

#include "JunkScreenFixture.h"

#include <QVBoxLayout>

namespace
{

using Cat = SafeTrashCategory;

// The junk screen as the user sees it, in a window with the toast host, over the hand-answered
// engine of the fixture. Widgets are found by the names the screen gives them.
class JunkScreenViewTest : public JunkScreenFixture, protected NamedWidgets
{
protected:
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    // Puts the fake gate in place for as long as the fixture lives. It is initialized from the
    // gate above, so it has to stay declared after it.
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::unique_ptr<QWidget> window;
    // Not owned here: the layout makes the screen a child of the window, which deletes it.
    JunkScreen3* screen = nullptr;
    std::unique_ptr<OV3ToastHost> toastHost;

    // The base class goes first because the services and toasts handed to the screen and the toast
    // host come from it.
    void SetUp() override
    {
        JunkScreenFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(1100, 900);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new JunkScreen3(services(), nullptr, nullptr);
        layout->addWidget(screen);
        toastHost = std::make_unique<OV3ToastHost>(toasts, window.get());
    }
    // Takes things down in the reverse order of SetUp(): the toast host was built on the window,
    // and the screen inside the window uses the services of the fixture, so each has to go before
    // what it depends on.
    void TearDown() override
    {
        toastHost.reset();
        window.reset();
        JunkScreenFixture::TearDown();
    }

    JunkScreenState& shown() { return screen->state(); }

    void show()
    {
        window->show();
        settle();
    }

    // Lookups by name start at the screen, so they do not reach the toast card. Tests get that
    // from the toast host.
    const QWidget* lookupRoot() const override { return screen; }
    QString textOf(const QString& name) const
    {
        const auto* block = named<OV3TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }
    // Leaves out hidden rows. isVisibleTo() asks whether a row would be seen if the screen were,
    // so it also gives a useful answer while the window is not yet shown.
    QList<OV3Row*> rows(const QString& name) const
    {
        QList<OV3Row*> found;
        for (OV3Row* row : screen->findChildren<OV3Row*>(name))
            if (row->isVisibleTo(screen))
                found << row;
        return found;
    }
    // ADD_FAILURE() records the failure but does not stop the caller, who gets null for an unknown
    // id.
    OV3Row* rowWithId(const QString& id) const
    {
        for (OV3Row* row : rows(QStringLiteral("category-row")) + rows(QStringLiteral("trash-row")))
            if (row->property("rowId").toString() == id)
                return row;
        ADD_FAILURE() << "no row " << id.toStdString();
        return nullptr;
    }
    QList<QAbstractButton*> trashButtons() const
    {
        QList<QAbstractButton*> found;
        for (auto* b : screen->findChildren<QAbstractButton*>(QStringLiteral("empty-trash")))
            if (b->isVisibleTo(screen))
                found << b;
        return found;
    }
    // Null when no sheet is open and also when the open sheet is of another kind, such as a file
    // list.
    JunkConfirmDialog* dialog() const
    {
        return qobject_cast<JunkConfirmDialog*>(screen->sheets()->currentSheet());
    }

    // A null point stands for the centre of the widget, so the exact corner (0, 0) cannot be asked
    // for. The check for enabled is needed because a disabled widget would swallow the click and
    // the test would fail later for no clear reason. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    static void click(QWidget* widget, QPoint at = {})
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isEnabled()) << widget->objectName().toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        settle();
    }
    void clickNamed(const QString& name) { click(named(name)); }
    void clickDialog(const QString& button)
    {
        ASSERT_TRUE(dialog());
        click(dialog()->findChild<QWidget*>(button));
    }
    // Checks the row's box, which takes its own clicks.
    void check(const QString& id)
    {
        OV3Row* row = rowWithId(id);
        ASSERT_TRUE(row);
        click(row->findChild<OV3Check*>(QStringLiteral("row-check")));
    }

    void screenshot(const QString& name)
    {
        settle();
        // On the window's own dark background, which the screen leaves to the main window.
        Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("junk-") + name);
    }

    // Safe junk in two rows (one of them a group), a developer row of 0 files, and the home
    // Trash.
    SafeTrashEstimate typical() const
    {
        // The safe targets add up to 1 495 + 3 + 2 MB = 1,5 GB and 1234 + 12 + 3 = 1249 files, the
        // numbers the tests below expect. "xcode" has 4096 bytes but no files, so it is shown and
        // can be checked but has no list to open.
        return withHomeTrashPath(estimateOf({
            { "caches", Cat::system, 1'495'000'000, 1234, {}, false, true, false,
                QStringLiteral("Pamięć podręczna aplikacji") },
            { "log1", Cat::system, 3'000'000, 12, QStringLiteral("Dzienniki aplikacji") },
            { "log2", Cat::system, 2'000'000, 3, QStringLiteral("Dzienniki aplikacji") },
            { "xcode", Cat::developer, 4096, 0, {}, false, false, false,
                QStringLiteral("Dane pochodne Xcode") },
            homeTrashTarget(250'000'000, 1234),
        }));
    }

    // What the screen shows and allows at one moment.
    struct Seen {
        // look() and the expected table fill this struct by position, so a field that is added or
        // moved has to change in both.
        QString subtitle;
        bool scanningCard, categoryCard, trashCard, nothingFound, cleaningBox, banner;
        bool fileList, rescan;
        QString selectionButton;
        bool selectionEnabled, moveToTrash;
        QString trashButton;
        bool trashButtonEnabled;
        QString headline;
        QString sheet;
    };
    Seen look() const
    {
        const auto trash = trashButtons();
        QString selection = QStringLiteral("none");
        bool selectionOn = false;
        // The two selection buttons take turns in the same role, so whichever is visible is
        // reported. "none" means that neither is shown, as before the first results.
        for (const char* name : { "select-safe", "deselect-all" })
            if (visible(name)) {
                selection = named(name)->property("text").toString();
                selectionOn = named(name)->isEnabled();
            }
        // The sheet is recorded by its class name, which lets the table tell a confirmation from
        // another sheet or from none.
        const QWidget* sheet = screen->sheets()->currentSheet();
        return { textOf("hero-subtitle"), visible("scanning-card"), visible("category-card"),
            visible("empty-trash-card"), visible("nothing-found"), visible("cleaning-box"),
            visible("access-banner-slot"), enabled("show-file-list"), enabled("rescan"), selection,
            selectionOn, enabled("move-to-trash"),
            trash.isEmpty() ? QString() : trash.front()->text(),
            !trash.isEmpty() && trash.front()->isEnabled(), textOf("footer-headline"),
            sheet ? QString::fromLatin1(sheet->metaObject()->className()) : QString() };
    }
};

// Only the safe system targets of typical() are in the 1,5 GB; the developer row and the 250 MB in
// the Trash are not.
const QString kResults = QStringLiteral(
    "1,5 GB plików tymczasowych, raportów i dzienników. To tylko śmieci systemowe; Twoje "
    "dokumenty, zdjęcia i filmy sprawdzisz w „Największe pliki” i „Foldery i rozmiary”. "
    "Wszystko trafi do Kosza.");

} // namespace

// The main road through the real widgets: estimate, select, confirm, clean, undo from the
// toast; and the state table of the screen at each step, with a picture of each.
TEST_F(JunkScreenViewTest, EachStateShowsAndEnablesWhatItsRulesSay)
{
    struct Step {
        const char* name;
        Seen expected;
    };
    QList<std::pair<QString, Seen>> seen;
    // The widgets are read before the picture is taken, because screenshot() settles first and
    // could let pending work change what is on the screen.
    const auto record = [&](const char* name) {
        seen.append({ QString::fromLatin1(name), look() });
        screenshot(QString::fromLatin1(name));
    };

    // Has to come before show(), which starts the first estimate. Only here is a rescan allowed
    // while the subtitle still says that it is checking.
    record("before-estimate");
    show();
    record("scanning");
    ASSERT_EQ(estimates.size(), 1u) << "showing the screen starts the first estimate";
    estimates.front()->onProgress(42'000'000, "/Users/tester/Library/Caches/x");
    settle();
    finishEstimate(typical());
    record("results");

    check("caches");
    check("group:Dzienniki aplikacji");
    record("selection");

    // Opens the confirmation only. The engine gets no clean until the dialog is confirmed, which
    // the size of cleans shows further down.
    clickNamed("move-to-trash");
    record("confirming-clean");
    ASSERT_TRUE(dialog());
    EXPECT_EQ(dialog()->title(), "Przenieść 1249 plików (1,5 GB) do Kosza?");
    EXPECT_EQ(dialog()->message(), "Pliki trafią do Kosza - można je przywrócić.");
    clickDialog(QStringLiteral("confirm"));
    ASSERT_EQ(cleans.size(), 1u);
    // The group row stands for two targets, so two checked boxes hand three ids to the engine.
    EXPECT_EQ(cleans.front()->targets, QSet<QString>({ "caches", "log1", "log2" }));
    cleans.front()->onProgress({ 400, 1249, QStringLiteral("/x") });
    settle();
    record("cleaning");
    EXPECT_EQ(textOf("cleaning-count"), "400/1\u00A0249");
    EXPECT_EQ(textOf("cleaning-label"), "Przenoszę do Kosza…");

    // The pair holds a file's old path and its place in the Trash. The clean leaves one journal
    // entry, the one that the toast's button undoes at the end.
    finishClean({ 2, 1'500'000'000 }, { { "/Users/tester/caches/a", "/Users/tester/.Trash/a" } });
    ASSERT_EQ(journal.entries().size(), 1);
    // The clean has already started a new estimate. The scanning card and the checking subtitle
    // are back, but the old lists stay visible below until the new result arrives.
    record("cleaned");
    // Ends the estimate that followed the clean. Left open, it would satisfy the wait for a new
    // estimate at the end of the test before the undo had started one.
    finishEstimate(typical());

    const QString empty;
    // clang-format off
    const Step expected[] = {
        { "before-estimate", { kChecking, false, false, false, false, false, false,
            false, true, "none", false, false, empty, false, "Nic nie zaznaczono", empty } },
        { "scanning", { kChecking, true, false, false, false, false, false,
            false, false, "none", false, false, empty, false, "Nic nie zaznaczono", empty } },
        { "results", { kResults, false, true, true, false, false, false,
            false, true, "Zaznacz bezpieczne", true, false, "Opróżnij Kosz…", true,
            "Nic nie zaznaczono", empty } },
        { "selection", { kResults, false, true, true, false, false, false,
            true, true, "Odznacz wszystko", true, true, "Opróżnij Kosz…", true,
            "Zaznaczono 1,5 GB", empty } },
        { "confirming-clean", { kResults, false, true, true, false, false, false,
            true, true, "Odznacz wszystko", true, true, "Opróżnij Kosz…", true,
            "Zaznaczono 1,5 GB", "JunkConfirmDialog" } },
        { "cleaning", { kResults, false, true, true, false, true, false,
            false, false, "Odznacz wszystko", false, false, "Opróżnij Kosz…", false,
            "Zaznaczono 1,5 GB", empty } },
        { "cleaned", { kChecking, true, true, true, false, false, false,
            false, false, "Odznacz wszystko", false, false, "Opróżnij Kosz…", true,
            "Zaznaczono 1,5 GB", empty } },
    };
    // clang-format on
    ASSERT_EQ(seen.size(), qsizetype(std::size(expected)));
    // The recorded name is compared as well, so a step that is out of order shows up as such and
    // not just as a series of wrong fields.
    for (qsizetype i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i].second;
        const Seen& e = expected[i].expected;
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(seen[i].first, expected[i].name);
        EXPECT_EQ(s.subtitle, e.subtitle);
        EXPECT_EQ(s.scanningCard, e.scanningCard) << "scanning card";
        EXPECT_EQ(s.categoryCard, e.categoryCard) << "list card";
        EXPECT_EQ(s.trashCard, e.trashCard) << "empty-Trash card";
        EXPECT_EQ(s.nothingFound, e.nothingFound) << "nothing-found notice";
        EXPECT_EQ(s.cleaningBox, e.cleaningBox) << "cleaning box";
        EXPECT_EQ(s.banner, e.banner) << "access banner";
        EXPECT_EQ(s.fileList, e.fileList) << "Pokaż listę plików";
        EXPECT_EQ(s.rescan, e.rescan) << "Skanuj ponownie";
        EXPECT_EQ(s.selectionButton, e.selectionButton);
        EXPECT_EQ(s.selectionEnabled, e.selectionEnabled) << "selection button enabled";
        EXPECT_EQ(s.moveToTrash, e.moveToTrash) << "Przenieś do Kosza";
        EXPECT_EQ(s.trashButton, e.trashButton);
        EXPECT_EQ(s.trashButtonEnabled, e.trashButtonEnabled) << "Trash row button";
        EXPECT_EQ(s.headline, e.headline);
        EXPECT_EQ(s.sheet, e.sheet);
    }

    // The toast's own button undoes the clean.
    ASSERT_TRUE(toastHost->card());
    ASSERT_TRUE(toastHost->card()->actionButton());
    EXPECT_EQ(toastHost->card()->actionButton()->text(), "Cofnij");
    // The undo does not finish within the click, so the journal is only examined once undosEnded()
    // has reported the end.
    click(toastHost->card()->actionButton());
    ASSERT_TRUE(undosEnded(journal));
    EXPECT_TRUE(journal.entries().front().undone);
    // The estimate follows the undo's end as an event of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !estimates.empty(); }, 10'000)) << "undo re-estimates";
    EXPECT_EQ(estimates.size(), 1u);
}

TEST_F(JunkScreenViewTest, RowsShowTheirCountsBadgesAndOpenTheirFilesOnlyWhenTheyHaveSome)
{
    // Set before the screen is shown and estimated, so that the banner and the badge are checked
    // as they appear without access.
    gate->state = FakePrivacyGate::State::denied;
    SafeTrashEstimate estimate = typical();
    // The first entry is "caches". It alone needs full access, so the badge has to appear on its
    // row and on no other.
    estimate.targetEstimates[0].requiresFullDiskAccess = true;
    estimate.unreadablePaths = { "/Library/Logs/a", "/Library/Logs/b" };
    show();
    finishEstimate(estimate);
    screenshot(QStringLiteral("access-limited"));

    EXPECT_TRUE(visible("access-banner-slot"));
    EXPECT_EQ(screen->findChild<FDABanner*>()->message(),
        "Kliknij „Odblokuj pełny dostęp”, w oknie, które się otworzy, przełącz Zorbelin i wróć "
        "tutaj. Wtedy policzymy też ukryte pliki tymczasowe.");
    EXPECT_TRUE(visible("partial-note"));
    EXPECT_EQ(textOf("unreadable-line"),
        "Nie udało się odczytać 2 miejsc - włącz pełny dostęp do dysku.");

    OV3Row* caches = rowWithId("caches");
    OV3Row* xcode = rowWithId("xcode");
    ASSERT_TRUE(caches && xcode);
    EXPECT_TRUE(caches->findChild<QWidget*>(QStringLiteral("awaits-access")));
    EXPECT_FALSE(xcode->findChild<QWidget*>(QStringLiteral("awaits-access")));
    EXPECT_TRUE(caches->findChild<QWidget*>(QStringLiteral("chevron")));
    EXPECT_FALSE(xcode->findChild<QWidget*>(QStringLiteral("chevron"))) << "0 files";
    // Four safe targets make three rows, because the two log targets share a group.
    EXPECT_EQ(rows(QStringLiteral("category-row")).size(), 3);
    EXPECT_EQ(rowWithId("trash")->titleText()->text(), "Kosz");

    // A row of no files opens nothing; its box still selects it.
    click(xcode, { 200, xcode->height() / 2 });
    // The click at x = 200 landed on the body of the row, away from its box, the same place that
    // opens the list for "caches" below.
    EXPECT_EQ(screen->sheets()->currentSheet(), nullptr);
    check("xcode");
    EXPECT_TRUE(shown().selectedTargetIDs().contains("xcode"));
    EXPECT_EQ(screen->sheets()->currentSheet(), nullptr) << "the box takes its own click";

    click(caches, { 200, caches->height() / 2 });
    auto* sheet = qobject_cast<FullFileListSheet*>(screen->sheets()->currentSheet());
    ASSERT_TRUE(sheet);
    screenshot(QStringLiteral("file-list"));
    // Dismissing the sheet must also clear the row kept in the state, or the state would still
    // hold an open list that is no longer on the screen.
    screen->sheets()->dismissCurrent();
    settle();
    EXPECT_FALSE(shown().detailRow());

    // Granting access drops the banner and the badge at the next estimate, keeping the choice.
    gate->state = FakePrivacyGate::State::granted;
    // Unlike a rescan, the estimate started here keeps the selection, so "xcode" must still be
    // chosen at the end. The badge goes because the new estimate no longer marks "caches" as
    // needing access.
    shown().fullDiskAccessChanged(true);
    finishEstimate(typical());
    EXPECT_FALSE(visible("access-banner-slot"));
    EXPECT_FALSE(rowWithId("caches")->findChild<QWidget*>(QStringLiteral("awaits-access")));
    EXPECT_TRUE(shown().selectedTargetIDs().contains("xcode"));
}

// Emptying a Trash is its own decision: while it runs every Trash button is off and says so,
// and "Przenieś do Kosza" keeps only its own rules, its clean leaving the Trash alone.
// The trash button stands in a box only as tall as itself: its focus ring lies round it whole,
// above and below as well.
TEST_F(JunkScreenViewTest, TheFocusedTrashButtonDrawsItsRingWhole)
{
    show();
    finishEstimate(typical());
    ASSERT_FALSE(trashButtons().isEmpty());
    QAbstractButton* empty = trashButtons()[0];
    OV3Row* row = rows(QStringLiteral("trash-row")).value(0);
    ASSERT_TRUE(row && row->isAncestorOf(empty));
    // The area to compare is the button in the row's coordinates, widened by 6 pixels on each side
    // to take in the space where the ring is drawn.
    const QRect around = QRect(empty->mapTo(row, QPoint()), empty->size()).adjusted(-6, -6, 6, 6);
    // Taken before the button has the focus. The ring is then whatever differs between this
    // picture and the next.
    const QImage still = row->grab(around).toImage();
    empty->setFocus(Qt::TabFocusReason);
    settle();
    const QImage focused = row->grab(around).toImage();
    ASSERT_EQ(still.size(), focused.size());
    const int ratio = int(still.devicePixelRatio());
    // Counts the pixels that differ between the two pictures in the given lines of the image.
    const auto changedInRows = [&](std::initializer_list<int> ys) {
        int changed = 0;
        for (int x = 0; x < still.width(); ++x)
            for (const int y : ys)
                changed += still.pixel(x, y) != focused.pixel(x, y);
        return changed;
    };
    const int bottom = still.height() - 1;
    EXPECT_GT(changedInRows({ 2 * ratio, 3 * ratio }), still.width() / 2) << "above";
    EXPECT_GT(changedInRows({ bottom - 3 * ratio, bottom - 2 * ratio }), still.width() / 2)
        << "below";
}

// A row's file list opened only on a click: Tab reached its box alone, where a Return pressed
// the screen's clean button instead. The row itself takes the focus, rings it, and opens its
// list on Return or Space; a row of no files is no stop.
TEST_F(JunkScreenViewTest, ARowWithFilesOpensItsListFromTheKeyboard)
{
    show();
    finishEstimate(typical());
    OV3Row* caches = rowWithId("caches");
    OV3Row* xcode = rowWithId("xcode");
    ASSERT_TRUE(caches && xcode);
    EXPECT_EQ(xcode->focusPolicy(), Qt::NoFocus) << "0 files";
    // Each key gets its own round: the row takes the focus again, the list opens and is dismissed,
    // so the second key starts from the same screen as the first.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Space }) {
        caches->setFocus(Qt::TabFocusReason);
        // Without the focus, the key press would say nothing about how the row behaves for a
        // keyboard user.
        ASSERT_TRUE(caches->hasFocus());
        QTest::keyClick(caches, key);
        settle();
        EXPECT_TRUE(qobject_cast<FullFileListSheet*>(screen->sheets()->currentSheet())) << key;
        EXPECT_EQ(dialog(), nullptr) << key;
        screen->sheets()->dismissCurrent();
        settle();
    }
}

// The rows are made after the footer below them; Tab still reads the rows, then the footer.
TEST_F(JunkScreenViewTest, TabReadsTheRowsBeforeTheFooterBelowThem)
{
    show();
    finishEstimate(typical());
    QList<QWidget*> rowControls;
    // Each row itself where it opens its files, then its box.
    for (OV3Row* row : rows(QStringLiteral("category-row"))) {
        // Skips the body of a row without files, which is no stop for Tab. For "xcode" only the
        // box is expected.
        if (row->focusPolicy() & Qt::TabFocus)
            rowControls << row;
        rowControls << row->findChild<OV3Check*>(QStringLiteral("row-check"));
    }
    // A disabled button cannot take the focus, so only enabled Trash buttons belong in the
    // expected order.
    for (QAbstractButton* trash : trashButtons())
        if (trash->isEnabled())
            rowControls << trash;
    // With an empty or very short list the walk below would pass without checking anything.
    ASSERT_GT(rowControls.size(), 2);
    // From the first row to the last, then on into the footer.
    rowControls.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < rowControls.size(); ++i) {
        // The key goes to whatever has the focus now, not to the expected control, so an extra or
        // missing stop shows up at its index.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), rowControls[i]) << i;
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    // Nothing has been selected in this test, so "select-safe" is the selection button on show and
    // the first stop of the footer.
    EXPECT_EQ(window->focusWidget(), named(QStringLiteral("select-safe")));
}

TEST_F(JunkScreenViewTest, EmptyingATrashDisablesTheTrashButtonsButNeverCleansTheTrash)
{
    // The second Trash has 100 bytes but no files. Its button must be off even while nothing runs,
    // since the number of files decides.
    SafeTrashEstimate estimate = typical();
    estimate.targetEstimates.append(target({ "usb", Cat::system, 100, 0, {}, true, false, false,
        QStringLiteral("Kosz na dysku USB") }));
    show();
    finishEstimate(estimate);
    ASSERT_EQ(trashButtons().size(), 2);
    EXPECT_EQ(trashButtons()[1]->text(), "Opróżnij…");
    EXPECT_FALSE(trashButtons()[1]->isEnabled()) << "a Trash of 0 files";

    click(trashButtons()[0]);
    ASSERT_TRUE(dialog());
    screenshot(QStringLiteral("confirming-empty-trash"));
    EXPECT_EQ(dialog()->title(), "Opróżnić Kosz (250 MB)?");
    EXPECT_EQ(dialog()->message(), "Pliki znikną natychmiast. Tej operacji nie można cofnąć.");
    clickDialog(QStringLiteral("cancel"));
    // Cancelling has to clear the pending Trash in the state as well as close the dialog, and no
    // clean may reach the engine.
    EXPECT_FALSE(shown().trashToEmpty());
    EXPECT_TRUE(cleans.empty()) << "\"Zostaw pliki\" does nothing";

    // Gives "move-to-trash" something to act on while the Trash is being emptied. It also shows
    // below that the emptying takes only its own target and ignores the selection.
    check("caches");
    click(trashButtons()[0]);
    clickDialog(QStringLiteral("confirm"));
    ASSERT_EQ(cleans.size(), 1u);
    EXPECT_EQ(cleans.front()->targets, QSet<QString>({ "trash" }));
    screenshot(QStringLiteral("emptying-trash"));
    // Both buttons change, although only the home Trash is being emptied, so a second emptying
    // cannot be started from the other row.
    for (QAbstractButton* b : trashButtons()) {
        EXPECT_EQ(b->text(), "Opróżniam…");
        EXPECT_FALSE(b->isEnabled());
    }
    EXPECT_TRUE(enabled("rescan")) << "the other controls keep their rules";

    ASSERT_TRUE(enabled("move-to-trash"));
    // The emptying has not been answered yet, so two cleans are now open at once. The newer one is
    // the last in the list and holds the selected target alone.
    clickNamed("move-to-trash");
    clickDialog(QStringLiteral("confirm"));
    ASSERT_EQ(cleans.size(), 2u);
    EXPECT_EQ(cleans.back()->targets, QSet<QString>({ "caches" }))
        << "the clean never reaches a Trash folder";
    EXPECT_FALSE(cleans.back()->targets.contains("trash"));

    // This answers the emptying, which started first, as the toast about permanent deletion
    // confirms. The clean of "caches" is still open, so it has written no journal entry either.
    finishClean({ 3, 0, 0, 3 });
    EXPECT_EQ(shownToasts().at(0).title, "Usunięto 3 pliki na stałe.");
    EXPECT_TRUE(journal.entries().isEmpty()) << "emptying writes no entry";
}

TEST_F(JunkScreenViewTest, NothingFoundReplacesBothCardsEvenWithATrash)
{
    show();
    // The home Trash is the only target. Its card would have a row to show, but the notice takes
    // the place of both cards.
    finishEstimate(withHomeTrashPath(estimateOf({ homeTrashTarget() })));
    screenshot(QStringLiteral("nothing-found"));
    ASSERT_TRUE(visible("nothing-found"));
    // The pointer can be used without a check of its own, because the visibility assertion above
    // has already stopped the test if the notice is missing.
    const auto* notice = named<OV3InfoBox>(QStringLiteral("nothing-found"));
    EXPECT_EQ(notice->titleText()->text(), "Brak kategorii do pokazania");
    EXPECT_EQ(notice->messageText()->text(), "Nie znaleźliśmy tu nic do posprzątania.");
    EXPECT_FALSE(visible("category-card"));
    EXPECT_FALSE(visible("empty-trash-card"));
    EXPECT_EQ(
        textOf("hero-subtitle"), "Nic do sprzątania. Twój Mac jest czysty - wróć za kilka dni.");

    // The last result still holds nothing, but the notice would be a claim about a search that has
    // not finished, so it must go at once.
    clickNamed("rescan");
    EXPECT_FALSE(visible("nothing-found")) << "hidden while an estimate runs";
}

// Ties the label of the button to the text that quotes it in the release notes. Whoever renames
// the button has to change the quotation too, or this fails.
TEST_F(JunkScreenViewTest, TheReleaseNotesCallTheFileListButtonWhatItReads)
{
    show();
    auto* button = named<OV3Button>(QStringLiteral("show-file-list"));
    ASSERT_NE(button, nullptr);
    const std::optional<WhatsNewRelease> release
        = WhatsNewContent::release(QStringLiteral("2.1.9"));
    ASSERT_TRUE(release.has_value());
    // Finds the first item that mentions a list in its detail text. The quotation is then read
    // from that item, so an earlier item containing the same word would be examined instead.
    const auto note = std::find_if(release->items.cbegin(), release->items.cend(),
        [](const WhatsNewItem& item) { return item.detail.contains(QStringLiteral("listę")); });
    ASSERT_NE(note, release->items.cend());
    // The label is the text between the first opening quotation mark and the closing one after it.
    // With the marks at positions 4 and 10, mid(5, 5) returns the five characters between them.
    const qsizetype open = note->detail.indexOf(u'„');
    const qsizetype close = note->detail.indexOf(u'”', open);
    ASSERT_GE(open, 0);
    ASSERT_GT(close, open);
    EXPECT_EQ(note->detail.mid(open + 1, close - open - 1), button->text());
}
