/*
 * Drains the stream of paths that a cleaner builds from a set of item ids and compares it with
 * files laid out in a made-up home. The fixture's list() calls next() until it gives no value, so
 * a listing test sees one complete result. The last two tests leave the cleaner out and drive
 * SafeTrashPathStream with their own producer and a tiny buffer, so that the producer outruns the
 * reader and has to wait or be refused.
 */
#include "JunkFixture.h"

#include <QSet>

#include <atomic>

namespace
{

class SafeTrashPathListingTest : public JunkFixture
{
protected:
    QStringList list(const QSet<QString>& ids)
    {
        const SafeTrashCleaner built = cleaner();
        const auto stream = built.enumeratePaths(ids);
        QStringList paths;
        while (const std::optional<QString> path = stream->next())
            paths << *path;
        return paths;
    }

    // Drops the order, for ids that yield several files where only the membership is checked.
    static QSet<QString> set(const QStringList& list) { return { list.begin(), list.end() }; }
};

} // namespace

TEST_F(SafeTrashPathListingTest, ListsFilesOfWalksAndWholeItemsAsOnePath)
{
    const QString report = mac.crashReport("Finder.ips");
    const QString inPackage = mac.crashReport("Tool.bundle/Contents/inner.crash");
    mac.crashReport("Retired/old.ips");
    const QString backup
        = mac.deviceBackup("0000", { QStringLiteral("iPhone"), {}, {}, {}, true, false });
    const QString workFolder = mac.macTemporaryItem("work-a1b2c3d4e5/f", 10, 4);
    // Creating a file renews its folder's modification time, so the folder is aged too. The
    // expected result is the folder as one path, not the file inside it.
    mac.aged(QFileInfo(workFolder).path(), 4);
    const QString protectedFile = mac.cacheFile("com.apple.Music", "x", 10);
    const QString cache = mac.cacheFile("com.app", "y", 10);
    // Nothing from this folder may appear: the caches listing below expects only the file of
    // com.app.
    protectedFolders << QFileInfo(protectedFile).path();

    // The listing enters packages, unlike the estimate and the clean.
    EXPECT_EQ(set(list({ id(mac.inHome("Library/Logs/DiagnosticReports"), "extensionFiltered") })),
        set({ report, inPackage }));
    EXPECT_EQ(set(list({ id(backup, "wholeDirectory") })),
        set({ backup + "/Manifest.db", backup + "/Info.plist" }));
    EXPECT_EQ(list({ id(mac.paths()->macTemporaryFolder, "patternFiltered") }),
        QStringList { QFileInfo(workFolder).path() });
    EXPECT_EQ(list({ id(mac.inHome("Library/Caches"), "entireContents") }), QStringList { cache });
}

TEST_F(SafeTrashPathListingTest, FollowsTableOrderSkipsMissingFoldersAndEndsWhenEmpty)
{
    const QString cache = mac.cacheFile("com.app", "y", 10);
    const QString tool = mac.fileOfSize(".cache/pip/z", 10);
    EXPECT_TRUE(list({}).isEmpty());
    EXPECT_TRUE(list({ "nothing|entireContents" }).isEmpty());
    // The ids name .cache before Library/Caches, yet the file of Library/Caches is expected first.
    // The .npm folder was not created here and adds nothing.
    EXPECT_EQ(list({ id(mac.inHome(".cache"), "entireContents"),
                  id(mac.inHome(".npm/_cacache"), "entireContents"),
                  id(mac.inHome("Library/Caches"), "entireContents") }),
        QStringList({ cache, tool }));
}

TEST(SafeTrashPathStream, AFullBufferMakesTheProducerWaitAndLosesNothing)
{
    SafeTrashPathStream stream(
        [](const std::function<bool(const QString&)>& yield) {
            for (int i = 0; i < 5000; ++i)
                if (!yield(QString::number(i)))
                    return;
        },
        4);
    QStringList all;
    // An empty batch marks the end, so the stream may not hand one out while numbers are still to
    // come.
    for (QStringList batch = stream.nextBatch(3); !batch.isEmpty(); batch = stream.nextBatch(3))
        all += batch;
    ASSERT_EQ(all.size(), 5000);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(all[i], QString::number(i));
    EXPECT_FALSE(stream.next().has_value());
}

TEST(SafeTrashPathStream, TheProducerStopsOnceTheConsumerCancels)
{
    std::atomic<int> offered = 0;
    std::atomic<bool> sawRefusal = false;
    {
        SafeTrashPathStream stream(
            [&](const std::function<bool(const QString&)>& yield) {
                for (int i = 0; i < 1'000'000; ++i) {
                    ++offered;
                    if (!yield(QString::number(i))) {
                        sawRefusal = true;
                        return;
                    }
                }
            },
            2);
        EXPECT_EQ(stream.next(), QStringLiteral("0"));
        stream.cancel();
        EXPECT_FALSE(stream.next().has_value());
    }
    // Joined by the destructor: the walk ended at the first refused path, far from its end.
    EXPECT_TRUE(sawRefusal);
    // One path was taken, two fill the buffer and a fourth waits for room until it is refused: 1 +
    // 2 + 1 = 4.
    EXPECT_LE(offered.load(), 4);
}
