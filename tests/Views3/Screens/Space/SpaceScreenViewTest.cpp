#include "SpaceScreenFixture.h"

#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Surfaces/OV3ScreenHead.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Models/FileNode.h"
#include "Models/TreeMapExportState.h"
#include "Services/DiskTree/TreeMapExport.h"
#include "Views3/Screens/Space/SpaceBreadcrumbRow.h"
#include "Views3/Screens/Space/SpaceFolderList.h"
#include "Views3/Screens/Space/SpaceScreen3.h"
#include "Views3/Screens/Space/SpaceSearchBar.h"
#include "Views3/Screens/Space/SpaceSpinner.h"
#include "Views3/Screens/Space/SpaceUsageCard.h"
#include "Views3/Screens/Space/SpaceUsageLegend.h"
#include "support/FakeClock.h"
#include "support/FakeThumbnailer.h"
#include "support/ManualMsClock.h"
#include "support/PaintCounter.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace
{

class SpaceScreenViewTest : public SpaceScreenFixture
{
protected:
    std::unique_ptr<SpaceScreen3> makeScreen()
    {
        auto screen = std::make_unique<SpaceScreen3>(*app, nullptr, services());
        watch(screen->model());
        screen->resize(1180, 900);
        screen_ = screen.get();
        return screen;
    }

    // Shows the screen and lets its first whole-disk scan run to its end.
    std::unique_ptr<SpaceScreen3> showScanned()
    {
        auto screen = makeScreen();
        ++running;
        screen->show();
        finishRunningScans();
        screen->refresh();
        QCoreApplication::processEvents();
        // The rows may have reached the list only at that refresh, when the scan's end came
        // last; the list's new height is then a few layout rounds away.
        settleLayouts();
        return screen;
    }

    // Nested layouts settle over several rounds of posted layout requests. Only those, so
    // that no queued work (a scan's start) runs behind the test's back.
    static void settleLayouts()
    {
        for (int round = 0; round < 4; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    static QStringList actionTitles(const SpaceScreen3& screen)
    {
        QStringList titles;
        for (auto* button :
            screen.headerActions()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (!button->isHidden())
                titles << button->text();
        }
        return titles;
    }

    static QAbstractButton* action(const SpaceScreen3& screen, const QString& title)
    {
        for (auto* button :
            screen.headerActions()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (!button->isHidden() && button->text() == title)
                return button;
        }
        return nullptr;
    }

    static void screenshot(QWidget& widget, const QString& name)
    {
        QCoreApplication::processEvents();
        settleLayouts();
        // On the window's own dark background, which the screen leaves to the main window.
        Screenshots::renderOn(
            widget, OV3::Palette::windowBgStart(), QStringLiteral("space-") + name);
    }

    static QPoint centreOfRow(const SpaceFolderList& list, int index)
    {
        return list.rowRect(index).center().toPoint() - QPoint(200, 0);
    }

    // The index of the listed row of that title; the row count when none has it.
    static int rowTitled(const SpaceFolderList& list, const QString& title)
    {
        int index = 0;
        while (index < list.rowCount() && list.row(index).title != title)
            ++index;
        return index;
    }

    // Opens the listed folder of that title with a click, and lets the list be laid out anew.
    static void openWithAClick(SpaceScreen3& screen, const QString& title)
    {
        SpaceFolderList* list = screen.folderList();
        QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, rowTitled(*list, title)));
        screen.refresh();
        settleLayouts();
    }

    // A scanned tree is searched off the main thread: redraws until the answer is shown.
    static void waitForSearch(SpaceScreen3& screen)
    {
        screen.refresh();
        while (screen.model().searching())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        screen.refresh();
    }

    SpaceScreenModel& shown() { return screen_->model(); }

    SpaceScreen3* screen_ = nullptr;
};

} // namespace

// The spinner turns once a second; it is drawn again only once its arc has moved by a pixel at
// the rim, so a clock that stands, or moves less than that, draws nothing.
TEST(SpaceSpinnerTest, IsDrawnAgainOnlyWhenItsArcHasMoved)
{
    ManualMsClock time;
    SpaceSpinner spinner(Qt::cyan);
    spinner.setClock(time.clock());
    spinner.show();
    QTest::qWait(50);
    EXPECT_EQ(paintsAfterEach(spinner, time, { 0, 5, 100, 0 }), (std::vector { 0, 0, 1, 0 }));
}

