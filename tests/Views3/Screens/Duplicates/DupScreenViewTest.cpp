/*
 * Drives the duplicates screen through its introduction, scan, results, removal and empty states,
 * checking what the widgets show and what the state behind them holds. Tests build a window over
 * the fixture's services, and since showing that window starts a scan, whatever the first scan
 * must meet is set up before show(). The introduction is tested with the window left unshown for
 * the same reason. Actions go through the screen's state, its dialog or a button's click, after
 * which settle() lets pending events run and the widgets are looked up by name.
 */
#include "DesignSystem3/Overlays/OV3ToastHost.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Services/Duplicates/DupScanScope.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Duplicates/DupScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/FakePrivacyGate.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"
#include "support/TabStops.h"

#include "DupScreenFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// The duplicates screen as the user sees it, in a window with the toast host, over the
// fixture's real stores on the fake home. Widgets are found by the names the screen gives
// them; every situation is saved as a picture.
class DupScreenViewTest : public DupScreenFixture, protected NamedWidgets
{
protected:
    // Kept as a member so that a test can change the answer later, between two scans. It must
    // stand above gateSeam, which is initialised from it.
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::unique_ptr<QWidget> window;
    DupScreen3* screen = nullptr;
    // Destroyed before the window it was built on; TearDown() keeps that order.
    std::unique_ptr<OV3ToastHost> toastHost;

    // Takes things down in reverse order of dependence: the toast host first, as it was built on
    // the window, then the window, which deletes the screen as its child, and last the fixture,
    // whose services the screen was using until then.
    void TearDown() override
    {
        toastHost.reset();
        window.reset();
        DupScreenFixture::TearDown();
    }

    // Makes the window without showing it, so a test can still check the introduction or arrange
    // files. The layout gives the screen to the window, hence the raw pointer: it is valid only as
    // long as the window is.
    void build()
    {
        window = std::make_unique<QWidget>();
        window->resize(1100, 820);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new DupScreen3(services(), nullptr, nullptr);
        layout->addWidget(screen);
        toastHost = std::make_unique<OV3ToastHost>(toasts, window.get());
    }
    void show()
    {
        window->show();
        settle();
    }
    // Handling one event can post further ones, such as a layout pass after a text change, so a
    // single round may leave the widgets half updated. Four rounds is a fixed bound, not a wait:
    // work that is still running elsewhere needs waitUntil() or the fixture's own waits.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // Settles first, so that the picture holds the outcome of the last action, and fails the test
    // when the picture can't be rendered.
    void snap(const QString& name)
    {
        settle();
        // On the window's own dark background, which the screen leaves to the main window.
        EXPECT_TRUE(Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("dup-") + name));
    }
    DupScreenState& shown() { return screen->state(); }

    // Name lookups start at the screen, which leaves out the toast host and whatever else belongs
    // to the window.
    const QWidget* lookupRoot() const override { return screen; }
    // For a screen not shown yet: a widget of that name that is laid out and not hidden by
    // the screen (what it takes away it hides at once and deletes later).
    bool laidOut(const QString& name) const
    {
        // Several widgets can share a name for a while, an old one waiting for deletion beside its
        // replacement, so one that is not hidden is enough.
        for (QWidget* w : screen->findChildren<QWidget*>(name)) {
            bool hidden = false;
            // A widget that was never shown also reports isHidden(), so that alone would rule out
            // everything in an unshown window. The explicit show/hide attribute singles out those
            // on which hide() was really called. The climb stops below the screen, because whether
            // the screen or the window is shown must not matter here.
            for (QWidget* up = w; up && up != screen; up = up->parentWidget())
                hidden = hidden
                    || (up->testAttribute(Qt::WA_WState_ExplicitShowHide) && up->isHidden());
            if (!hidden)
                return true;
        }
        return false;
    }
    // A missing block gives a text no label uses, so the comparison fails with a readable message
    // instead of dereferencing null.
    QString textOf(const QString& name) const
    {
        const auto* block = named<OV3TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }
    qsizetype rowCount() const
    {
        qsizetype n = 0;
        // Counts only the rows that would be seen if the screen were shown; rows that are hidden,
        // though still children of the screen, don't count.
        for (OV3Row* row : screen->findChildren<OV3Row*>(QStringLiteral("group-row")))
            n += row->isVisibleTo(screen) ? 1 : 0;
        return n;
    }
    // Makes two sets of equal files: three films of 3 MiB and two photos of 2 MiB. One file of
    // each set stays when its copies are removed, which gives the sizes expected below: 2 × 3 MiB
    // is 6291456 bytes, shown as 6,3 MB, and with one photo more it is 8388608 bytes, shown as 8,4
    // MB.
    void seed()
    {
        put(QStringLiteral("Movies/film.mov"), 1, 3 * MiB);
        put(QStringLiteral("Downloads/film.mov"), 1, 3 * MiB);
        put(QStringLiteral("Desktop/film.mov"), 1, 3 * MiB);
        put(QStringLiteral("Pictures/photo.jpg"), 2, 2 * MiB);
        put(QStringLiteral("Downloads/photo.jpg"), 2, 2 * MiB);
    }
    // ASSERT_TRUE returns from this helper alone, so after a scan that doesn't end the failure is
    // recorded, settle() is skipped and the calling test goes on to its next line.
    void scanToEnd()
    {
        ASSERT_TRUE(scanEnds());
        settle();
    }
};

} // namespace

