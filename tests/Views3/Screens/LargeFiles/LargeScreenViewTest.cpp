/*
 * Drives the real large-files screen through its widgets: files are made on the fake home, the
 * window is built and shown, the scan runs, and the tests click and read widgets by name. Showing
 * the window is what sets off the first scan, so files, access state and hold points have to be in
 * place before show(). Scans and removals end on their own time, so each test waits for them and
 * then lets the event loop settle before it looks. The privacy gate, the workspace and the dialogs
 * are fakes, which keeps the real desktop out of the tests.
 */
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/ScanState.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/LargeFiles/LargeFileRow3.h"
#include "Views3/Screens/LargeFiles/LargeScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeWorkspace.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"
#include "support/TabStops.h"

#include "LargeScreenFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace
{

// The large-files screen as the user sees it, in a window with the toast host, over the
// fixture's real stores on the fake home. Widgets are found by the names the screen gives
// them; every situation is saved as a picture.
class LargeScreenViewTest : public LargeScreenFixture, protected NamedWidgets
{
protected:
    // Access is granted by default; a test that wants it refused changes the state before building
    // the screen.
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    // Puts the fake in place of the platform's gate for as long as this member lives. It is
    // declared after the gate it uses, so it is destroyed first. The workspace pair below follows
    // the same order.
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    // The screen gets a plain pointer to this, so it must outlive the window. TearDown() destroys
    // the window while the fixture's members still exist.
    ScanState disk;
    std::unique_ptr<QWidget> window;
    // Not owned here: the window's layout makes the screen a child of the window, which deletes
    // it. The pointer is stale once the window is reset.
    LargeScreen3* screen = nullptr;
    std::unique_ptr<OV3ToastHost> toastHost;

    void SetUp() override
    {
        // The base set-up runs before fixedNow is moved, so the value below is the one that stands
        // when build() collects the services. Files made during a test are then three days old,
        // which is under the seven days of a fresh file.
        LargeScreenFixture::SetUp();
        // The files are made now and looked at three days later.
        fixedNow = QDateTime::currentDateTime().addDays(3);
    }
    void TearDown() override
    {
        // The host was built on the window, so it goes first. The window follows and takes the
        // screen with it, before the base fixture clears away what the screen was using.
        toastHost.reset();
        window.reset();
        LargeScreenFixture::TearDown();
    }

    // Builds the window without showing it, which leaves a test room to look at the intro or
    // change the size before a scan begins.
    void build()
    {
        window = std::make_unique<QWidget>();
        window->resize(1100, 820);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        LargeScreenState::Services s = services();
        // The fixture's services are completed with this class's own disk figures, so a test can
        // set them at will.
        s.disk = &disk;
        screen = new LargeScreen3(std::move(s), nullptr, nullptr);
        layout->addWidget(screen);
        toastHost = std::make_unique<OV3ToastHost>(toasts, window.get());
    }
    void show()
    {
        window->show();
        settle();
    }
    // Handling one event often posts others, such as a layout request after a text change, so one
    // pass may not be enough. This does not wait for work on other threads; scans and removals
    // need their own wait first.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // Saves a picture of the whole window, toasts included, under the name with "large-" in front.
    // It settles first, so pending changes are drawn, and a picture that cannot be made fails the
    // test.
    void snap(const QString& name)
    {
        settle();
        // A window not shown yet lays itself out only when asked.
        if (!window->isVisible())
            for (QLayout* layout : window->findChildren<QLayout*>())
                layout->activate();
        EXPECT_TRUE(Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("large-") + name));
    }
    // Gives the screen's own state object, so a change made through it reaches the widgets the way
    // a user's action would.
    LargeScreenState& shown() { return screen->state(); }

    // Lookups by name start at the screen, not at the window around it. The toast host belongs to
    // the window, so the tests check toasts through the toast store instead.
    const QWidget* lookupRoot() const override { return screen; }
    QString textOf(const QString& name) const
    {
        const auto* block = named<OV3TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }
    // Keeps the rows that are not hidden within the screen. isVisibleTo() judges this relative to
    // the screen, so a window not shown yet does not make every row count as hidden.
    QList<LargeFileRow3*> rows() const
    {
        QList<LargeFileRow3*> shownRows;
        for (LargeFileRow3* row : screen->findChildren<LargeFileRow3*>())
            if (row->isVisibleTo(screen))
                shownRows << row;
        return shownRows;
    }
    // Three files of falling size, so the row order is known: film, setup, old. The sizes on disk
    // stand for ones 1024 times larger: setup.dmg takes 1 MiB and the footer is expected to say 1
    // GiB. On that scale 600 KiB means 600 MiB, still over the 500 MB limit.
    void seed()
    {
        mac.fileOfSize(QStringLiteral("Movies/film.mov"), 2 * MiB);
        mac.fileOfSize(QStringLiteral("Downloads/setup.dmg"), MiB);
        mac.fileOfSize(QStringLiteral("Documents/old.zip"), 600 * 1024);
    }
    // Waits for the scan, then for the widgets to catch up. An ASSERT in a helper leaves the
    // helper and not the test, so after a failed wait the caller carries on with its own checks.
    void scanToEnd()
    {
        ASSERT_TRUE(scanEnds());
        settle();
    }
};

} // namespace