TEST_F(SpaceScreenViewTest, IntroShowsFirstThenTheWholeDiskScanRunsInTheResultsView)
{
    auto screen = makeScreen();
    ++running;
    screen->show();
    EXPECT_TRUE(screen->showsIntro());
    EXPECT_TRUE(actionTitles(*screen).isEmpty());
    screenshot(*screen, QStringLiteral("intro"));

    QCoreApplication::processEvents(); // the first showing's own task starts the scan
    screen->refresh();
    ASSERT_TRUE(scanState().isScanning());
    EXPECT_FALSE(screen->showsIntro());
    EXPECT_EQ(actionTitles(*screen), QStringList({ "Zatrzymaj" }));
    EXPECT_TRUE(screen->usageCard()->showsProgress());
    EXPECT_TRUE(screen->usageCard()->progress().startsWith(QStringLiteral("Sprawdzam foldery… ")));
    screenshot(*screen, QStringLiteral("scanning"));
    // The keyboard on "Zatrzymaj" as the scan ends stays among the header's actions.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    action(*screen, QStringLiteral("Zatrzymaj"))->setFocus(Qt::TabFocusReason);

    finishRunningScans();
    screen->refresh();
    EXPECT_FALSE(screen->usageCard()->showsProgress());
    // A whole disk checked offers to check it again instead of checking it at all.
    EXPECT_EQ(
        actionTitles(*screen), QStringList({ "Skanuj ponownie", "Inny folder…", "Zapisz raport" }));
    EXPECT_EQ(QApplication::focusWidget(), action(*screen, QStringLiteral("Skanuj ponownie")));
    EXPECT_TRUE(screen->banner()->isVisible()) << "whole disk without Full Disk Access";
    screenshot(*screen, QStringLiteral("results"));

    shell.gate->state = FakePrivacyGate::State::granted;
    screen->refresh();
    EXPECT_FALSE(screen->banner()->isVisible());

    ++running;
    QTest::mouseClick(action(*screen, QStringLiteral("Skanuj ponownie")), Qt::LeftButton);
    screen->refresh();
    EXPECT_TRUE(scanState().isScanning());
    EXPECT_TRUE(screen->model().lastScanWasWholeDisk());
    finishRunningScans();
}

TEST_F(SpaceScreenViewTest, ResultsActionsFollowTheScopeAndReachTheirOperations)
{
    auto screen = showScanned();
    QTest::mouseClick(action(*screen, QStringLiteral("Zapisz raport")), Qt::LeftButton);
    EXPECT_EQ(exports, 1);

    dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
    ++running;
    QTest::mouseClick(action(*screen, QStringLiteral("Inny folder…")), Qt::LeftButton);
    finishRunningScans();
    screen->refresh();
    EXPECT_EQ(actionTitles(*screen),
        QStringList({ "Sprawdź cały dysk", "Inny folder…", "Zapisz raport" }));
    EXPECT_FALSE(screen->banner()->isVisible());
    screenshot(*screen, QStringLiteral("results-folder"));

    // The keyboard on the action that starts a scan goes to "Zatrzymaj", which comes before
    // it, instead of on into the page.
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    action(*screen, QStringLiteral("Sprawdź cały dysk"))->setFocus(Qt::TabFocusReason);
    ++running;
    QTest::mouseClick(action(*screen, QStringLiteral("Sprawdź cały dysk")), Qt::LeftButton);
    screen->refresh();
    ASSERT_EQ(actionTitles(*screen), QStringList({ "Zatrzymaj" }));
    EXPECT_EQ(QApplication::focusWidget(), action(*screen, QStringLiteral("Zatrzymaj")));
    QTest::mouseClick(action(*screen, QStringLiteral("Zatrzymaj")), Qt::LeftButton);
    EXPECT_FALSE(scanState().isScanning());
    screen->refresh();
    EXPECT_EQ(
        actionTitles(*screen), QStringList({ "Skanuj ponownie", "Inny folder…", "Zapisz raport" }));
    finishRunningScans();
}