TEST_F(DupScreenViewTest, TheIntroductionOffersTheScanAndTheFolderChoice)
{
    build();
    // Before it is shown, the screen stands on its introduction.
    EXPECT_TRUE(named(QStringLiteral("intro"))->isVisibleTo(screen));
    // The window stays unshown in this test, so these checks ask laidOut() rather than visible().
    EXPECT_TRUE(laidOut(QStringLiteral("places-line")));
    EXPECT_FALSE(laidOut(QStringLiteral("footer")));
    window->resize(1100, 820);
    snap(QStringLiteral("intro"));

    const QString disk = mac.folder(QStringLiteral("/Volumes/Zapas/Zdjęcia"));
    // The fake dialog keeps this answer, so the second addFolder() below picks the same folder
    // again.
    dialogs->openAnswer = QStringList { disk };
    shown().addFolder();
    settle();
    // The card with the chosen folders takes the place of the line about the usual places; the two
    // are not shown together.
    EXPECT_TRUE(laidOut(QStringLiteral("folder-card")));
    EXPECT_FALSE(laidOut(QStringLiteral("places-line")));
    // The card's own add button: the plus symbol beside its text, not a plus sign in it.
    const auto* cardAdd = named<QToolButton>(QStringLiteral("card-add-folder"));
    ASSERT_TRUE(cardAdd);
    EXPECT_EQ(cardAdd->text(), QStringLiteral("Dodaj inny folder…"));
    EXPECT_EQ(cardAdd->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_FALSE(cardAdd->icon().isNull());
    // The introduction's own button changes its wording with the scope: "another folder" in the
    // sense of one more once a folder is there, and the first wording again after the last one is
    // removed.
    EXPECT_EQ(named<QAbstractButton>(QStringLiteral("intro-add-folder"))->text(),
        QStringLiteral("Dodaj kolejny folder…"));
    // Adding it again leaves one row.
    shown().addFolder();
    EXPECT_EQ(shown().extraFolders(), QStringList { disk });
    // Leaves the home folder out of the scan. The extra folder alone is still something to scan,
    // so the start button stays on.
    shown().toggleScanHome();
    settle();
    EXPECT_TRUE(named(QStringLiteral("intro-start"))->isEnabled());
    snap(QStringLiteral("intro-folders"));

    // Now neither the home folder nor an extra one is in scope, and with nothing left to scan the
    // start button goes off.
    shown().removeFolder(disk);
    settle();
    EXPECT_FALSE(laidOut(QStringLiteral("folder-card")));
    EXPECT_TRUE(laidOut(QStringLiteral("places-line")));
    EXPECT_FALSE(named(QStringLiteral("intro-start"))->isEnabled());
    EXPECT_EQ(named<QAbstractButton>(QStringLiteral("intro-add-folder"))->text(),
        QStringLiteral("Chcę sprawdzić też inny folder…"));
}

// Stops the scan at two chosen points, so that states which would otherwise pass too quickly to
// observe can be checked and pictured.
TEST_F(DupScreenViewTest, ScanningShowsTheCardAndTheStopButtonThenTheResults)
{
    seed();
    // Held first on the walk, then on the second bucket's first file, with one group found.
    holdAtCheck = 1;
    build();
    // The hold has to be set by now, because showing the window starts the scan.
    show();
    ASSERT_TRUE(heldAtItsCheck());
    settle();
    EXPECT_TRUE(visible(QStringLiteral("scanning-card")));
    EXPECT_TRUE(visible(QStringLiteral("stop")));
    EXPECT_FALSE(visible(QStringLiteral("rescan")));
    EXPECT_FALSE(visible(QStringLiteral("footer")));
    EXPECT_FALSE(visible(QStringLiteral("controls")));
    snap(QStringLiteral("scanning-walk"));
    // Lets the scan run on to its next hold, which is why heldAtItsCheck() is waited for a second
    // time. Without an argument, as further down, it runs to its end.
    releaseHeld(7);
    ASSERT_TRUE(heldAtItsCheck());
    // That the scan is held does not mean its first group has already reached the results. The
    // condition therefore processes events on each try until the group arrives.
    ASSERT_TRUE(waitUntil([this] {
        settle();
        return !results.duplikaty().isEmpty();
    }));
    // The films are listed while the photos are still to be compared: results appear as they are
    // found, not only at the end.
    EXPECT_EQ(rowCount(), 1);
    snap(QStringLiteral("scanning-hashing"));
    releaseHeld();
    scanToEnd();

    EXPECT_FALSE(visible(QStringLiteral("scanning-card")));
    EXPECT_TRUE(visible(QStringLiteral("rescan")));
    EXPECT_TRUE(visible(QStringLiteral("controls")));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(visible(QStringLiteral("footer")));
    // A finished scan ticks nothing by itself, so the user has to choose before the remove button
    // comes on.
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")), QStringLiteral("Nic nie zaznaczono"));
    EXPECT_FALSE(enabled(QStringLiteral("remove")));
    snap(QStringLiteral("results"));

    // Ticking the film group selects two of its three files, as one has to stay: 2 × 3 MiB, 6,3
    // MB.
    shown().setChecked(*results.duplikaty()[0], true);
    settle();
    EXPECT_TRUE(enabled(QStringLiteral("remove")));
    EXPECT_EQ(
        textOf(QStringLiteral("footer-headline")), QStringLiteral("Zaznaczono 6,3 MB · 2 kopie"));
    snap(QStringLiteral("results-checked"));

    // Neither a film nor a photo is a document, so the list empties and says so. The footer keeps
    // its sum, since a filter changes what is listed and not what is ticked.
    shown().setFilter(DupFilter::documents);
    settle();
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(visible(QStringLiteral("none-in-category")));
    EXPECT_EQ(
        textOf(QStringLiteral("footer-headline")), QStringLiteral("Zaznaczono 6,3 MB · 2 kopie"));
    snap(QStringLiteral("filter-empty"));
}

TEST_F(DupScreenViewTest, TheConfirmationMovesTheCopiesAndTheToastOffersUndo)
{
    seed();
    build();
    show();
    scanToEnd();
    // Ticks the copies in both groups: two films and one photo, the three files and 8,4 MB that
    // the dialog asks about.
    for (const auto& g : results.duplikaty())
        shown().setChecked(*g, true);
    settle();
    shown().setConfirmDelete(true);
    settle();
    // The cast gives null both when no sheet is open and when another kind of sheet is, so the
    // assertion covers either case before the dialog is used.
    auto* dialog = qobject_cast<JunkConfirmDialog*>(screen->sheets()->currentSheet());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title(), QStringLiteral("Przenieść 3 pliki (8,4 MB) do Kosza?"));
    EXPECT_EQ(dialog->message(), QStringLiteral("Pliki trafią do Kosza - można je przywrócić."));
    snap(QStringLiteral("confirm"));
    dialog->confirm();
    // Read before the removal is waited for: a new scan can't be started while files are being
    // moved.
    EXPECT_FALSE(enabled(QStringLiteral("rescan")));
    ASSERT_TRUE(removalEnds());
    settle();
    // With one file left of each set there are no groups any more. The panel says that the copies
    // were moved rather than that none were found.
    EXPECT_TRUE(visible(QStringLiteral("empty-panel")));
    EXPECT_EQ(
        textOf(QStringLiteral("empty-title")), QStringLiteral("Gotowe - duplikaty są w Koszu"));
    EXPECT_FALSE(visible(QStringLiteral("footer")));
    // Must hold before the next line reads the title through it.
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->title, QStringLiteral("Gotowe. Zwolniono 8,4 MB."));
    snap(QStringLiteral("cleaned-up"));
}