// The window is built but not shown, so no scan starts and the intro stays. Until disk figures
// arrive, a waiting text stands in the place of the bar.
TEST_F(LargeScreenViewTest, TheIntroShowsTheStartUpDiskUntilTheFirstScanStarts)
{
    build();
    EXPECT_TRUE(visible(QStringLiteral("intro")));
    EXPECT_FALSE(visible(QStringLiteral("footer")));
    EXPECT_TRUE(visible(QStringLiteral("disk-waiting")));
    EXPECT_FALSE(visible(QStringLiteral("disk-bar")));
    snap(QStringLiteral("intro-no-disk"));
    // The figures are total, used and free, with 320 + 180 = 500 GiB. They come after the screen
    // was built, so this also checks that the screen follows later changes.
    disk.setDiskFigures(500 * GiB, 320 * GiB, 180 * GiB);
    settle();
    EXPECT_FALSE(visible(QStringLiteral("disk-waiting")));
    EXPECT_TRUE(visible(QStringLiteral("disk-bar")));
    EXPECT_EQ(textOf(QStringLiteral("disk-used")),
        QStringLiteral("zajęte: ") + OV3::Format::fileSize(320 * GiB));
    EXPECT_EQ(textOf(QStringLiteral("disk-free")),
        OV3::Format::fileSize(180 * GiB) + QStringLiteral(" wolne z ")
            + OV3::Format::fileSize(500 * GiB));
    snap(QStringLiteral("intro"));
    // The line wraps within its width instead of being cut.
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("intro-line"))->lines().size(), 2);
    // A limit on the width is what makes the two lines above a matter of wrapping: in a window
    // 1100 wide the text would otherwise have room to spread.
    EXPECT_LE(named(QStringLiteral("intro-line"))->width(), 460);
}