TEST_F(SpaceScreenViewTest, RowsOpenFoldersThePathLeadsBackAndSearchFiltersTheList)
{
    auto screen = showScanned();
    SpaceFolderList* list = screen->folderList();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->row(0).title, QStringLiteral("Users"));
    EXPECT_EQ(list->row(0).subtitle, QStringLiteral("1 element"));
    EXPECT_EQ(list->height(), int(2 * SpaceFolderRow::height + SpaceFolderRow::separator));

    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 0));
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 0));
    screen->refresh();
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->row(0).title, QStringLiteral("movie.mov"));
    EXPECT_EQ(list->row(0).subtitle, QStringLiteral("Wideo"));

    // A file opens in the file manager.
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 1));
    EXPECT_EQ(shell.workspace->revealed,
        QStringList({ mac.system(QStringLiteral("/disk/Users/tester/notes.txt")) }));

    const auto items = screen->breadcrumb()->layoutItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("Macintosh HD"));
    EXPECT_EQ(items[0].symbol, QStringLiteral("internaldrive"));
    EXPECT_FALSE(items[2].clickable);
    QTest::mouseClick(screen->breadcrumb(), Qt::LeftButton, {}, items[0].box.center().toPoint());
    screen->refresh();
    EXPECT_EQ(shown().currentFolder(), scanState().rootNode().get());

    SpaceSearchBar* search = screen->searchBar();
    EXPECT_FALSE(search->count()->isVisible());
    QTest::keyClicks(search->field(), QStringLiteral("no"));
    waitForSearch(*screen);
    EXPECT_EQ(search->count()->text(), QStringLiteral("1 wynik"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->row(0).subtitle, QStringLiteral("Users/tester"));
    screenshot(*screen, QStringLiteral("search"));

    QTest::keyClicks(search->field(), QStringLiteral("pe"));
    waitForSearch(*screen);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(shown().placeholderText(), QStringLiteral("Nic nie pasuje do „nope” w tym miejscu."));
    screenshot(*screen, QStringLiteral("search-empty"));

    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    screen->refresh();
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_FALSE(search->clearButton()->isVisible());
    EXPECT_EQ(list->rowCount(), 2);
}