// The same panel has a title for each reason the list is empty; here a scan that found nothing and
// then one that was stopped.
TEST_F(DupScreenViewTest, TheEmptyPanelSaysWhyNothingIsListed)
{
    build();
    show();
    // Nothing was put in the home folder yet, so this scan ends without a group.
    scanToEnd();
    EXPECT_EQ(textOf(QStringLiteral("empty-title")), QStringLiteral("Nie znaleziono duplikatów"));
    EXPECT_FALSE(visible(QStringLiteral("footer")));
    snap(QStringLiteral("nothing-found"));

    seed();
    // The count of checks carries on from the first scan, so the hold is set relative to it: after
    // 40 checks it would be 41, the first one of the new scan.
    holdAtCheck = checks + 1;
    shown().startScan();
    ASSERT_TRUE(heldAtItsCheck());
    settle();
    // Stop is pressed while the scan is held, so the scan can't finish before the click. It has to
    // be released afterwards to come to its end.
    named<QAbstractButton>(QStringLiteral("stop"))->click();
    releaseHeld();
    scanToEnd();
    // There are duplicates on the disk by now, yet the panel must not claim that none exist,
    // because the scan didn't get through.
    EXPECT_EQ(textOf(QStringLiteral("empty-title")), QStringLiteral("Skanowanie przerwane"));
    snap(QStringLiteral("stopped"));
}

