#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Toggle.h"
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3ScanProgress.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Startup/AutoScreen3.h"
#include "Views3/Screens/Startup/AutoStartupRow.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"

#include "AutoScreenFixture.h"

#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>

namespace
{

// The screen in a window of the main window's size, saved as pictures in each of its
// situations: the first listing, the list with its verdicts and a notice, and nothing found.
class AutoScreenViewTest : public AutoScreenFixture, protected NamedWidgets
{
protected:
    std::unique_ptr<AutoScreen3> screen;

    void TearDown() override
    {
        screen.reset();
        AutoScreenFixture::TearDown();
    }

    void open(AutoScreenState::Services s)
    {
        screen = std::make_unique<AutoScreen3>(std::move(s));
        screen->resize(1100, 820);
        screen->show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    void snap(const QString& name)
    {
        settle();
        // On the window's own background, which the screen leaves to the main window.
        EXPECT_TRUE(Screenshots::renderOn(
            *screen, OV3::Palette::windowBgStart(), QStringLiteral("auto-") + name));
    }
    const QWidget* lookupRoot() const override { return screen.get(); }
};

TEST_F(AutoScreenViewTest, TheFirstListingShowsTheFullWidthLoadingCard)
{
    auto listing = std::make_shared<QPromise<StartupManager::Items>>();
    listing->start();
    AutoScreenState::Services s = services();
    s.list = [listing] { return listing->future(); };
    open(s);

    auto* loading = named<OV3ScanProgress>(QStringLiteral("auto-loading"));
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->isVisible());
    EXPECT_EQ(loading->percentText(), QString()) << "no fraction: the bar moves without one";
    const QWidget* content = screen->page()->scrollArea()->widget();
    EXPECT_EQ(loading->width(), content->width() - 2 * 44);
    EXPECT_EQ(loading->mapTo(content, QPoint()).x(), 44);
    snap(QStringLiteral("loading"));

