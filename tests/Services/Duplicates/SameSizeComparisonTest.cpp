/*
 * Checks, on real files in a temporary folder, that SameSizeComparison::of puts files with equal
 * bytes into sets, gives each set the SHA-1 of its content and names the files it could not read.
 * The tests write contents through the fixture, then pass the paths, a token, a chunk size and
 * often a read function wrapped around ::read. That wrapper counts bytes, shortens reads, fails
 * them or cancels the token, so a test can check how the files were read as well as the outcome.
 * Sets and unreadable files are given as positions in the list of paths passed in, in ascending
 * order.
 */
#include "Services/Duplicates/SameSizeComparison.h"

#include "Foundation/CancellationToken.h"

#include "Sha1Hex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Small chunks, so files of a few kilobytes take many rounds.
constexpr qint64 kChunk = 4096;

// The term i / 251 keeps chunks from repeating: i * 7 alone starts over every 256 bytes, so all
// chunks of 4096 would be equal. With it, byte 0 is seed and byte 4096 is seed + 16. Two seeds
// that differ as a char give files that differ at every byte.
QByteArray pattern(char seed, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// Takes its array by value, so the caller's content stays as it was. The position must lie inside
// the array, and the value must differ from the byte already there, or the copy is still alike.
QByteArray withByte(QByteArray bytes, qint64 at, char value)
{
    bytes[at] = value;
    return bytes;
}

class SameSizeComparisonTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    CancellationToken token;
    QThreadPool pool;
    // Counts on over all calls of write() in a test, so a second call adds new files instead of
    // overwriting those of the first.
    int written = 0;

    // Ranges of two chunks, four at most, read on the pool and the calling thread.
    SameSizeComparison::Spread spreadOver(qint64 size)
    {
        pool.setMaxThreadCount(3);
        return { &pool, 3, size, 2 * kChunk };
    }

    // Paths come back in the order of the contents, so a position in a result also finds the
    // content it stands for. Each QFile closes at the end of its round, which flushes the bytes
    // before anything compares them.
    std::vector<QByteArray> write(const std::vector<QByteArray>& contents)
    {
        std::vector<QByteArray> paths;
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const QString path = folder.filePath(QStringLiteral("f%1.bin").arg(++written));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(contents[i]);
            paths.push_back(QFile::encodeName(path));
        }
        return paths;
    }
};

} // namespace

TEST_F(SameSizeComparisonTest, FilesStillAlikeAtTheirEndsMakeSetsWithTheDigestOfTheirContent)
{
    const QByteArray a = pattern(1, 5 * kChunk + 123);
    const QByteArray b = pattern(2, a.size());
    // Alike for two chunks, then parting in the third.
    QByteArray x = a;
    x.replace(2 * kChunk + 5, 10, QByteArray(10, 'x'));
    QByteArray y = a;
    y.replace(2 * kChunk + 5, 10, QByteArray(10, 'y'));
    // Exactly three chunks long, so the last full read ends on the last byte and does not by
    // itself show that the file is over.
    const QByteArray whole = pattern(3, 3 * kChunk);
    struct Case {
        const char* name;
        std::vector<QByteArray> contents;
        std::vector<std::vector<std::size_t>> alike;
    };
    const Case cases[] = {
        { "all alike", { a, a, a }, { { 0, 1, 2 } } },
        { "parting at the first byte", { a, b, withByte(a, 0, 'q') }, {} },
        { "parting at the last byte", { a, withByte(a, a.size() - 1, 'q'), a }, { { 0, 2 } } },
        { "two sets parting midway", { x, y, y, x, a }, { { 0, 3 }, { 1, 2 } } },
        { "an end on a chunk's edge", { whole, whole }, { { 0, 1 } } },
        { "one file shorter than the other", { a, a.left(a.size() - 1) }, {} },
        { "one file longer, by a chunk", { whole, whole + pattern(4, kChunk), whole },
            { { 0, 2 } } },
    };
    for (const Case& c : cases) {
        const auto paths = write(c.contents);
        const SameSizeComparison result = SameSizeComparison::of(paths, token, kChunk);
        EXPECT_TRUE(result.unreadable.empty()) << c.name;
        // Stops the test on a wrong number of sets, since the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(result.alike.size(), c.alike.size()) << c.name;
        for (std::size_t i = 0; i < c.alike.size(); ++i) {
            EXPECT_EQ(result.alike[i].members, c.alike[i]) << c.name;
            EXPECT_EQ(result.alike[i].digest, sha1Hex(c.contents[c.alike[i].front()])) << c.name;
        }
    }
}