// Runs three scans in a row over the same screen, taking away first a folder, then the files, then
// the access.
TEST_F(DupScreenViewTest, UnreadablePlacesShowTheBannerOrThePanelAndMissingAccessTheBottomBanner)
{
    seed();
    const QString extra = mac.folder(QStringLiteral("/Volumes/Zapas"));
    DupScanScope::saveFolders({ extra });
    build();
    // The folder exists when it is saved and when the screen is made, and is gone by the time
    // show() starts the scan. The scan thus meets exactly one place it can't read.
    QDir(extra).removeRecursively();
    show();
    scanToEnd();
    ASSERT_EQ(shown().readIssues().count, 1);
    EXPECT_TRUE(visible(QStringLiteral("partial-banner")));
    snap(QStringLiteral("partial"));

    // With the seeded files gone the next scan has no groups to list, while the missing folder
    // still can't be read. The same problem then moves from the banner above the results to the
    // empty panel.
    for (const QString& path : { QStringLiteral("Movies/film.mov"),
             QStringLiteral("Downloads/film.mov"), QStringLiteral("Desktop/film.mov"),
             QStringLiteral("Pictures/photo.jpg"), QStringLiteral("Downloads/photo.jpg") })
        QFile::remove(mac.inHome(path));
    shown().startScan();
    scanToEnd();
    EXPECT_FALSE(visible(QStringLiteral("partial-banner")));
    EXPECT_EQ(textOf(QStringLiteral("empty-title")),
        QStringLiteral("Nie udało się sprawdzić wszystkich plików"));
    snap(QStringLiteral("read-issues"));

    // The gate's answer changes without rebuilding the screen; the next scan is enough to bring
    // the banner up.
    gate->state = FakePrivacyGate::State::denied;
    shown().startScan();
    scanToEnd();
    EXPECT_TRUE(named(QStringLiteral("access-banner"))->isVisibleTo(screen));
    snap(QStringLiteral("access-missing"));
}

