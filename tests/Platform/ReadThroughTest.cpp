/*
 * Checks readThrough, which reads from a descriptor's current offset and returns the number of
 * bytes, 0 at the end or -1 on failure. The tests call it through piecesOf, which collects the
 * results of repeated calls so that a whole sequence can be compared at once.
 */
#include "Platform/ReadThrough.h"

#include "Platform/Descriptor.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace
{

constexpr qint64 kReadThroughMiB = 1'048'576;

std::vector<qint64> piecesOf(int fd, qint64 atMost)
{
    std::vector<qint64> pieces;
    // got starts at 1 so that the first call is made. The final 0 or -1 is kept in the result, and
    // the cap of ten pieces stops a call that never reports the end.
    for (qint64 got = 1; got > 0 && pieces.size() < 10;) {
        got = Platform::FileSystem::readThrough(fd, atMost);
        pieces.push_back(got);
    }
    return pieces;
}

} // namespace

TEST(ReadThrough, ReadsFromTheOffsetToTheEndInPiecesOfAtMostTheSizeAsked)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("f.bin"));
    constexpr qint64 size = 3 * kReadThroughMiB + 5;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(size, 'r')), size);
    }
    const Platform::Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY));
    ASSERT_TRUE(file);
    ASSERT_EQ(::lseek(file.get(), 1000, SEEK_SET), 1000);
    // Of 3,145,733 bytes, 1,000 are skipped: two full pieces, then 1,047,581 bytes, then 0 for the
    // end.
    EXPECT_EQ(piecesOf(file.get(), kReadThroughMiB),
        (std::vector<qint64> {
            kReadThroughMiB, kReadThroughMiB, size - 1000 - 2 * kReadThroughMiB, 0 }));
    EXPECT_EQ(::lseek(file.get(), 0, SEEK_CUR), size);
}

TEST(ReadThrough, WhatTheKernelCannotSendFromIsReadAndWhatCannotBeReadFails)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("w.bin")));
    const Platform::Descriptor writeOnly(::open(path.constData(), O_WRONLY | O_CREAT, 0600));
    ASSERT_EQ(::write(writeOnly.get(), "data", 4), 4);
    const Platform::Descriptor aFolder(
        ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const Platform::Descriptor pipeIn(ends[0]);
    {
        // The write end is closed at the end of this block. While it stayed open, a read of the
        // emptied pipe would wait instead of returning 0.
        const Platform::Descriptor pipeOut(ends[1]);
        ASSERT_EQ(::write(pipeOut.get(), QByteArray(100, 'p').constData(), 100), 100);
    }
    struct Case {
        const char* name;
        int fd;
        std::vector<qint64> pieces;
    };
    // With 60 bytes asked for at a time, the 100 in the pipe come as 60 and 40.
    const Case cases[] = {
        { "a pipe, read by copy", pipeIn.get(), { 60, 40, 0 } },
        { "a file open for writing only", writeOnly.get(), { -1 } },
        { "a folder", aFolder.get(), { -1 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(piecesOf(c.fd, 60), c.pieces) << c.name;
}
