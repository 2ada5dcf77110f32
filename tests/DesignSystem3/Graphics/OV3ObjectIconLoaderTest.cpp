/*
 * Follows an icon from a load request to the loader's image and the cache. A path already cached
 * is answered at once; otherwise the loader hands work to an executor, and the result comes back
 * later through the event loop. The fixture's executor merely queues that work, so a test can
 * change the path, cancel or destroy the loader before calling runBackground. In those cases the
 * result must reach neither the image nor the cache.
 */
#include "DesignSystem3/Graphics/OV3ObjectIconLoader.h"
#include "support/FakeFileIcons.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <deque>

namespace
{

// Background work waits until the test lets it run, so every interleaving is chosen.
class ObjectIconLoaderTest : public ::testing::Test
{
protected:
    std::deque<std::function<void()>> pending;
    std::shared_ptr<FakeFileIcons> icons = std::make_shared<FakeFileIcons>();
    OV3ObjectIconCache cache;

    // Loaders made here share one icon source and one cache, which is how a second loader can
    // profit from the first. Their executor captures the fixture and does nothing but append to
    // pending.
    std::unique_ptr<OV3ObjectIconLoader> makeLoader()
    {
        return std::make_unique<OV3ObjectIconLoader>(
            nullptr, [this](std::function<void()> work) { pending.push_back(std::move(work)); },
            icons, &cache);
    }
    void runBackground()
    {
        // Each task leaves the queue before it runs, so a task that queues another does not
        // disturb the loop, and the new one runs in the same call.
        while (!pending.empty()) {
            auto work = std::move(pending.front());
            pending.pop_front();
            work();
        }
        // Running the work is not enough: its result is delivered by the event loop, so the image
        // is checked after this.
        QCoreApplication::processEvents();
    }
    static QRgb colourOf(const OV3ObjectIconLoader& loader)
    {
        // Without an image the answer is 0, fully transparent, which cannot be mistaken for an
        // opaque icon colour.
        return loader.image() ? loader.image()->pixel(0, 0) : 0;
    }
};

} // namespace

TEST_F(ObjectIconLoaderTest, LoadsOnceThenServesFromTheCache)
{
    icons->present = { "/Applications/Safari.app" };
    auto first = makeLoader();
    first->load(QStringLiteral("/Applications/Safari.app"));
    EXPECT_FALSE(first->image());
    EXPECT_TRUE(icons->iconsMade.isEmpty());
    runBackground();
    ASSERT_TRUE(first->image());
    EXPECT_EQ(first->image()->size(), QSize(64, 64));
    EXPECT_EQ(colourOf(*first), FakeFileIcons::colourFor("/Applications/Safari.app").rgba());

    auto second = makeLoader();
    second->load(QStringLiteral("/Applications/Safari.app"));
    EXPECT_TRUE(second->image());
    // The hit was answered inside load: nothing was queued, and the count of existence tests stays
    // at the 1 from the first loader.
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(icons->existenceTests, 1);
}

TEST_F(ObjectIconLoaderTest, MissingItemOrNoPathKeepsTheFallbackAndCachesNothing)
{
    auto loader = makeLoader();
    loader->load(std::nullopt);
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(loader->image());

    loader->load(QStringLiteral("/nowhere/App.app"));
    runBackground();
    EXPECT_FALSE(loader->image());
    EXPECT_EQ(cache.count(), 0);
    // Not remembered as missing: the next load asks again.
    loader->load(QStringLiteral("/nowhere/App.app"));
    runBackground();
    EXPECT_EQ(icons->existenceTests, 2);
}

TEST_F(ObjectIconLoaderTest, ChangingThePathNeverShowsTheOldIcon)
{
    icons->present = { "/a", "/b" };
    QImage cachedB(64, 64, QImage::Format_ARGB32);
    cachedB.fill(0xff00ff00);
    // With /b cached beforehand, its load completes at once while the work for /a is still waiting
    // in the queue.
    cache.setObject(cachedB, "/b");
    auto loader = makeLoader();
    loader->load(QStringLiteral("/a"));
    loader->load(QStringLiteral("/b"));
    ASSERT_TRUE(loader->image());
    // The load for /a finishes late: it is dropped, neither shown nor cached.
    runBackground();
    EXPECT_EQ(colourOf(*loader), 0xff00ff00u);
    EXPECT_FALSE(cache.object("/a"));

    // /c is neither cached nor present. The image of /b has to go as soon as load is called,
    // before any work has run.
    loader->load(QStringLiteral("/c"));
    EXPECT_FALSE(loader->image()) << "a new path starts from the fallback";
}

TEST_F(ObjectIconLoaderTest, LeavingTheScreenBeforeTheLoadEndsLeavesNoEntry)
{
    icons->present = { "/a" };
    auto loader = makeLoader();
    loader->load(QStringLiteral("/a"));
    // Cancelling does not take the task out of pending. It still runs below, and its result is
    // what must be discarded.
    loader->cancel();
    runBackground();
    EXPECT_FALSE(loader->image());
    EXPECT_FALSE(cache.object("/a"));

    // A loader destroyed while its work runs is not reached by the result.
    loader->load(QStringLiteral("/a"));
    // The queued task outlives its loader here, so neither the task nor the delivery of its result
    // may depend on the loader still existing.
    loader.reset();
    runBackground();
    EXPECT_FALSE(cache.object("/a"));
}