// Checks geometry at several widths instead of exact positions, since the measures of the texts
// depend on the fonts.
TEST_F(DupScreenViewTest, ControlsKeepTheCaptionOnOneLineAndMoveTheChipsUnderItWhenNarrow)
{
    seed();
    build();
    show();
    scanToEnd();
    ASSERT_TRUE(visible(QStringLiteral("controls")));
    // The screen's width in the main window: 1024 wide with the sidebar expanded and
    // collapsed, 1360 expanded, 1600 collapsed; where it depends on the texts' measures,
    // either placement may do.
    const struct {
        int width;
        // An empty value means that both placements are accepted at that width; the other checks
        // in the loop still apply.
        std::optional<bool> wraps;
    } cases[] = { { 754, true }, { 940, {} }, { 1090, false }, { 1516, false } };
    const QWidget* lead = named(QStringLiteral("smart-select-row"));
    const QWidget* chips = named(QStringLiteral("chips"));
    ASSERT_TRUE(lead && chips);
    for (const auto& c : cases) {
        window->resize(c.width, 700);
        settle();
        const std::string at = std::to_string(c.width);
        snap(QStringLiteral("controls-%1").arg(c.width));
        const QWidget* controls = named(QStringLiteral("controls"));
        // The two may have different parents, so both are mapped into the coordinates of the
        // controls before they are compared.
        const QRect leadRect(lead->mapTo(controls, QPoint()), lead->size());
        const QRect chipsRect(chips->mapTo(controls, QPoint()), chips->size());
        EXPECT_FALSE(leadRect.intersects(chipsRect)) << at;
        EXPECT_GE(chipsRect.left(), 0) << at;
        // QRect::right() is the last pixel inside, left + width - 1: chips 700 wide starting at 0
        // end at 699.
        EXPECT_LE(chipsRect.right(), controls->width() - 1) << at;
        EXPECT_LE(chipsRect.width(), controls->width()) << at;
        // bottom() is likewise the last row inside. A caption at 0 with height 30 has bottom 29,
        // and chips right under it start at 30 or lower.
        const bool under = chipsRect.top() >= leadRect.bottom();
        if (c.wraps) {
            EXPECT_EQ(under, *c.wraps) << at;
        }
        if (!under) {
            // The pixel of tolerance is for integer halves: a height of 30 from 0 has its centre
            // at 14, and a height of 25 centred on it starts at 2 or 3, with its centre at 14 or
            // 15.
            EXPECT_LE(std::abs(leadRect.center().y() - chipsRect.center().y()), 1)
                << at << ": side by side the two are centred on each other";
        }
        // The caption's two runs each stay on one line and keep every word whole.
        const QList<OV3TextBlock*> caption = lead->findChildren<OV3TextBlock*>();
        ASSERT_EQ(caption.size(), 2) << at;
        for (const OV3TextBlock* text : caption) {
            // One line equal to the whole text rules out both wrapping and shortening; trimmed()
            // allows for a space at the edge of a run.
            EXPECT_EQ(text->lines(), QStringList { text->text().trimmed() }) << at;
            EXPECT_GE(text->width(), text->sizeHint().width()) << at;
        }
        // ... and read as one text: the second run follows the first.
        const QRect first(caption[0]->mapTo(controls, QPoint()), caption[0]->size());
        const QRect second(caption[1]->mapTo(controls, QPoint()), caption[1]->size());
        // The gap between the runs in pixels: when the first ends at 99 and the second starts at
        // 100, it is 100 - 99 - 1 = 0. A pixel either way is let through.
        EXPECT_LE(std::abs(second.left() - first.right() - 1), 1) << at;
    }
}