TEST_F(LargeScreenViewTest, AScanShowsItsCardAndStopThenTheListWithOneRowPerFile)
{
    seed();
    build();
    // Holds the scan at its first report. Without this such a short scan could be over before the
    // scanning card was looked at. It must be set before show(), which starts the scan.
    holdAtReport = 1;
    show();
    ASSERT_TRUE(heldAtItsReport());
    settle();
    EXPECT_FALSE(visible(QStringLiteral("intro")));
    EXPECT_TRUE(visible(QStringLiteral("scanning-card")));
    EXPECT_TRUE(visible(QStringLiteral("stop")));
    EXPECT_FALSE(visible(QStringLiteral("rescan")));
    // The filter chips are there while the scan runs, but removal is off because nothing is
    // ticked.
    EXPECT_TRUE(visible(QStringLiteral("chips")));
    EXPECT_FALSE(enabled(QStringLiteral("remove")));
    EXPECT_EQ(
        textOf(QStringLiteral("head-subtitle")), QStringLiteral("Szukam plików ponad 500 MB…"));
    snap(QStringLiteral("scanning"));
    // The held scan has to be let go before the wait for its end, or that wait could not succeed.
    releaseHeld();
    scanToEnd();

    EXPECT_FALSE(visible(QStringLiteral("scanning-card")));
    EXPECT_TRUE(visible(QStringLiteral("rescan")));
    EXPECT_TRUE(visible(QStringLiteral("other-folder")));
    EXPECT_FALSE(visible(QStringLiteral("whole-home")));
    EXPECT_TRUE(visible(QStringLiteral("list-region")));
    EXPECT_EQ(textOf(QStringLiteral("list-count")), QStringLiteral("3 pliki na liście"));
    const QList<LargeFileRow3*> listed = rows();
    ASSERT_EQ(listed.size(), 3);
    // A divider separates a row from the next one, so the first row has it and the last does not.
    EXPECT_TRUE(listed[0]->showsDivider());
    EXPECT_FALSE(listed[2]->showsDivider());
    EXPECT_EQ(listed[0]->file()->url().section(u'/', -1), QStringLiteral("film.mov"));
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")), QStringLiteral("Nic nie zaznaczono"));
    EXPECT_FALSE(enabled(QStringLiteral("remove")));
    snap(QStringLiteral("list"));

    // A row's tick box reaches the footer at once.
    auto* check = listed[1]->findChild<OV3Check*>(QStringLiteral("file-check"));
    ASSERT_TRUE(check);
    // The second row is setup.dmg, which counts as 1 GiB, so the footer reads one file of that
    // size.
    check->click();
    settle();
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")),
        QStringLiteral("Zaznaczono ") + OV3::Format::fileSize(GiB) + QStringLiteral(" · 1 plik"));
    EXPECT_TRUE(enabled(QStringLiteral("remove")));
    EXPECT_TRUE(visible(QStringLiteral("select-all")));
    // One of three files is ticked, so the button still offers to select all. After the click it
    // gives way to its opposite, and the two are not visible together.
    named<QAbstractButton>(QStringLiteral("select-all"))->click();
    settle();
    EXPECT_TRUE(visible(QStringLiteral("unselect-all")));
    EXPECT_FALSE(visible(QStringLiteral("select-all")));
    snap(QStringLiteral("selected"));
}

TEST_F(LargeScreenViewTest, AFilterThatHidesEveryFileShowsItsNoticeAndKeepsTheChips)
{
    seed();
    build();
    show();
    scanToEnd();
    // The files are three days old by fixedNow, so none is past six months and the filter hides
    // them all. The chips must stay, as they are the way back to the list.
    shown().setFilter(LargeFileFilter::stale);
    settle();
    EXPECT_TRUE(visible(QStringLiteral("filter-notice")));
    EXPECT_FALSE(visible(QStringLiteral("list-region")));
    EXPECT_TRUE(visible(QStringLiteral("chips")));
    EXPECT_TRUE(rows().isEmpty());
    snap(QStringLiteral("filter-notice"));
}

// Compares each chip with the row that holds it at three widths. A chip pushed past the edge would
// be cut off and leave its filter out of reach.
TEST_F(LargeScreenViewTest, EveryChipStaysInSightInANarrowWindow)
{
    seed();
    build();
    show();
    scanToEnd();
    // The content of the smallest window, 1024 pt less the sidebar, and narrower still.
    for (const int width : { 1100, 780, 560 }) {
        window->resize(width, 820);
        settle();
        const QWidget* row = named(QStringLiteral("chips"));
        ASSERT_TRUE(row);
        // Chips and row are both mapped to the screen's coordinates, as their own positions are
        // relative to different parents.
        const QRect inSight(row->mapTo(screen, QPoint()), row->size());
        const auto chips = screen->findChildren<QWidget*>(QStringLiteral("chip"));
        // One chip for each of the seven filters. Without this check the loop below would pass on
        // an empty list.
        ASSERT_EQ(chips.size(), 7);
        for (const QWidget* chip : chips) {
            const QRect at(chip->mapTo(screen, QPoint()), chip->size());
            // contains() asks for the whole rectangle, so a chip cut by a single pixel fails too.
            EXPECT_TRUE(inSight.contains(at))
                << width << " pt: a chip at " << at.x() << ".." << at.right() << " outside "
                << inSight.x() << ".." << inSight.right();
        }
        snap(QStringLiteral("chips-%1").arg(width));
    }
}

