#include "Platform/FileSystem.h"

#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

TEST(FileSystem, ExistsCountsALinkThatPointsNowhere)
{
    MacHomeBuilder mac;
    EXPECT_TRUE(Platform::FileSystem::exists(mac.file("a.txt")));
    EXPECT_TRUE(Platform::FileSystem::exists(mac.folder("Folder")));
    EXPECT_TRUE(Platform::FileSystem::exists(mac.symlink("dangling", "/nonexistent/x")));
    EXPECT_FALSE(Platform::FileSystem::exists(mac.inHome("missing")));
    EXPECT_FALSE(Platform::FileSystem::exists(QString()));
}

TEST(FileSystem, MoveWithoutReplacingNeverOverwrites)
{
    MacHomeBuilder mac;
    const QString file = mac.file("from/file.txt", "moved");
    const QString folder = mac.file("from/folder/inner.txt", "inner");
    const QString taken = mac.file("to/taken.txt", "taken");
    const QString link = mac.symlink("to/link", "/nonexistent/x");

    EXPECT_FALSE(Platform::FileSystem::moveWithoutReplacing(file, taken));
    EXPECT_EQ(errno, EEXIST) << "callers tell an occupied place from other failures";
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

    EXPECT_FALSE(Platform::FileSystem::moveWithoutReplacing(file, mac.inHome("to/again.txt")))
        << "the source is gone";
}
