#include "SpaceScreenFixture.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Models/FileNode.h"
#include "Views3/Screens/Space/SpaceBreadcrumbRow.h"
#include "Views3/Screens/Space/SpaceFolderList.h"
#include "Views3/Screens/Space/SpaceScreen3.h"
#include "Views3/Screens/Space/SpaceSearchBar.h"
#include "Views3/Screens/Space/SpaceSymbolButton.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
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
        return screen;
    }

    static QStringList actionTitles(const SpaceScreen3& screen)
    {
        QStringList titles;
        for (auto* button :
            screen.headerActions()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            titles << button->text();
        return titles;
    }

    static QAbstractButton* action(const SpaceScreen3& screen, const QString& title)
    {
        for (auto* button :
            screen.headerActions()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }

    static void screenshot(QWidget& widget, const QString& name)
    {
        QCoreApplication::processEvents();
        const QString folder = QDir::current().filePath(QStringLiteral("screens"));
        QDir().mkpath(folder);
        // On the window's own dark background, which the screen leaves to the main window.
        QPixmap picture(widget.size());
        picture.fill(OV3::Palette::windowBgStart());
        widget.render(&picture, {}, {}, QWidget::DrawChildren);
        picture.save(folder + QStringLiteral("/space-") + name + QStringLiteral(".png"));
    }

    static QPoint centreOfRow(const SpaceFolderList& list, int index)
    {
        return list.rowRect(index).center().toPoint() - QPoint(200, 0);
    }

    SpaceScreenModel& shown() { return screen_->model(); }

    SpaceScreen3* screen_ = nullptr;
};

} // namespace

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
    screenshot(*screen, QStringLiteral("scanning"));

    finishRunningScans();
    screen->refresh();
    EXPECT_EQ(actionTitles(*screen), QStringList({ "Inny folder…", "Zapisz raport" }));
    EXPECT_TRUE(screen->banner()->isVisible()) << "whole disk without Full Disk Access";
    screenshot(*screen, QStringLiteral("results"));

    shell.gate->state = FakePrivacyGate::State::granted;
    screen->refresh();
    EXPECT_FALSE(screen->banner()->isVisible());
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

    ++running;
    QTest::mouseClick(action(*screen, QStringLiteral("Sprawdź cały dysk")), Qt::LeftButton);
    screen->refresh();
    ASSERT_EQ(actionTitles(*screen), QStringList({ "Zatrzymaj" }));
    QTest::mouseClick(action(*screen, QStringLiteral("Zatrzymaj")), Qt::LeftButton);
    EXPECT_FALSE(scanState().isScanning());
    screen->refresh();
    EXPECT_EQ(actionTitles(*screen), QStringList({ "Inny folder…", "Zapisz raport" }));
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
    screen->refresh();
    EXPECT_EQ(search->count()->text(), QStringLiteral("1 wynik"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->row(0).subtitle, QStringLiteral("Users/tester"));
    screenshot(*screen, QStringLiteral("search"));

    QTest::keyClicks(search->field(), QStringLiteral("pe"));
    screen->refresh();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(shown().placeholderText(), QStringLiteral("Nic nie pasuje do „nope” w tym miejscu."));
    screenshot(*screen, QStringLiteral("search-empty"));

    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    screen->refresh();
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_FALSE(search->clearButton()->isVisible());
    EXPECT_EQ(list->rowCount(), 2);
}