// No files are seeded, so the first scan reads everything and finds nothing. The second, of a
// folder that does not exist, must change the same card's title to say that the check was
// incomplete.
TEST_F(LargeScreenViewTest, AnEmptyResultNamesWhetherEverythingCouldBeRead)
{
    build();
    show();
    scanToEnd();
    ASSERT_TRUE(visible(QStringLiteral("empty-card")));
    auto* card = named<OV3InfoBox>(QStringLiteral("empty-card"));
    EXPECT_EQ(card->titleText()->text(), QStringLiteral("Brak dużych plików"));
    EXPECT_FALSE(visible(QStringLiteral("partial-notice")));
    snap(QStringLiteral("empty"));

    // A chosen folder that cannot be opened leaves the result incomplete.
    dialogs->openAnswer = QStringList({ mac.home() + QStringLiteral("/Gone") });
    shown().folderAction();
    // An idle scanner alone proves little, since it is also idle before the second scan starts.
    // Two walks, the home and then the chosen folder, show that the second one took place.
    ASSERT_TRUE(waitUntil([this] { return !scan->scanning() && walked.size() == 2; }));
    settle();
    EXPECT_TRUE(visible(QStringLiteral("whole-home")));
    // The card found earlier is read again: the text changes in place and no new card is made.
    EXPECT_EQ(
        card->titleText()->text(), QStringLiteral("Nie udało się sprawdzić wszystkich plików"));
    snap(QStringLiteral("empty-incomplete"));
}

TEST_F(LargeScreenViewTest, WithoutDiskAccessTheHintShows)
{
    // Set before the screen is built, so access is refused from its first look. The scan still
    // runs to its end, and the hint is shown along with it.
    gate->state = FakePrivacyGate::State::denied;
    seed();
    build();
    show();
    scanToEnd();
    EXPECT_TRUE(visible(QStringLiteral("access-banner")));
    snap(QStringLiteral("access-hint"));
}

TEST_F(LargeScreenViewTest, TheConfirmationMovesTheTickedFilesAndTheToastOffersUndo)
{
    seed();
    build();
    show();
    scanToEnd();
    named<QAbstractButton>(QStringLiteral("select-all"))->click();
    settle();
    named<QAbstractButton>(QStringLiteral("remove"))->click();
    settle();
    // The cast gives null both when no sheet is open and when it is another kind of sheet, so the
    // ASSERT covers the two.
    auto* dialog = qobject_cast<JunkConfirmDialog*>(screen->sheets()->currentSheet());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), shown().confirmCopy().title);
    EXPECT_TRUE(dialog->title().startsWith(QStringLiteral("Przenieść 3 pliki (")));
    EXPECT_EQ(dialog->message(), QStringLiteral("Pliki trafią do Kosza - można je przywrócić."));
    snap(QStringLiteral("confirm"));
    dialog->confirm();
    // The question is closed as soon as it is confirmed, before the removal has finished. The wait
    // comes after.
    EXPECT_FALSE(shown().confirmDelete());
    ASSERT_TRUE(removalEnds());
    settle();
    // All three files were ticked and moved, so the store is empty. The screen shows the empty
    // card and does not go back to the intro.
    EXPECT_TRUE(visible(QStringLiteral("empty-card")));
    ASSERT_TRUE(toasts.current());
    // Just the start is compared, as the amount freed follows it.
    EXPECT_TRUE(toasts.current()->title.startsWith(QStringLiteral("Gotowe. Zwolniono ")));
    snap(QStringLiteral("removed"));
}

