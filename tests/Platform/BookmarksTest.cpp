/*
 * Makes bookmarks of real folders in a temporary directory, changes the folders and checks what
 * each bookmark resolves to. A bookmark must follow a folder renamed beside its old place, accept
 * another folder at the old path, and give nothing once neither is there. Bytes that are no
 * well-formed bookmark must give nothing too.
 */
#include "Platform/Bookmarks.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class BookmarksTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    Platform::LinuxBookmarks bookmarks;

    QString folder(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }
};

} // namespace

TEST_F(BookmarksTest, AFolderIsFoundWhereItWasRenamedInPlaceOrNotAtAll)
{
    struct Case {
        const char* name;
        std::function<void(const QString& original)> change;
        // The flag beside the path is false only for the untouched folder; a new path or a new
        // folder at the old path makes it true. No value means that the bookmark leads nowhere.
        std::optional<Platform::ResolvedBookmark> expected;
    };
    const QString renamed = dir.filePath(QStringLiteral("Renamed"));
    const Case cases[] = {
        { "untouched", [](const QString&) {},
            Platform::ResolvedBookmark { dir.filePath(QStringLiteral("Disk")), false } },
        { "renamed in place", [&](const QString& original) { QDir().rename(original, renamed); },
            Platform::ResolvedBookmark { renamed, true } },
        { "replaced by another folder",
            // The new folder exists before the old one goes, so it cannot take its inode.
            [&](const QString& original) {
                const QString other = dir.filePath(QStringLiteral("Other"));
                QDir().mkpath(other);
                QDir(original).removeRecursively();
                QDir().rename(other, original);
            },
            Platform::ResolvedBookmark { dir.filePath(QStringLiteral("Disk")), true } },
        { "moved elsewhere",
            [&](const QString& original) {
                // The folder still exists, but under another parent, and the bookmark is not
                // expected to find it there.
                QDir().mkpath(dir.filePath(QStringLiteral("Else")));
                QDir().rename(original, dir.filePath(QStringLiteral("Else/Disk")));
            },
            std::nullopt },
        { "deleted", [](const QString& original) { QDir(original).removeRecursively(); },
            std::nullopt },
    };
    for (const Case& c : cases) {
        // Folders left by an earlier case would spoil a later one: the rename needs its target
        // name free, and the end of the loop removes only the original path.
        QDir(dir.filePath(QStringLiteral("Else"))).removeRecursively();
        QDir(renamed).removeRecursively();
        const QString original = folder(QStringLiteral("Disk"));
        // Made before the change, so the bookmark describes the folder as it was.
        const auto bookmark = bookmarks.make(original);
        ASSERT_TRUE(bookmark) << c.name;
        c.change(original);
        EXPECT_EQ(bookmarks.resolve(*bookmark), c.expected) << c.name;
        QDir(original).removeRecursively();
    }
}

TEST_F(BookmarksTest, OnlyFoldersAreBookmarkedAndOnlyOurOwnBookmarksResolve)
{
    QFile file(dir.filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(bookmarks.make(file.fileName()));
    EXPECT_FALSE(bookmarks.make(dir.filePath(QStringLiteral("missing"))));
    // The last two begin alike, but one has a letter where the other has a number, and the other
    // ends with nothing after its last line break.
    for (const QByteArray& foreign :
        { QByteArray(), QByteArray("book\nmark"), QByteArray("zorbelin-bookmark 1\nx\n1\n/tmp"),
            QByteArray("zorbelin-bookmark 1\n1\n2\n") })
        EXPECT_FALSE(bookmarks.resolve(foreign)) << foreign.toStdString();
    // A name with a line break survives.
    const QString odd = folder(QStringLiteral("two\nlines"));
    const auto bookmark = bookmarks.make(odd);
    ASSERT_TRUE(bookmark);
    // The outer parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(bookmarks.resolve(*bookmark), (Platform::ResolvedBookmark { odd, false }));
    EXPECT_TRUE(bookmarks.startAccessing(odd));
}
