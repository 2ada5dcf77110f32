/*
 * Checks what the icon widget shows over its life: a symbol tile or initials at first, then the
 * file's icon once a load has delivered it. Showing the widget starts the load, hiding it drops
 * the load, and setPath replaces it. The fixture gives each widget a loader whose work is queued
 * in pending, so a test decides when that work runs, and checks both the pixels and the shared
 * cache afterwards.
 */
#include "DesignSystem3/Graphics/OV3ObjectIcon.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Graphics/OV3ObjectIconLoader.h"
#include "support/FakeFileIcons.h"
#include "support/Pixels.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace
{

// Icons whose background work runs only when the test says so.
class OV3ObjectIconTest : public ::testing::Test
{
protected:
    // Safari is the one item that exists unless a test inserts more, so a path such as /nowhere
    // ends at the fallback.
    OV3ObjectIconTest() { icons->present = { QStringLiteral("/Applications/Safari.app") }; }

    std::unique_ptr<OV3ObjectIcon> icon(std::optional<QString> path, std::optional<QString> symbol)
    {
        // The loader is built here so that its executor, icon source and cache are the fixture's
        // own and can be inspected.
        auto* loader = new OV3ObjectIconLoader(
            nullptr, [this](std::function<void()> work) { pending.push_back(std::move(work)); },
            icons, &cache);
        return std::make_unique<OV3ObjectIcon>(std::move(path), QStringLiteral("Safari"), 44,
            std::move(symbol), OV3::IconStyle::blue, nullptr, loader);
    }

    void runBackground()
    {
        // The batch is moved out before it runs, so work queued meanwhile goes into the emptied
        // vector and waits for the next call instead of growing the one being looped over. A
        // moved-from vector has no promised content, hence the clear.
        auto work = std::move(pending);
        pending.clear();
        for (auto& w : work)
            w();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<FakeFileIcons> icons = std::make_shared<FakeFileIcons>();
    OV3ObjectIconCache cache;
    std::vector<std::function<void()>> pending;
};

const QString safari = QStringLiteral("/Applications/Safari.app");

} // namespace

TEST_F(OV3ObjectIconTest, ShowsTheLoadedIconOnceItArrives)
{
    auto view = icon(safari, QStringLiteral("folder.fill"));
    EXPECT_EQ(view->size(), QSize(44, 44));
    view->show();
    EXPECT_FALSE(view->showsImage());
    runBackground();
    ASSERT_TRUE(view->showsImage());
    EXPECT_TRUE(
        Pixels::near(Pixels::at(Pixels::grab(*view), 22, 22), FakeFileIcons::colourFor(safari), 2));
    EXPECT_EQ(cache.count(), 1);

    // A second icon for the same path shows it at once, without a background task.
    auto again = icon(safari, std::nullopt);
    again->show();
    EXPECT_TRUE(again->showsImage());
    EXPECT_TRUE(pending.empty());
}

TEST_F(OV3ObjectIconTest, FallbackIsTheSymbolTileElseTheInitials)
{
    auto withSymbol = icon(std::nullopt, QStringLiteral("stop.fill"));
    auto withInitials = icon(QStringLiteral("/nowhere"), std::nullopt);
    withSymbol->show();
    withInitials->show();
    runBackground();
    EXPECT_FALSE(withInitials->showsImage());
    // The widget without a path asks nothing, so the single existence test comes from /nowhere.
    EXPECT_EQ(icons->existenceTests, 1);

    const QImage expected = Pixels::paint(QSize(44, 44), [](QPainter& p) {
        OV3Icon3D::paint(
            p, QRectF(0, 0, 44, 44), OV3::IconStyle::blue, QStringLiteral("stop.fill"));
    });
    // Exact equality is possible because the expected tile is painted by OV3Icon3D at the same
    // size, style and symbol.
    EXPECT_EQ(Pixels::grab(*withSymbol), expected);

    // The initials tile: the blue gradient from (111, 140, 255) at the top left.
    const QImage initials = Pixels::grab(*withInitials);
    // Probed 8 pixels in to stay clear of the rounded corner. The tolerance of 20 covers the way
    // the gradient has already gone by then.
    const QColor corner = Pixels::at(initials, 8, 8);
    EXPECT_TRUE(Pixels::near(corner, QColor(111, 140, 255), 20)) << corner;
    const QColor far = Pixels::at(initials, 38, 38);
    EXPECT_TRUE(Pixels::near(far, QColor(59, 91, 219), 20)) << far;
    // Nearly white pixels come from the letters, as both ends of the gradient are far darker.
    EXPECT_GT(
        Pixels::count(initials, [](const QColor& c) { return Pixels::lightness(c) > 240; }), 20);
}

TEST_F(OV3ObjectIconTest, AChangedPathNeverShowsTheOldIcon)
{
    const QString other = QStringLiteral("/Applications/Mail.app");
    icons->present.insert(other);
    auto view = icon(safari, QStringLiteral("folder.fill"));
    view->show();
    // Safari's work is set aside so that it can finish after the path has changed, while the work
    // for the new path lands in the emptied pending.
    auto safariLoad = std::move(pending);
    pending.clear();

    view->setPath(other);
    EXPECT_FALSE(view->showsImage());
    // The old load finishes late: dropped, not cached, not shown.
    for (auto& w : safariLoad)
        w();
    // Gives the late result its chance to arrive; without this the checks below would pass before
    // it could do any harm.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->showsImage());
    EXPECT_FALSE(cache.object(safari));

    runBackground();
    ASSERT_TRUE(view->showsImage());
    EXPECT_TRUE(
        Pixels::near(Pixels::at(Pixels::grab(*view), 22, 22), FakeFileIcons::colourFor(other), 2));
}

TEST_F(OV3ObjectIconTest, LeavingTheScreenDropsTheLoad)
{
    auto view = icon(safari, std::nullopt);
    view->show();
    view->hide();
    // The task still runs after the hide, but its result is dropped, so the count stays 0.
    runBackground();
    EXPECT_FALSE(view->showsImage());
    EXPECT_EQ(cache.count(), 0);

    // Shown anew, it loads again; a trailing slash is another key.
    view->show();
    runBackground();
    EXPECT_TRUE(view->showsImage());
    icons->present.insert(safari + QLatin1Char('/'));
    auto slashed = icon(safari + QLatin1Char('/'), std::nullopt);
    slashed->show();
    // Safari's icon is cached by now, yet the path with the slash misses it and needs a load of
    // its own. That load brings the cache to 2 entries.
    EXPECT_FALSE(slashed->showsImage());
    runBackground();
    EXPECT_EQ(cache.count(), 2);
}

TEST_F(OV3ObjectIconTest, NoPathStartsNoWork)
{
    auto view = icon(std::nullopt, std::nullopt);
    view->show();
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(icons->existenceTests, 0);
}