TEST_F(SameSizeComparisonTest, MoreFilesThanAreHeldOpenAreSplitByTheirFirstBytes)
{
    const QByteArray a = pattern(1, 9 * kChunk + 17);
    const QByteArray b = withByte(a, 100, 'z');
    // The second file parts from the first only in the ninth chunk, while b parts at byte 100,
    // inside the first. Sets 0, 2 and 3, 4 therefore need both an early and a late split.
    std::vector<QByteArray> many { a, withByte(a, 8 * kChunk, 'q'), a, b, b };
    // Seeds start at 5, the size of the list so far, and must stay below 257: that one wraps to 1
    // as a char and would make another copy of a.
    while (many.size() < SameSizeComparison::openAtMost + 20)
        many.push_back(pattern(char(many.size()), a.size()));
    // These copies alone outnumber openAtMost and share their first bytes with the odd file added
    // next, so first bytes cannot split them into smaller parts.
    std::vector<QByteArray> alikeAtFirst(SameSizeComparison::openAtMost + 2, a);
    alikeAtFirst.push_back(withByte(a, 5 * kChunk, 'q'));
    std::vector<std::size_t> allButLast(alikeAtFirst.size() - 1);
    for (std::size_t i = 0; i < allButLast.size(); ++i)
        allButLast[i] = i;
    struct Case {
        const char* name;
        std::vector<QByteArray> contents;
        std::vector<std::vector<std::size_t>> alike;
        // Each byte of each file read once; a part too large to compare side by side is
        // digested file by file from the start.
        bool readOnce;
    };
    const Case cases[] = {
        { "parting in and after the first bytes", many, { { 0, 2 }, { 3, 4 } }, true },
        { "too many alike in their first bytes", alikeAtFirst, { allButLast }, false },
    };
    for (const Case& c : cases) {
        const auto paths = write(c.contents);
        std::map<QByteArray, std::vector<int>> timesRead;
        const auto read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
            // The position is taken before the read moves it, so bytes are counted by their place
            // in the file, even when a file is opened again or read from the middle.
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            const ssize_t got = ::read(fd, buffer, std::size_t(size));
            std::vector<int>& times = timesRead[path];
            times.resize(std::size_t(a.size()));
            for (ssize_t i = 0; i < got; ++i)
                ++times[std::size_t(at + i)];
            return got;
        };
        // Room for far fewer descriptors than there are files.
        const qsizetype openNow = QDir(QStringLiteral("/proc/self/fd")).count();
        struct rlimit limit {
        };
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        struct rlimit lowered = limit;
        lowered.rlim_cur = rlim_t(openNow + 16);
        // Only the soft limit is lowered, which lets the process raise it again without
        // privileges.
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        const SameSizeComparison result = SameSizeComparison::of(paths, token, kChunk, read);
        // Restored before any result is checked: the limit holds for the whole process, and a
        // failed ASSERT returns from the test at once, leaving later tests with too few
        // descriptors.
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);

        EXPECT_TRUE(result.unreadable.empty()) << c.name;
        ASSERT_EQ(result.alike.size(), c.alike.size()) << c.name;
        for (std::size_t i = 0; i < c.alike.size(); ++i) {
            EXPECT_EQ(result.alike[i].members, c.alike[i]) << c.name;
            EXPECT_EQ(result.alike[i].digest, sha1Hex(c.contents[c.alike[i].front()])) << c.name;
        }
        ASSERT_EQ(timesRead.size(), paths.size()) << c.name;
        for (const QByteArray& path : paths) {
            const std::vector<int>& times = timesRead[path];
            EXPECT_EQ(std::count(times.begin(), times.end(), 0), 0) << c.name;
            if (c.readOnce) {
                EXPECT_EQ(std::count(times.begin(), times.end(), 1), a.size()) << c.name;
            }
        }
    }
}