    listing->addResult(StartupManager::Items {});
    listing->finish();
    ASSERT_TRUE(listingEnds(screen->state()));
}

TEST_F(AutoScreenViewTest, TheListShowsOwnersVerdictsSwitchesAndAnOpenNotice)
{
    seedHome();
    disabled[gui()].insert(QStringLiteral("com.google.keystone.agent"));
    runner->respond(QStringLiteral("/usr/bin/osascript"),
        FakeProcessRunner::exited(1, {}, "execution error: Operation not permitted (1)\n"));
    open(services());
    ASSERT_TRUE(listingEnds(screen->state()));
    settle();

    const QList<AutoStartupRow*> rows = screen->rows();
    ASSERT_EQ(rows.size(), 4);
    int badges = 0;
    for (AutoStartupRow* row : rows) {
        const StartupItem& item = row->state().item();
        EXPECT_EQ(row->toggle()->accessibleName(),
            QStringLiteral("Automatyczne uruchamianie: ") + item.displayName());
        badges += row->findChildren<OV3Badge*>(QStringLiteral("verdict-badge")).size();
        // The icon shows the owner the resolver found before the list came; without one,
        // the category's tile.
        auto* icon = row->findChild<OV3ObjectIcon*>(QStringLiteral("startup-icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->path(), owners->appPath(item)) << item.name().toStdString();
    }
    EXPECT_GE(badges, 1);
    // Only the updater runs from an installed bundle; the other jobs share no vendor with
    // any application here, so they keep their category's tile.
    const std::optional<QString> expectedOwners[] = {
        mac.system(QStringLiteral("/Applications/Dropbox.app")), std::nullopt, std::nullopt,
        std::nullopt, // no Google application on this Mac
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto* icon = rows[i]->findChild<OV3ObjectIcon*>(QStringLiteral("startup-icon"));
        EXPECT_EQ(icon->path(), expectedOwners[i]) << rows[i]->state().item().name().toStdString();
    }

    // A protected system job: its notice opens under the row.
    AutoStartupRow* daemon = rows[1];
    ASSERT_EQ(daemon->state().item().name(), QStringLiteral("com.example.daemon"));
    daemon->toggle()->click();
    ASSERT_TRUE(waitUntil([daemon] { return !daemon->state().busy(); }));
    settle();
    ASSERT_TRUE(daemon->notice()->isVisible());
    // The notice is inset 18 pt at the sides and 12 pt from the line below it.
    const QWidget* box = daemon->findChild<QWidget*>(QStringLiteral("startup-error-box"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mapTo(daemon, QPoint()).x(), 18);
    EXPECT_EQ(box->width(), daemon->width() - 36);
    EXPECT_EQ(daemon->noticeDivider()->mapTo(daemon, QPoint()).y(),
        box->mapTo(daemon, QPoint()).y() + box->height() + 12);
    snap(QStringLiteral("list"));
}

TEST_F(AutoScreenViewTest, InTheSmallestWindowEveryDescriptionIsShownWhole)
{
    seedHome();
    open(services());
    ASSERT_TRUE(listingEnds(screen->state()));
    // The screen's width beside the sidebar in the smallest window.
    screen->resize(754, 640);
    settle();
    const QList<AutoStartupRow*> rows = screen->rows();
    ASSERT_FALSE(rows.isEmpty());
    int longer = 0;
    for (AutoStartupRow* row : rows) {
        const OV3TextBlock* detail = row->findChild<OV3Row*>()->detailText();
        ASSERT_NE(detail, nullptr);
        EXPECT_FALSE(detail->isTruncated()) << detail->text().toStdString();
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
        longer += detail->lines().size() > 2;
    }
    EXPECT_GE(longer, 1) << "a description longer than the two lines of a plain row";
}

TEST_F(AutoScreenViewTest, NothingFoundShowsTheEmptyStateBox)
{
    open(services());
    ASSERT_TRUE(listingEnds(screen->state()));
    settle();
    EXPECT_TRUE(named(QStringLiteral("auto-empty"))->isVisible());
    EXPECT_FALSE(screen->page()->footer()->isVisible());
    snap(QStringLiteral("empty"));
}

TEST_F(AutoScreenViewTest, AThousandItemsAreBuiltAStepAtATimeAsTheListScrollsToItsEnd)
{
    constexpr int count = 1000;
    StartupManager::Items items;
    for (int i = 0; i < count; ++i) {
        StartupItem::Fields fields;
        fields.name = QStringLiteral("com.example.agent%1").arg(i);
        fields.displayName = QStringLiteral("Agent %1").arg(i);
        fields.filePath = QStringLiteral("/Library/LaunchAgents/com.example.agent%1.plist").arg(i);
        items.append(std::make_shared<StartupItem>(fields));
    }
    AutoScreenState::Services s = services();
    s.list = [items] {
        QPromise<StartupManager::Items> listing;
        listing.start();
        listing.addResult(items);
        listing.finish();
        return listing.future();
    };
    open(s);
    ASSERT_TRUE(listingEnds(screen->state()));
    settle();
    ASSERT_EQ(screen->state().rows().size(), count);
    const qsizetype first = screen->rows().size();
    EXPECT_GT(first, 0);
    EXPECT_LE(first, AutoScreen3::rowsPerStep) << "the list is not built all at once";
    QScrollBar* scroll = screen->page()->scrollArea()->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), scroll->pageStep()) << "the first step fills the screen";

    // Scrolling short of the end builds nothing; each scroll to the end builds one step more.
    scroll->setValue(scroll->pageStep() / 4);
    settle();
    EXPECT_EQ(screen->rows().size(), first);
    for (int step = 0; step < 3; ++step) {
        const qsizetype before = screen->rows().size();
        scroll->setValue(scroll->maximum());
        settle();
        ASSERT_GT(screen->rows().size(), before);
        ASSERT_LE(screen->rows().size(), before + AutoScreen3::rowsPerStep);
    }
    const QList<AutoStartupRow*> rows = screen->rows();
    for (qsizetype i = 0; i < rows.size(); ++i)
        ASSERT_EQ(&rows[i]->state().item(), items[i].get()) << i;

    // A new listing, asked for from the top, starts again from its first step.
    scroll->setValue(0);
    settle();
    screen->state().startScan();
    ASSERT_TRUE(listingEnds(screen->state()));
    settle();
    EXPECT_LE(screen->rows().size(), AutoScreen3::rowsPerStep);
}

} // namespace