TEST_F(DupScreenViewTest, AFolderRowShortensItsNameInTheMiddleAndRemovesWithTheSymbolButton)
{
    // Not shown: on display the screen starts its first scan, which hides the introduction.
    build();
    window->resize(754, 700);
    const QString name = QStringLiteral("Zdjęcia z wakacji nad morzem w Łebie i w Gdańsku, "
                                        "lato 2025, kopia zapasowa z aparatu");
    const QString folder = mac.folder(QStringLiteral("/Volumes/Zapas/") + name);
    dialogs->openAnswer = QStringList { folder };
    shown().addFolder();
    settle();
    snap(QStringLiteral("intro-long-folder"));

    OV3TextBlock* shownName = nullptr;
    // Other rows use the same widget name, so the label is picked by its text. This also shows
    // that text() keeps the full name and only the drawn line is shortened.
    for (OV3TextBlock* label : screen->findChildren<OV3TextBlock*>(QStringLiteral("scope-name")))
        if (label->text() == name)
            shownName = label;
    ASSERT_TRUE(shownName);
    // Asks for the layout at a set width, so the result does not hang on how wide the row came out
    // in this window.
    const QStringList lines = shownName->linesForWidth(240);
    ASSERT_EQ(lines.size(), 1);
    const QString line = lines.first();
    // The position of the ellipsis character. For a line "Zdjęcia…aparatu" it would be 7: left(7)
    // has to begin the name and mid(8) has to end it. The two bounds make sure that something is
    // kept on either side.
    const qsizetype mark = line.indexOf(QChar(0x2026));
    ASSERT_GT(mark, 0) << line.toStdString();
    ASSERT_LT(mark, line.size() - 1) << line.toStdString() << ": the end of the name is kept";
    EXPECT_TRUE(name.startsWith(line.left(mark))) << line.toStdString();
    EXPECT_TRUE(name.endsWith(line.mid(mark + 1))) << line.toStdString();

    const QList<OV3SymbolButton*> removes
        = screen->findChildren<OV3SymbolButton*>(QStringLiteral("remove-folder"));
    // One folder was added, so there is one button; this also guards first() against an empty
    // list.
    ASSERT_EQ(removes.size(), 1);
    OV3SymbolButton* remove = removes.first();
    EXPECT_EQ(remove->symbol(), QStringLiteral("xmark.circle.fill"));
    EXPECT_EQ(remove->color(), OV3::Palette::ink3());
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Usuń folder z zakresu skanu"));
    // Goes through the real button, so its connection to the state is tested as well as the
    // removal itself.
    remove->click();
    settle();
    EXPECT_TRUE(shown().extraFolders().isEmpty());
    EXPECT_TRUE(laidOut(QStringLiteral("places-line")));
}

// The groups are made after the footer below them: once a copy was checked, Tab went from the
// chips to "Przenieś kopie do Kosza" and only then back up to the groups.
TEST_F(DupScreenViewTest, TabReadsTheGroupsBeforeTheFooterBelowThem)
{
    seed();
    build();
    show();
    scanToEnd();
    // A disabled widget is no Tab stop, so without a ticked copy the remove button would never be
    // reached.
    shown().setChecked(*results.duplikaty()[0], true);
    settle();
    QWidget* remove = named(QStringLiteral("remove"));
    ASSERT_TRUE(enabled(QStringLiteral("remove")));
    const QList<QWidget*> checks = screen->findChildren<QWidget*>(QStringLiteral("group-check"));
    ASSERT_GE(checks.size(), 2);
    const QList<QWidget*> beforeRemove
        = tabStopsUntil(named(QStringLiteral("smart-select")), remove);
    ASSERT_FALSE(beforeRemove.isEmpty());
    // Shows that the walk really arrived at the button, so everything before it in the list comes
    // earlier in the Tab order.
    EXPECT_EQ(beforeRemove.last(), remove);
    for (QWidget* check : checks)
        EXPECT_TRUE(beforeRemove.contains(check)) << check->accessibleName().toStdString();
}