TEST_F(SameSizeComparisonTest, EveryFileIsReadToItsEndAlsoAfterItPartsFromTheOthers)
{
    const QByteArray a = pattern(1, 7 * kChunk + 9);
    const auto paths = write({ a, withByte(a, 10, 'q'), withByte(a, 4 * kChunk, 'q'), a });
    std::map<QByteArray, qint64> bytesRead;
    // Short reads too: a read of a few bytes is not the end of a file.
    const auto read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
        // At most 1000 bytes a call, so a full chunk of 4096 takes five reads: four of 1000 and
        // one of 96.
        const ssize_t got = ::read(fd, buffer, std::size_t(std::min<qint64>(size, 1000)));
        bytesRead[path] += got > 0 ? got : 0;
        return got;
    };
    const SameSizeComparison result = SameSizeComparison::of(paths, token, kChunk, read);
    ASSERT_EQ(result.alike.size(), 1u);
    EXPECT_EQ(result.alike[0].members, (std::vector<std::size_t> { 0, 3 }));
    EXPECT_EQ(result.alike[0].digest, sha1Hex(a));
    ASSERT_EQ(bytesRead.size(), paths.size());
    // A total below the size means the reading stopped early, as it might for the second file,
    // which parts at byte 10; one above it means bytes were read twice.
    for (const QByteArray& path : paths)
        EXPECT_EQ(bytesRead[path], a.size()) << path.toStdString();
}

TEST_F(SameSizeComparisonTest, APairReadInRangesIsReadWholeAndOnlyAnAlikePairIsReadAgain)
{
    const QByteArray a = pattern(1, 9 * kChunk + 17);
    struct Case {
        const char* name;
        QByteArray other;
        bool alike;
    };
    const Case cases[] = {
        { "alike", a, true },
        { "parting at the first byte", withByte(a, 0, 'q'), false },
        { "parting in a middle range", withByte(a, 4 * kChunk + 1, 'q'), false },
        { "parting at the last byte", withByte(a, a.size() - 1, 'q'), false },
        { "one file grown since the walk", a + pattern(4, kChunk), false },
    };
    for (const Case& c : cases) {
        const auto paths = write({ a, c.other });
        std::mutex mutex;
        std::map<QByteArray, std::vector<int>> timesRead;
        // Short reads too, from every range at once.
        const auto read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
            // Holds only while no other range moves the position of the same descriptor between
            // this call and the read.
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            const ssize_t got = ::read(fd, buffer, std::size_t(std::min<qint64>(size, 1000)));
            // Taken after the read, so ranges can still read side by side; it guards the map and
            // the counts, which the threads share.
            const std::lock_guard lock(mutex);
            std::vector<int>& times = timesRead[path];
            // Ranges may report in any order, so the list grows to the furthest byte reached and
            // does not shrink. After 1000 bytes at 16384 it holds 17384 counts, and a later read
            // at 0 leaves that size alone. A failed read counts as 0 bytes.
            times.resize(std::max(times.size(), std::size_t(at + std::max<ssize_t>(got, 0))));
            for (ssize_t i = 0; i < got; ++i)
                ++times[std::size_t(at + i)];
            return got;
        };
        const SameSizeComparison result
            = SameSizeComparison::of(paths, token, kChunk, read, spreadOver(a.size()));
        EXPECT_TRUE(result.unreadable.empty()) << c.name;
        ASSERT_EQ(result.alike.size(), c.alike ? 1u : 0u) << c.name;
        if (c.alike) {
            EXPECT_EQ(result.alike[0].members, (std::vector<std::size_t> { 0, 1 })) << c.name;
            EXPECT_EQ(result.alike[0].digest, sha1Hex(a)) << c.name;
        }
        for (std::size_t f = 0; f < paths.size(); ++f) {
            // Only an alike pair's first file is read a second time, for its digest.
            const int expected = c.alike && f == 0 ? 2 : 1;
            const std::vector<int>& times = timesRead[paths[f]];
            const qint64 size = f == 0 ? a.size() : c.other.size();
            // The size shows how far the reading got, and the count below that no byte before that
            // was skipped or read too often. A grown file must be read to its new end, a chunk
            // past the size given to spreadOver().
            EXPECT_EQ(qint64(times.size()), size) << c.name << f;
            EXPECT_EQ(std::count(times.begin(), times.end(), expected), size) << c.name << f;
        }
    }
}