TEST_F(SpaceScreenViewTest, AGeneratedDiskIsMeasuredBrowsedSearchedAndExportedFromTheScreen)
{
    for (int i = 0; i < 12; ++i)
        mac.fileOfSize(QStringLiteral("/disk/Users/tester/Zdjęcia/zdjęcie %1.jpg").arg(i), 5000);
    for (int i = 0; i < 6; ++i)
        mac.fileOfSize(QStringLiteral("/disk/Library/Caches/c%1/blob").arg(i), 1000 * (i + 1));
    mac.folder(QStringLiteral("/disk/pusty"));
    diskFigures = { 1000000, 600000, 400000 };
    auto screen = showScanned();

    // The card measures the whole disk against its capacity and shows the free part last.
    SpaceUsageCard* usage = screen->usageCard();
    EXPECT_TRUE(usage->title().startsWith(QStringLiteral("Macintosh HD · ")));
    EXPECT_TRUE(usage->title().endsWith(QStringLiteral(" zajęte")));
    EXPECT_EQ(usage->counts(),
        QStringLiteral("%1 plików · %2 folderów")
            .arg(scanState().filesProcessed())
            .arg(scanState().foldersProcessed()));
    const OV3StorageSegments segments = usage->bar()->segments();
    ASSERT_FALSE(segments.isEmpty());
    ASSERT_EQ(usage->legend()->segments().size(), segments.size());
    for (qsizetype i = 0; i < segments.size(); ++i)
        EXPECT_EQ(usage->legend()->segments()[i].label, segments[i].label);
    EXPECT_EQ(segments.last().label, QStringLiteral("Wolne"));
    EXPECT_DOUBLE_EQ(segments.last().fraction, 0.4);
    EXPECT_EQ(segments.first().label, QStringLiteral("Users"));
    screenshot(*screen, QStringLiteral("results-disk"));

    // Into Users, then tester, and back to the drive through the path.
    SpaceFolderList* list = screen->folderList();
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 0));
    screen->refresh();
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 0));
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("tester"));
    auto items = screen->breadcrumb()->layoutItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].text, QStringLiteral("Users"));
    QTest::mouseClick(screen->breadcrumb(), Qt::LeftButton, {}, items[1].box.center().toPoint());
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));
    EXPECT_EQ(screen->breadcrumb()->layoutItems().size(), 2u);

    // The way back up from the keyboard, which only a click took: the path is a stop of Tab,
    // on the folder one up; Left goes on to the drive, and Return opens the entry it is on.
    QTest::mouseClick(list, Qt::LeftButton, {}, centreOfRow(*list, 0));
    screen->refresh();
    ASSERT_EQ(shown().currentFolder()->name(), QStringLiteral("tester"));
    SpaceBreadcrumbRow* path = screen->breadcrumb();
    EXPECT_TRUE(path->focusPolicy() & Qt::TabFocus);
    path->setFocus(Qt::TabFocusReason);
    items = path->layoutItems();
    ASSERT_NE(path->keyboardItem(items), nullptr);
    EXPECT_EQ(path->keyboardItem(items)->text, QStringLiteral("Users"));
    QTest::keyClick(path, Qt::Key_Left);
    EXPECT_EQ(path->keyboardItem(items)->entry.node, items[0].entry.node) << "the drive";
    QTest::keyClick(path, Qt::Key_Right);
    QTest::keyClick(path, Qt::Key_Return);
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));

    // A search below Users finds the pictures two folders down.
    QTest::keyClicks(screen->searchBar()->field(), QStringLiteral("cie 1"));
    waitForSearch(*screen);
    EXPECT_EQ(screen->searchBar()->count()->text(), QStringLiteral("3 wyniki"));
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->row(0).subtitle, QStringLiteral("tester/Zdjęcia"));

    // The report walks a folder of its own choosing and leaves the map's tree alone.
    TreeMapExportState exportState;
    FakeClock clock;
    const QString target = mac.inHome(QStringLiteral("Desktop/raport.html"));
    dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
    dialogs->saveAnswer = target;
    exportAction = [&] {
        TreeMapExport::runSelectedFolderInteractive(false, exportState,
            { &clock, dialogs, shell.workspace, std::make_shared<FakeThumbnailer>(),
                QStringList {} });
    };
    const auto root = scanState().rootNode();
    QTest::mouseClick(action(*screen, QStringLiteral("Zapisz raport")), Qt::LeftButton);
    while (exportState.phase().kind != TreeMapExportState::Phase::Kind::done
        && exportState.phase().kind != TreeMapExportState::Phase::Kind::failed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(exportState.phase().kind, TreeMapExportState::Phase::Kind::done);
    QFile report(target);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_TRUE(report.readAll().contains("tester"));
    EXPECT_EQ(scanState().rootNode(), root);
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));
}

TEST_F(SpaceScreenViewTest, RowsOnScreenAreReadAsNameAndSizeAndPressLikeAClick)
{
    mac.fileOfSize(QStringLiteral("/disk/raport.pdf"), 1000);
    auto screen = showScanned();
    SpaceFolderList* list = screen->folderList();
    ASSERT_EQ(list->rowCount(), 3);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->role(), QAccessible::List);
    ASSERT_EQ(access->childCount(), 3);
    const struct {
        QString name;
        QString hint;
    } expected[] = {
        { QStringLiteral("Users, ") + OV3::Format::fileSizeFixed(list->row(0).node->sizeBytes()),
            QStringLiteral("Otwiera folder") },
        { QStringLiteral("Applications, ")
                + OV3::Format::fileSizeFixed(list->row(1).node->sizeBytes()),
            QStringLiteral("Otwiera folder") },
        { QStringLiteral("raport.pdf, ")
                + OV3::Format::fileSizeFixed(list->row(2).node->sizeBytes()),
            QStringLiteral("Pokazuje plik w Finderze") },
    };
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = access->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name), expected[i].name);
        EXPECT_EQ(row->text(QAccessible::Description), expected[i].hint);
        EXPECT_EQ(row->parent(), access);
        EXPECT_EQ(access->indexOfChild(row), i);
    }

    // Pressing the file reveals it; pressing a folder opens it and the children follow.
    access->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(
        shell.workspace->revealed, QStringList({ mac.system(QStringLiteral("/disk/raport.pdf")) }));
    access->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));
    ASSERT_EQ(access->childCount(), 1);
    EXPECT_TRUE(access->child(0)->text(QAccessible::Name).startsWith(QStringLiteral("tester, ")));
}

