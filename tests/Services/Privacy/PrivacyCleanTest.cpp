/*
 * Checks that cleaning moves locations to the Trash and reports how many moved and how many bytes
 * they held. cleanBlocking and clean take paths as raw bytes and work through them in order, using
 * either the fake Trash or a Move function from the caller, which can end the run early. The tests
 * compare the returned count and size with the requests the fake recorded and with what is left on
 * disk.
 */
#include "Services/Privacy/PrivacyCleaner.h"

#include "PrivacyFixture.h"
#include "Services/Core/FileOperations.h"
#include "Services/FileWalk/FolderListing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

using PrivacyCleaner::CleanResult;

class PrivacyCleanTest : public PrivacyFixture
{
protected:
    // Names are listed as bytes, so one that is not valid UTF-8 can be compared exactly. A Trash
    // that cannot be listed counts as empty.
    QList<QByteArray> trashNames() const
    {
        return FileWalk::listNames(
            raw(mac.inHome(QStringLiteral(".Trash"))), FileWalk::RootLink::refuse, true)
            .value_or(QList<QByteArray> {});
    }
    static bool present(const QByteArray& path)
    {
        // lstat looks at the link itself, so a symlink's presence does not depend on its target.
        struct stat st;
        return ::lstat(path.constData(), &st) == 0;
    }
};

} // namespace

TEST_F(PrivacyCleanTest, MovesWhatIsThereAndCountsOnlyWhatMoved)
{
    const QString cache = mac.folder(QStringLiteral("Library/Caches/com.apple.Safari"));
    mac.fileOfSize(QStringLiteral("Library/Caches/com.apple.Safari/Cache.db"), 4000);
    mac.fileOfSize(QStringLiteral("Library/Caches/com.apple.Safari/fsCachedData/A1"), 1000);
    const QString inside = mac.inHome(QStringLiteral("Library/Caches/com.apple.Safari/Cache.db"));
    const QString target = mac.fileOfSize(QStringLiteral("Documents/keep.txt"), 5000);
    const QString link
        = mac.symlink(QStringLiteral("Library/Cookies/Cookies.binarycookies"), target);
    // The bytes B3, F3 and BC do not form valid UTF-8 here. The literal is split before the d
    // because d is a hex digit and would otherwise be read as part of the escape for F3.
    const QByteArray odd = raw(mac.folder(QStringLiteral("Downloads")))
        + "/faktura-\xb3\xf3"
          "d\xbc.pdf";
    ASSERT_TRUE(writeRaw(odd, 250));
    const QList<QByteArray> paths { raw(mac.inHome(QStringLiteral("Library/Safari/History.db"))),
        raw(cache), raw(inside), raw(link), odd };

    // Three of the five paths count. History.db does not exist, and Cache.db has already gone with
    // its folder, which comes before it in the list. The size is 4000 + 1000 for the folder, the
    // length of the target's path for the link rather than the 5000 bytes it points to, and 250
    // for the last file.
    EXPECT_EQ(PrivacyCleaner::cleanBlocking(paths),
        (CleanResult { 3, 5000 + qint64(target.toUtf8().size()) + 250 }));
    // Even the two paths that no longer exist are handed to the Trash; they are left out only from
    // the count.
    EXPECT_EQ(trash->nativeRequests(), paths);
    EXPECT_FALSE(present(raw(cache)));
    EXPECT_FALSE(present(raw(link)));
    EXPECT_FALSE(present(odd));
    // The link went, not what it named.
    EXPECT_TRUE(QFileInfo::exists(target));
    QList<QByteArray> inTrash = trashNames();
    std::sort(inTrash.begin(), inTrash.end());
    EXPECT_EQ(inTrash,
        (QList<QByteArray> { "Cookies.binarycookies", "com.apple.Safari",
            "faktura-\xb3\xf3"
            "d\xbc.pdf" }));
    EXPECT_TRUE(QFileInfo(mac.inHome(QStringLiteral(".Trash/Cookies.binarycookies"))).isSymLink());
    // Names the folder's own removal cannot decode are taken away by their bytes.
    ::unlink((raw(mac.inHome(QStringLiteral(".Trash/")))
        + "faktura-\xb3\xf3"
          "d\xbc.pdf")
                 .constData());
    EXPECT_TRUE(
        QFileInfo::exists(mac.inHome(QStringLiteral(".Trash/com.apple.Safari/fsCachedData/A1"))));
}

TEST_F(PrivacyCleanTest, ARefusedMoveAndAnEmptyListCountNothing)
{
    const QString file = mac.fileOfSize(QStringLiteral("Library/Logs/old.log"), 300);
    const QString other = mac.fileOfSize(QStringLiteral("Library/Logs/other.log"), 200);
    // A refused move leaves its file in place and does not end the run: the next file's 200 bytes
    // still count.
    trash->refused.insert(file);
    EXPECT_EQ(PrivacyCleaner::clean({ raw(file), raw(other) }).result(), (CleanResult { 1, 200 }));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(PrivacyCleaner::cleanBlocking({}), CleanResult {});
}

TEST_F(PrivacyCleanTest, EachLocationIsHandedToWhoAskedWhichMakesTheMoveOrStopsTheClean)
{
    const QString first = mac.fileOfSize(QStringLiteral("Library/Logs/first.log"), 300);
    const QString second = mac.fileOfSize(QStringLiteral("Library/Logs/second.log"), 200);
    const QString third = mac.fileOfSize(QStringLiteral("Library/Logs/third.log"), 100);
    QList<QByteArray> handed;
    // The outer optional says whether to go on, and nullopt there ends the clean. The inner one is
    // the outcome of a move that was tried.
    const PrivacyCleaner::Move move
        = [&handed](const QByteArray& path) -> std::optional<std::optional<QByteArray>> {
        handed << path;
        // The run stops after its first move.
        if (handed.size() > 1)
            return std::nullopt;
        return FileOperations::moveToTrashReturningURL(path);
    };
    EXPECT_EQ(PrivacyCleaner::cleanBlocking({ raw(first), raw(second), raw(third) }, move),
        (CleanResult { 1, 300 }));
    EXPECT_EQ(handed, (QList<QByteArray> { raw(first), raw(second) }))
        << "nothing is handed on once the clean was stopped";
    // second was handed over, but the function returned before calling the Trash, so only first
    // was requested and its 300 bytes stay counted.
    EXPECT_EQ(trash->nativeRequests(), QList<QByteArray> { raw(first) });
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_TRUE(QFileInfo::exists(third));
}