TEST_F(SameSizeComparisonTest, FilesThatCannotBeOpenedOrReadAreUnreadableAndTheRestStillCompare)
{
    const QByteArray a = pattern(1, 4 * kChunk);
    const auto paths = write({ a, a, a, a });
    // A FIFO swapped in for a file is neither waited on nor read.
    ASSERT_EQ(::unlink(paths[1].constData()), 0);
    // Nothing writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(paths[1].constData(), 0600), 0);
    ASSERT_TRUE(QFile::remove(QFile::decodeName(paths[3])));
    int calls = 0;
    const auto read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
        // Counts reads of this one file only: two succeed and each later one fails, so the error
        // comes after the file has already matched others.
        if (path == paths[2] && ++calls > 2) {
            errno = EIO;
            return -1;
        }
        return ::read(fd, buffer, std::size_t(size));
    };
    const auto unreadableWith = [&](const std::vector<QByteArray>& these) {
        return SameSizeComparison::of(these, token, kChunk, read);
    };
    const SameSizeComparison result = unreadableWith(paths);
    EXPECT_EQ(result.unreadable, (std::vector<std::size_t> { 1, 2, 3 }));
    // Only the first file is left readable, and a file alone makes no set.
    EXPECT_TRUE(result.alike.empty());

    // The file that fails late leaves the set it was in; the others still make one.
    calls = 0;
    // Without the reset above, paths[2] would fail at its first read here and not after it had
    // matched the others.
    const auto more = write({ a, a, a });
    const SameSizeComparison three = unreadableWith({ more[0], paths[2], more[1], more[2] });
    EXPECT_EQ(three.unreadable, (std::vector<std::size_t> { 1 }));
    ASSERT_EQ(three.alike.size(), 1u);
    EXPECT_EQ(three.alike[0].members, (std::vector<std::size_t> { 0, 2, 3 }));
}

TEST_F(SameSizeComparisonTest, ACancelledComparisonKnowsNothing)
{
    const QByteArray a = pattern(1, 6 * kChunk);
    const auto paths = write({ a, a, withByte(a, 0, 'q') });
    struct Case {
        const char* name;
        // Cancelled at this read of this file (1 for the first).
        std::size_t file;
        int atRead;
    };
    const Case cases[] = {
        { "while all are alike", 0, 2 },
        { "while a parted file is read to its end", 2, 3 },
    };
    for (const Case& c : cases) {
        // The cases share the fixture's token, so the second would otherwise start out cancelled.
        token.reset();
        int calls = 0;
        const auto read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
            // The read still returns its real bytes after cancelling, so the comparison can learn
            // of it only from the token.
            if (path == paths[c.file] && ++calls == c.atRead)
                token.cancel();
            return ::read(fd, buffer, std::size_t(size));
        };
        const SameSizeComparison result = SameSizeComparison::of(paths, token, kChunk, read);
        // The first two files are alike in both cases, yet no set may be reported, nor may a file
        // left unfinished by the cancelling count as unreadable.
        EXPECT_TRUE(result.alike.empty()) << c.name;
        EXPECT_TRUE(result.unreadable.empty()) << c.name;
    }
}