TEST_F(SpaceScreenViewTest, OnlyTheRowsTheScrollViewShowsAreOffered)
{
    for (int i = 0; i < 40; ++i)
        mac.fileOfSize(QStringLiteral("/disk/many/f%1").arg(i, 2, 10, QLatin1Char('0')), 100);
    auto screen = showScanned();
    SpaceFolderList* list = screen->folderList();
    openWithAClick(*screen, QStringLiteral("many"));
    ASSERT_EQ(list->rowCount(), 40);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(list);
    const int offered = access->childCount();
    EXPECT_GT(offered, 0);
    EXPECT_LT(offered, 40);
    screen->scrollArea()->verticalScrollBar()->setValue(
        screen->scrollArea()->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_GT(access->childCount(), 0);
    EXPECT_EQ(access->child(access->childCount() - 1)->text(QAccessible::Name),
        list->row(39).accessibleLabel());
}

TEST_F(SpaceScreenViewTest, HeaderKeepsItsWordsWholeAndMovesTheActionsUnderItWhenNarrow)
{
    // The screen's width in the main window: 1024 and 1360 wide with the sidebar expanded,
    // 1024 with it collapsed.
    const struct {
        int width;
        bool folderScan;
        // Where it depends on the texts' measures, either placement may do.
        std::optional<bool> wraps;
    } cases[] = {
        { 754, true, true },
        { 754, false, {} },
        { 940, true, {} },
        { 940, false, {} },
        { 1090, true, false },
        { 1090, false, false },
    };
    auto screen = showScanned();
    const auto scanFolder = [&] {
        dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
        ++running;
        QTest::mouseClick(action(*screen, QStringLiteral("Inny folder…")), Qt::LeftButton);
        finishRunningScans();
        screen->refresh();
    };
    OV3ScreenHead* head = screen->heading();
    // A folder scan offers the whole disk; a whole-disk scan offers to check it again.
    const auto first = [&] { return actionTitles(*screen).value(0); };
    for (const auto& c : cases) {
        if (c.folderScan && first() != QStringLiteral("Sprawdź cały dysk"))
            scanFolder();
        if (!c.folderScan && first() != QStringLiteral("Skanuj ponownie")) {
            ++running;
            screen->model().scanWholeDisk();
            finishRunningScans();
            screen->refresh();
        }
        ASSERT_EQ(actionTitles(*screen).size(), 3);
        ASSERT_EQ(first(),
            c.folderScan ? QStringLiteral("Sprawdź cały dysk") : QStringLiteral("Skanuj ponownie"));
        screen->resize(c.width, 700);
        screenshot(*screen,
            QStringLiteral("header-%1-%2")
                .arg(c.width)
                .arg(c.folderScan ? QStringLiteral("folder") : QStringLiteral("disk")));
        const std::string at = std::to_string(c.width) + (c.folderScan ? " folder" : " disk");

        const QRect headRect(head->mapTo(screen.get(), QPoint()), head->size());
        const QRect actionsRect(screen->headerActions()->mapTo(screen.get(), QPoint()),
            screen->headerActions()->size());
        EXPECT_FALSE(headRect.intersects(actionsRect)) << at;
        EXPECT_GE(actionsRect.left(), 44) << at;
        EXPECT_LE(actionsRect.right(), c.width - 44) << at;
        if (c.wraps)
            EXPECT_EQ(actionsRect.top() >= headRect.bottom(), *c.wraps) << at;
        else
            EXPECT_TRUE(
                actionsRect.top() >= headRect.bottom() || actionsRect.left() > headRect.right())
                << at;
        // Each text drawn line by line gives back its words when the lines are joined with
        // spaces: a word broken inside would gain a space.
        for (OV3TextBlock* text : { head->titleText(), head->subtitleText() }) {
            const QStringList lines = text->lines();
            EXPECT_EQ(lines.join(u' '), text->text())
                << at << " " << lines.join(u'|').toStdString();
            for (const QString& line : lines)
                EXPECT_LE(QFontMetricsF(text->designFont().font).horizontalAdvance(line),
                    text->width() + 1)
                    << at << " " << line.toStdString();
        }
        EXPECT_EQ(head->titleText()->lines().size(), 1) << at;
        const QRect usage(
            screen->usageCard()->mapTo(screen.get(), QPoint()), screen->usageCard()->size());
        EXPECT_GE(usage.top(), std::max(headRect.bottom(), actionsRect.bottom())) << at;
    }
}

// The list took Tab and then showed no focus and heard no key: the scroll view jumped to the
// middle of a tall list and the arrows and Return did nothing.
TEST_F(SpaceScreenViewTest, TheKeyboardMovesAlongTheRowsInViewAndOpensTheOneItIsOn)
{
    for (int i = 0; i < 40; ++i)
        mac.fileOfSize(QStringLiteral("/disk/many/f%1").arg(i, 2, 10, QLatin1Char('0')), 100);
    mac.fileOfSize(QStringLiteral("/disk/many/inner/g"), 1000);
    auto screen = showScanned();
    SpaceFolderList* list = screen->folderList();
    openWithAClick(*screen, QStringLiteral("many"));
    ASSERT_EQ(list->rowCount(), 41);
    QWidget* viewport = screen->scrollArea()->viewport();
    const auto rowInView = [&](int index) {
        const QRect box = list->rowRect(index).toAlignedRect();
        const QRect shown(list->mapTo(viewport, box.topLeft()), box.size());
        return viewport->rect().contains(shown);
    };

    list->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(rowInView(0)) << "the row the keyboard is on, not the list's middle";
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 40);
    EXPECT_TRUE(rowInView(40));
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(rowInView(1));

    // Return opens the folder the keyboard is on, as a click does.
    const int inner = rowTitled(*list, QStringLiteral("inner"));
    ASSERT_LT(inner, list->rowCount());
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < inner; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    screen->refresh();
    EXPECT_EQ(shown().currentFolder()->name(), QStringLiteral("inner"));
    EXPECT_EQ(list->currentRow(), 0);
}

