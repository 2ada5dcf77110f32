/*
 * Checks the file operations that must not overwrite anything or be led astray by a link. Each
 * test builds a small tree in a temporary home and looks at both the result and the state left on
 * disk. Where callers need the reason for a failure, errno is checked as well. Folders are opened
 * below a descriptor already held, and parents below a prefix in which links are allowed.
 */
#include "Platform/FileSystem.h"

#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

TEST(FileSystem, ExistsCountsALinkThatPointsNowhere)
{
    MacHomeBuilder mac;
    EXPECT_TRUE(Platform::FileSystem::exists(mac.file("a.txt")));
    EXPECT_TRUE(Platform::FileSystem::exists(mac.folder("Folder")));
    // A check that follows links would report this one as missing, though its name is taken.
    EXPECT_TRUE(Platform::FileSystem::exists(mac.symlink("dangling", "/nonexistent/x")));
    EXPECT_FALSE(Platform::FileSystem::exists(mac.inHome("missing")));
    EXPECT_FALSE(Platform::FileSystem::exists(QString()));
}

TEST(FileSystem, MoveWithoutReplacingNeverOverwrites)
{
    MacHomeBuilder mac;
    const QString file = mac.file("from/file.txt", "moved");
    // This is the file inside the folder; the move of the whole folder below takes its parent
    // path.
    const QString folder = mac.file("from/folder/inner.txt", "inner");
    const QString taken = mac.file("to/taken.txt", "taken");
    const QString link = mac.symlink("to/link", "/nonexistent/x");

    EXPECT_FALSE(Platform::FileSystem::moveWithoutReplacing(file, taken));
    // Read straight after the failed move, before another call can change errno.
    EXPECT_EQ(errno, EEXIST) << "callers tell an occupied place from other failures";
    // The link leads nowhere, yet it occupies the name; a plain rename() would replace it.
    EXPECT_FALSE(Platform::FileSystem::moveWithoutReplacing(file, link));
    EXPECT_EQ(TestFiles::read(taken), "taken");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(TestFiles::read(file), "moved");

    EXPECT_TRUE(Platform::FileSystem::moveWithoutReplacing(file, mac.inHome("to/file.txt")));
    EXPECT_EQ(TestFiles::read(mac.inHome("to/file.txt")), "moved");
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(Platform::FileSystem::moveWithoutReplacing(
        QFileInfo(folder).absolutePath(), mac.inHome("to/folder")));
    EXPECT_EQ(TestFiles::read(mac.inHome("to/folder/inner.txt")), "inner");

    // The file was moved away above, so a free target is not enough for success.
    EXPECT_FALSE(Platform::FileSystem::moveWithoutReplacing(file, mac.inHome("to/again.txt")))
        << "the source is gone";
}

TEST(FileSystem, OpeningBelowAFolderNeverFollowsALinkAndMakesMissingFoldersOnlyWhenAsked)
{
    MacHomeBuilder mac;
    mac.file("a/b/c/inside.txt", "inside");
    mac.file("elsewhere/c/secret.txt", "secret");
    mac.symlink("a/link", mac.inHome("elsewhere"));
    const Platform::Descriptor home(
        ::open(QFile::encodeName(mac.home()).constData(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(home);
    using Platform::FileSystem::MissingFolders;

    // An error of 0 means that the folder should open. The path with two dots would lead to the
    // existing a/b/c, yet it is refused with EINVAL; single dots, doubled slashes and a trailing
    // slash are accepted.
    struct Case {
        const char* relative;
        MissingFolders missing;
        const char* holds; // a file the opened folder holds; none when the open fails
        int error;
    } const cases[] = {
        { "a/b/c", MissingFolders::fail, "inside.txt", 0 },
        { "./a//b/c/", MissingFolders::fail, "inside.txt", 0 },
        { "", MissingFolders::fail, "a", 0 },
        // A link met where a folder is wanted is no folder to the kernel.
        { "a/link", MissingFolders::fail, nullptr, ENOTDIR },
        { "a/link/c", MissingFolders::make, nullptr, ENOTDIR },
        { "a/b/../b/c", MissingFolders::fail, nullptr, EINVAL },
        { "a/b/c/inside.txt", MissingFolders::fail, nullptr, ENOTDIR },
        { "a/new/deeper", MissingFolders::fail, nullptr, ENOENT },
        { "a/new/deeper", MissingFolders::make, nullptr, 0 },
    };
    // The order counts: a/new/deeper is first asked for without making folders and must be
    // missing, and only the last case creates it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        // Cleared so that an error left by the previous case cannot pass for this one's.
        errno = 0;
        const Platform::Descriptor opened
            = Platform::FileSystem::openFolderBelow(home.get(), c.relative, c.missing);
        EXPECT_EQ(bool(opened), c.error == 0);
        if (!opened) {
            EXPECT_EQ(errno, c.error);
            continue;
        }
        if (c.holds) {
            struct stat info;
            // Finding a known name through the descriptor shows that the right folder was opened,
            // not merely some folder.
            EXPECT_EQ(::fstatat(opened.get(), c.holds, &info, AT_SYMLINK_NOFOLLOW), 0);
        }
    }
    EXPECT_TRUE(QFileInfo(mac.inHome("a/new/deeper")).isDir());
    EXPECT_FALSE(QFileInfo::exists(mac.inHome("elsewhere/c/c"))) << "nothing made through the link";

    // The parent of a path: links followed only inside the trusted part.
    const QByteArray trusted = QFile::encodeName(mac.home());
    EXPECT_TRUE(
        Platform::FileSystem::openParentWithoutLinks(trusted + "/a/b/c/inside.txt", trusted));
    EXPECT_FALSE(
        Platform::FileSystem::openParentWithoutLinks(trusted + "/a/link/c/secret.txt", trusted));
    // The same path as in the refused call before, but now the link is part of the prefix given as
    // second argument and may be followed.
    EXPECT_TRUE(Platform::FileSystem::openParentWithoutLinks(
        trusted + "/a/link/c/secret.txt", trusted + "/a/link"));
    // Two dots as the last name are refused although the path begins with the prefix; the next
    // path fails because it does not begin with it.
    EXPECT_FALSE(Platform::FileSystem::openParentWithoutLinks(trusted + "/a/b/..", trusted));
    EXPECT_FALSE(Platform::FileSystem::openParentWithoutLinks("/other/x", trusted));
}
