/*
 * Shreds small files on a pool and checks the store's progress, its result, the log and what is
 * left on disk. A run goes on in the background once shred() has returned, so one test waits for
 * the finished signal and the other for the pool. The second test holds the run at a gate, which
 * lets it try further runs and destroy the store at a known moment.
 */
#include "App/ShredStore.h"

#include "Foundation/ByteCountText.h"
#include "Services/Core/AppLogger.h"
#include "Services/Shredder/FileShredder.h"
#include "support/LoggedLines.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>

namespace
{

class ShredStoreTest : public ::testing::Test
{
protected:
    TemporaryFolder dir;
    TemporaryFolder logFolder;
    AppLogger logger { logFolder.path() };
    QThreadPool pool;

    QByteArray at(const QString& name) const { return QFile::encodeName(dir.filePath(name)); }
    ShredItemPtr item(const QString& name, int bytes)
    {
        TestFiles::write(dir.filePath(name), QByteArray(bytes, 'x'));
        return FileShredder::makeItem(at(name));
    }
    QStringList infoLines()
    {
        QStringList lines = loggedLines(logger);
        lines.removeIf([](const QString& line) { return !line.startsWith(u"[INFO]"); });
        return lines;
    }
};

TEST_F(ShredStoreTest, ARunEndsWithItsMeasuredResultAndOneSummaryLine)
{
    ShredStore store({ &logger, &pool, {} });
    const QList<ShredItemPtr> items = { item("a.bin", 5000), item("b/c.bin", 7000) };
    // Taken before the run and from the items themselves, so the expected total does not assume
    // that an item's size equals the 5000 and 7000 bytes written.
    const qint64 sizes = items[0]->size() + items[1]->size();
    QSignalSpy finished(&store, &ShredStore::finished);

    ASSERT_TRUE(store.shred(items));
    EXPECT_TRUE(store.shredding());
    // The total is set before shred() returns; no event has been processed yet.
    EXPECT_EQ(store.progress(), (ShredProgress { 0, 2, QString(), 0 }));
    ASSERT_TRUE(finished.wait(10000));

    EXPECT_FALSE(store.shredding());
    EXPECT_EQ(store.lastResult(), (FileShredder::Result { 2, sizes, {} }));
    EXPECT_EQ(store.progress(), (ShredProgress { 2, 2, dir.filePath("b/c.bin"), sizes }));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.bin")));
    EXPECT_EQ(infoLines(),
        QStringList { QStringLiteral("[INFO] [shredder] Niszczarka 3.0: zniszczono 2, rozmiar "
                                     "usuniętych danych: ")
            + OV3::Format::fileSize(sizes) });
}

TEST_F(ShredStoreTest, NoSecondRunStartsWhileOneIsUnderWayAndTheSummaryOutlivesTheStore)
{
    // The worker blocks in the hook until this promise is set, so the run is surely under way
    // during the checks below. The future is shared because the hook keeps a copy.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto store = std::make_unique<ShredStore>(ShredStore::Services {
        &logger, &pool, [released](const ShredTarget&) { released.wait(); } });
    const ShredItemPtr first = item("first", 100);
    ASSERT_TRUE(store->shred({ first }));
    EXPECT_FALSE(store->shred({ item("second", 100) }));
    EXPECT_FALSE(store->shred({}));
    // The screen that asked is long gone; the store too.
    store.reset();
    // Opened only after the store is gone, so the rest of the run, its summary line included, has
    // to manage without it.
    release.set_value();
    pool.waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(dir.filePath("first")));
    EXPECT_TRUE(QFile::exists(dir.filePath("second")));
    EXPECT_EQ(infoLines().size(), 1);
}

} // namespace