TEST_F(LargeScreenViewTest, ARowShowsItsFileAndItsMenuRevealsOrCopiesThePath)
{
    const QString film = mac.fileOfSize(QStringLiteral("Movies/Film.MOV"), 2 * MiB);
    build();
    show();
    scanToEnd();
    const QList<LargeFileRow3*> listed = rows();
    ASSERT_EQ(listed.size(), 1);
    LargeFileRow3* row = listed[0];
    EXPECT_FALSE(row->showsDivider());
    EXPECT_EQ(
        row->findChild<OV3Badge*>(QStringLiteral("file-age"))->text(), QStringLiteral("świeży"));
    // The menu is made but not opened, because an open menu would wait for the user. Its actions
    // are triggered directly and do the same work.
    QMenu* menu = row->makeMenu(window.get());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Pokaż w Finderze"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Kopiuj położenie pliku"));
    actions[0]->trigger();
    EXPECT_EQ(workspace->revealed, QStringList({ film }));
    // A known text goes on the clipboard first, so the path found there afterwards must come from
    // the action.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    actions[1]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), film);
    // Neither changes the selection or the list.
    EXPECT_TRUE(shown().selectedIDs().isEmpty());
    EXPECT_EQ(rows().size(), 1);
    // The menu was made for the window and would stay until the window goes, so it is deleted here
    // once its actions are done.
    delete menu;
    snap(QStringLiteral("one-row"));
}

// A name too long for its row is shortened in the middle, so both the start and the extension stay
// readable. Cutting the end would hide what kind of file it is.
TEST_F(LargeScreenViewTest, ALongNameKeepsItsStartAndItsExtensionOnOneLine)
{
    const QString name = QStringLiteral("Nagranie z wakacji nad morzem w Łebie, część pierwsza, "
                                        "wersja ostateczna bez cięć i napisów.mov");
    mac.fileOfSize(QStringLiteral("Movies/") + name, MiB);
    build();
    // Narrowed before the window is shown, so the row is laid out at this width from the start and
    // the name cannot fit.
    window->resize(760, 600);
    show();
    scanToEnd();
    const QList<LargeFileRow3*> listed = rows();
    ASSERT_EQ(listed.size(), 1);
    QString drawn = listed[0]->nameAsDrawn();
    // U+2068 and U+2069 are invisible Unicode marks that isolate the direction of a text. They are
    // taken out because they would stand before the first letter and after the extension and break
    // the comparisons below.
    drawn.remove(QChar(0x2068)).remove(QChar(0x2069));
    EXPECT_TRUE(drawn.contains(u'…')) << drawn.toStdString();
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("Nagranie"))) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(QStringLiteral("napisów.mov"))) << drawn.toStdString();
    snap(QStringLiteral("long-name"));
}

// The rows are made after the footer below them: Tab went from the selection bar to
// "Przenieś do Kosza" and only then back up to the rows.
TEST_F(LargeScreenViewTest, TabReadsTheRowsBeforeTheFooterBelowThem)
{
    seed();
    build();
    show();
    scanToEnd();
    // Everything is ticked so that the remove button is enabled: a disabled widget is no Tab stop,
    // and the walk below could not end at it.
    named<QAbstractButton>(QStringLiteral("select-all"))->click();
    settle();
    QWidget* remove = named(QStringLiteral("remove"));
    ASSERT_TRUE(enabled(QStringLiteral("remove")));
    const QList<QWidget*> checks = screen->findChildren<QWidget*>(QStringLiteral("file-check"));
    ASSERT_EQ(checks.size(), 3);
    // Follows the Tab order from the selection bar to the remove button and collects the stops in
    // between, the button included.
    const QList<QWidget*> beforeRemove
        = tabStopsUntil(named(QStringLiteral("unselect-all")), remove);
    ASSERT_FALSE(beforeRemove.isEmpty());
    // The last stop being the button shows that the walk arrived there and did not give up
    // earlier.
    EXPECT_EQ(beforeRemove.last(), remove);
    for (QWidget* check : checks)
        EXPECT_TRUE(beforeRemove.contains(check)) << check->accessibleName().toStdString();
}
