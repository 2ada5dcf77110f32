/*
 * Checks the functions that open and read regular files only. They must turn away FIFOs, folders
 * and devices without blocking, treat the limit as all or nothing for a whole read, return the end
 * of a file for a tail read, and follow links unless told not to.
 */
#include "Platform/RegularFile.h"

#include "support/TemporaryFolder.h"
#include "support/UnwrittenFifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace FileSystem = Platform::FileSystem;

namespace
{

// The QFile is closed when the function returns, so the bytes are in the file before a caller uses
// the path.
QString written(const TemporaryFolder& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

} // namespace

TEST(RegularFile, AFifoAFolderOrADeviceIsNeitherWaitedOnNorRead)
{
    TemporaryFolder folder;
    UnwrittenFifo fifo(folder.filePath("placed"));
    ASSERT_TRUE(fifo.made());
    const QByteArray fifoPath = QFile::encodeName(folder.filePath("placed"));
    EXPECT_FALSE(FileSystem::openRegularFile(fifoPath));
    EXPECT_FALSE(FileSystem::readRegularFile(fifoPath, 1024).has_value());
    EXPECT_FALSE(FileSystem::readRegularFileTail(folder.filePath("placed"), 1024).has_value());
    // Refusing is not enough: an open that waited for a writer would have hung, so the FIFO is
    // asked whether that happened.
    EXPECT_FALSE(fifo.wasWaitedOn());

    EXPECT_FALSE(FileSystem::readRegularFile(folder.path(), 1024).has_value());
    EXPECT_FALSE(FileSystem::readRegularFile(QByteArray("/dev/zero"), 1024).has_value());
    EXPECT_FALSE(FileSystem::readRegularFile(folder.filePath("missing"), 1024).has_value());
}

TEST(RegularFile, ReadsUpToTheLimitAndNothingOfALargerFile)
{
    TemporaryFolder folder;
    const QString path = written(folder, "data", "0123456789");
    EXPECT_EQ(FileSystem::readRegularFile(path, 10), QByteArray("0123456789"));
    // A limit of 9 for ten bytes gives no value at all, not the first nine.
    EXPECT_EQ(FileSystem::readRegularFile(path, 9), std::nullopt);
    // An empty file within a limit of 0 is a success with no bytes, distinct from the nullopt of a
    // failure.
    EXPECT_EQ(FileSystem::readRegularFile(written(folder, "empty", {}), 0), QByteArray());

    // The tail is the last 4 of ten bytes, and cut tells that something came before it. A limit
    // equal to the size leaves cut false.
    const auto tail = FileSystem::readRegularFileTail(path, 4);
    ASSERT_TRUE(tail.has_value());
    EXPECT_EQ(tail->bytes, "6789");
    EXPECT_TRUE(tail->cut);
    const auto whole = FileSystem::readRegularFileTail(path, 10);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->bytes, "0123456789");
    EXPECT_FALSE(whole->cut);
}

TEST(RegularFile, ALinkIsFollowedOnlyWhenAsked)
{
    TemporaryFolder folder;
    written(folder, "target", "x");
    const QByteArray link = QFile::encodeName(folder.filePath("link"));
    ASSERT_EQ(::symlink("target", link.constData()), 0);
    EXPECT_EQ(FileSystem::readRegularFile(link, 10), QByteArray("x"));
    // The false refuses a path that is itself a link, though its target could be read.
    EXPECT_EQ(FileSystem::readRegularFile(link, 10, false), std::nullopt);
}