// A folder opened from a list scrolled down kept the old scroll position: its path, the only
// way back up, sat half under the header's actions. At the screen's size in the smallest
// window, where the actions sit under the heading.
TEST_F(SpaceScreenViewTest, AFolderOpenedFromFurtherDownShowsItsPathWholeUnderTheActions)
{
    for (int i = 0; i < 20; ++i) {
        mac.fileOfSize(QStringLiteral("/disk/Users/Folder%1/file.bin").arg(i), 100 + i);
        mac.fileOfSize(QStringLiteral("/disk/Folder%1/file.bin").arg(i), 100 + i);
    }
    auto screen = showScanned();
    screen->resize(754, 640);
    settleLayouts();
    SpaceFolderList* list = screen->folderList();
    SpaceBreadcrumbRow* path = screen->breadcrumb();
    QScrollArea* area = screen->scrollArea();
    ASSERT_EQ(list->row(0).title, QStringLiteral("Users"));

    const auto inScreen = [&](const QWidget* widget) {
        return QRect(widget->mapTo(screen.get(), QPoint()), widget->size());
    };
    const QRect actions = inScreen(screen->headerActions());
    const QRect view = inScreen(area->viewport());
    ASSERT_GE(view.top(), actions.bottom());

    // Scrolled down the list until the path is half out of view, then into the first row.
    const int pathTop = path->mapTo(area->widget(), QPoint()).y();
    area->verticalScrollBar()->setValue(pathTop + path->height() / 2);
    settleLayouts();
    ASSERT_TRUE(inScreen(path).intersects(actions));
    openWithAClick(*screen, QStringLiteral("Users"));
    ASSERT_EQ(shown().currentFolder()->name(), QStringLiteral("Users"));
    // The opened folder lists enough to scroll on: the old position was still there to keep.
    ASSERT_GT(area->verticalScrollBar()->maximum(), pathTop + path->height() / 2);
    screenshot(*screen, QStringLiteral("opened-from-further-down"));

    const QRect shownPath = inScreen(path);
    EXPECT_FALSE(shownPath.intersects(actions));
    EXPECT_TRUE(view.contains(shownPath));
    EXPECT_EQ(path->layoutItems().back().text, QStringLiteral("Users"));
    // Going back up from the path, which is in view already, scrolls nothing.
    const int scrolled = area->verticalScrollBar()->value();
    QTest::mouseClick(path, Qt::LeftButton, {}, path->layoutItems()[0].box.center().toPoint());
    screen->refresh();
    settleLayouts();
    EXPECT_EQ(shown().currentFolder(), scanState().rootNode().get());
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}
