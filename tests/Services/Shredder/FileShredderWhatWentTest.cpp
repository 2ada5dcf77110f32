/*
 * Compares the result, progress and log of a shredding run with what is really gone from the disk.
 * The tests share one path: build a tree, measure it into a ShredTarget, possibly change it, work
 * out the expected bytes, then shred and look at what is left. The expected figure has to be taken
 * before the run, since the files cannot be asked afterwards. Sizes are allocated blocks and not
 * file lengths, so they are read from the file system instead of being written as constants.
 */
#include "Services/Shredder/FileShredder.h"

#include "Services/Core/AppLogger.h"
#include "support/AsNobody.h"
#include "support/LoggedLines.h"
#include "support/Sanitizers.h"

#include "ShredFixture.h"

#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

// What a run reports against what really went, on real files.
class FileShredderWhatWentTest : public ShredFixture
{
protected:
    // Declared before the logger, which takes its path: members are built in this order and
    // destroyed in reverse, so the folder outlives the logger.
    TemporaryFolder logFolder;
    AppLogger logger { logFolder.path() };

    // Returns a snapshot by value, so later changes on disk do not alter it. A missing item is
    // recorded as a failure and gives an empty target, because a fatal assertion cannot be used in
    // a function that returns a value.
    ShredTarget measured(const QByteArray& relative)
    {
        const ShredItemPtr item = FileShredder::makeItem(at(relative));
        EXPECT_TRUE(item) << relative.toStdString();
        return item ? item->target() : ShredTarget {};
    }

    // Runs without a progress callback. A test may pass another log when the fixture's own cannot
    // be used, as in a child that has given up root.
    FileShredder::Result shred(const std::vector<ShredTarget>& items, AppLogger* log = nullptr)
    {
        FileShredder::RunOptions options;
        options.logger = log ? log : &logger;
        return FileShredder::shred(items, {}, options);
    }

    QStringList errors(AppLogger* log = nullptr)
    {
        QStringList lines = loggedLines(log ? *log : logger);
        // Other levels are dropped, so a test can compare the whole list without depending on
        // informational lines.
        lines.removeIf([](const QString& line) { return !line.startsWith(u"[ERROR]"); });
        return lines;
    }

    void hardLink(const QByteArray& existing, const QByteArray& relative)
    {
        // Gives one file a second name. The folder of the new name must already exist, since this
        // creates none.
        ASSERT_EQ(::link(at(existing).constData(), at(relative).constData()), 0);
    }
};

TEST_F(FileShredderWhatWentTest, AnItemSwappedAfterItWasMeasuredIsNotRemoved)
{
    file("chosen/a.txt", 5000);
    file("chosen/b.txt", 7000);
    file("report.pdf", 6000);
    const ShredTarget folder = measured("chosen");
    const ShredTarget single = measured("report.pdf");
    // The folder moved away with a link in its place; the file replaced by another.
    ASSERT_EQ(::rename(at("chosen").constData(), at("kept").constData()), 0);
    // The path "chosen" still leads to the same two files, but only through a link. Following it
    // would empty "kept".
    link(at("kept"), "chosen");
    // The same size as the measured file, so the size cannot reveal the swap. The rename then puts
    // a different file under the old name.
    file("other.pdf", 6000);
    ASSERT_EQ(::rename(at("other.pdf").constData(), at("report.pdf").constData()), 0);

    EXPECT_EQ(shred({ folder, single }), (FileShredder::Result { 0, 0, {} }));
    // exists() does not follow links, so this asks for the link itself, while the next two lines
    // ask for the files behind it.
    EXPECT_TRUE(exists("chosen"));
    EXPECT_TRUE(exists("kept/a.txt"));
    EXPECT_TRUE(exists("kept/b.txt"));
    EXPECT_TRUE(exists("report.pdf"));
    // Both items must fail with the system's text for a stale handle. The two errors are expected
    // in the order in which the items were passed.
    const QString stale = QString::fromLocal8Bit(std::strerror(ESTALE));
    EXPECT_EQ(errors(),
        (QStringList { QStringLiteral("[ERROR] [shredder] Niszczarka: nie udało się usunąć '")
                + QString::fromUtf8(at("chosen")) + QStringLiteral("' - ") + stale,
            QStringLiteral("[ERROR] [shredder] Niszczarka: nie udało się usunąć '")
                + QString::fromUtf8(at("report.pdf")) + QStringLiteral("' - ") + stale }));
}

// The freed bytes must come from the removal and not from the earlier measurement, which knew
// nothing of added.bin and still included gone.bin.
TEST_F(FileShredderWhatWentTest, AFolderChangedSinceTheMeasureCountsWhatItHeldWhenItWent)
{
    file("chosen/kept.bin", 8192);
    file("chosen/inner/gone.bin", 4096);
    file("chosen/inner/same.bin", 4096);
    const ShredTarget item = measured("chosen");
    // One file added, one taken away and one grown in a folder since.
    file("chosen/inner/added.bin", 20000);
    ASSERT_EQ(::unlink(at("chosen/inner/gone.bin").constData()), 0);
    file("chosen/inner/same.bin", 40000);
    // Where space is given out in blocks of 4096 bytes, this is 8192 + 20480 + 40960 = 69632,
    // against 16384 when the folder was measured.
    const qint64 now = allocated("chosen/kept.bin") + allocated("chosen/inner/added.bin")
        + allocated("chosen/inner/same.bin");

    EXPECT_EQ(shred({ item }), (FileShredder::Result { 1, now, {} }));
    EXPECT_FALSE(exists("chosen"));
}

TEST_F(FileShredderWhatWentTest, AFolderThatStillLooksAsMeasuredCountsWhatItHeldWhenItWent)
{
    // The folder's clock ticks coarsely: names may come and go within one tick of the
    // measure, and a file may grow in place without touching its folder. Each case puts the
    // folder's times back as they were measured, so it looks unchanged whatever the clock.
    struct Case {
        const char* name;
        std::function<void(const QByteArray& folder)> change;
    };
    const Case cases[] = {
        { "a name added and another taken away",
            [&](const QByteArray& folder) {
                // One name comes and one goes, so the number of entries stays at two.
                file(folder + "/added.bin", 20000);
                ASSERT_EQ(::unlink(at(folder + "/gone.bin").constData()), 0);
            } },
        { "a file grown in place",
            [&](const QByteArray& folder) { file(folder + "/same.bin", 40000); } },
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a tree of its own, chosen1 and chosen2, because the run removes it.
        const QByteArray chosen = "chosen" + QByteArray::number(++made);
        const QByteArray inner = chosen + "/inner";
        file(chosen + "/kept.bin", 8192);
        file(inner + "/gone.bin", 4096);
        file(inner + "/same.bin", 4096);
        // Read before the measurement and the change, so these are the times the folder had when
        // it was measured.
        struct stat measuredTimes;
        ASSERT_EQ(::stat(at(inner).constData(), &measuredTimes), 0);
        const ShredTarget item = measured(chosen);
        c.change(inner);
        // utimensat expects the access time first and the modification time second.
        const struct timespec times[2] = { measuredTimes.st_atim, measuredTimes.st_mtim };
        // Has to come after the change, because adding or removing a name sets the folder's
        // modification time again.
        ASSERT_EQ(::utimensat(AT_FDCWD, at(inner).constData(), times, 0), 0);
        qint64 now = allocated(chosen + "/kept.bin");
        // allocated() gives -1 for a file that is not there, which qMax turns into 0. The first
        // case thus counts same.bin and added.bin, the second gone.bin and the grown same.bin.
        for (const char* name : { "/gone.bin", "/same.bin", "/added.bin" })
            now += qMax(qint64(0), allocated(inner + name));

        EXPECT_EQ(shred({ item }), (FileShredder::Result { 1, now, {} }));
        EXPECT_FALSE(exists(chosen));
    }
}

// Eight files can be removed and a ninth cannot. The bytes of the eight must be reported, yet the
// item must not count as shredded, because the folder is still there.
TEST_F(FileShredderWhatWentTest, APartlyRemovedFolderCountsWhatWentAndStaysAFailure)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    // Root is needed to create files that the child, running without root, may not delete. A child
    // that started as an ordinary user would own the tree.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a child that gives up root is refused the one file";
    qint64 removable = 0;
    for (int i = 1; i <= 8; ++i) {
        const QByteArray name = "chosen/f" + QByteArray::number(i);
        // Different sizes, from 5000 to 40000 bytes, so a file left out of the sum or counted
        // twice would show.
        file(name, 5000 * i);
        removable += allocated(name);
    }
    file("chosen/locked/f9", 9000);
    // Everybody may change the chosen folder, nobody but root the one holding f9.
    ASSERT_EQ(::chmod(at("chosen").constData(), 0777), 0);
    // Deleting a name needs write permission on its folder and not on the file. Without the write
    // bit on "locked", f9 stays for anyone but root.
    ASSERT_EQ(::chmod(at("chosen/locked").constData(), 0555), 0);
    AsNobody::openPathForOthers(dir.path() + QStringLiteral("/chosen"));
    const ShredTarget item = measured("chosen");
    // The measurement includes f9, so reporting the measured size instead of what went would give
    // too large a figure.
    ASSERT_EQ(item.size, removable + allocated("chosen/locked/f9"));

    const auto output = AsNobody::run([&] {
        // A log of the child's own, where nobody may write.
        TemporaryFolder childLogs;
        AppLogger childLog(childLogs.path());
        const FileShredder::Result result = shred({ item }, &childLog);
        // Three numbers separated by spaces: items shredded, bytes freed and error lines logged.
        // The parent compares them as one text, so a correct run gives "0", the size of the eight
        // files and "1".
        return QByteArray::number(result.shredded) + ' ' + QByteArray::number(result.bytesFreed)
            + ' ' + QByteArray::number(errors(&childLog).size());
    });
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "0 " + QByteArray::number(removable) + " 1");
    EXPECT_TRUE(exists("chosen/locked/f9"));
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(exists("chosen/f" + QByteArray::number(i))) << i;
}

// Space comes back only when the last name of a file goes. In "pair" both names of a.bin are
// inside the folder, so it counts once. The files in "half" and "linked.bin" keep a name
// elsewhere, so removing them frees nothing.
TEST_F(FileShredderWhatWentTest, AFileCountsOnceAndNotAtAllWhileANameStaysOutside)
{
    file("pair/a.bin", 12288);
    hardLink("pair/a.bin", "pair/b.bin");
    file("pair/solo.bin", 4096);
    file("half/c.bin", 8192);
    hardLink("half/c.bin", "elsewhere-c.bin");
    file("linked.bin", 16384);
    hardLink("linked.bin", "elsewhere-linked.bin");
    // b.bin is left out because it is the same file as a.bin.
    const qint64 pair = allocated("pair/a.bin") + allocated("pair/solo.bin");
    // If the file system reported no blocks for these files, the expected zeros below would prove
    // nothing.
    ASSERT_GT(allocated("pair/a.bin"), 0);
    ASSERT_GT(allocated("half/c.bin"), 0);
    // All three are measured before the first one is removed.
    const std::vector<ShredTarget> items
        = { measured("pair"), measured("half"), measured("linked.bin") };

    struct Expected {
        qint64 size;
        // The name outside the item that must survive; empty when there is none.
        const char* kept;
    };
    // In the order of the items above, since the loop pairs them by index.
    const Expected expected[]
        = { { pair, "" }, { 0, "elsewhere-c.bin" }, { 0, "elsewhere-linked.bin" } };
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].nativePath.toStdString());
        EXPECT_EQ(items[i].size, expected[i].size);
        // The item counts as shredded even when it frees 0 bytes, because its own name is gone.
        EXPECT_EQ(shred({ items[i] }), (FileShredder::Result { 1, expected[i].size, {} }));
        if (*expected[i].kept) {
            EXPECT_TRUE(exists(expected[i].kept));
        }
    }
    EXPECT_FALSE(exists("pair"));
    EXPECT_FALSE(exists("half"));
    EXPECT_FALSE(exists("linked.bin"));
}

// Trees wide enough for the removal's second worker to take part: each item is reported once,
// in order, and the figure is what went, however the work was split.
TEST_F(FileShredderWhatWentTest, ItemsSplitBetweenTwoWorkersAreReportedOnceInOrderWithWhatWent)
{
    // Many folders of files, with names of one file in folders far apart in the listing (so
    // in pieces the two workers take), a link out of the tree, a deep chain and a lone file.
    qint64 wide = 0;
    // 24 folders with 3 subfolders of 6 files give 432 files, with lengths from 1000 to 21480
    // bytes.
    for (int f = 0; f < 24; ++f)
        for (int s = 0; s < 3; ++s)
            for (int i = 0; i < 6; ++i) {
                const QByteArray name = "wide/d" + QByteArray::number(f) + "/s"
                    + QByteArray::number(s) + "/f" + QByteArray::number(i);
                file(name, 1000 + 4096 * i);
                wide += allocated(name);
            }
    for (int f = 0; f < 12; ++f) {
        // The two names of a file are placed in mirrored folders, d0 with d23 and so on to d11
        // with d12. Each file is added to the sum once, so two workers that both count it would
        // give too much.
        const QByteArray first = "wide/d" + QByteArray::number(f) + "/pair";
        const QByteArray other = "wide/d" + QByteArray::number(23 - f) + "/pair-other";
        file(first, 8192);
        hardLink(first, other);
        wide += allocated(first);
    }
    file("outside.bin", 4096);
    // The link must go with the tree while its target stays, which the last line of the test
    // checks.
    link(at("outside.bin"), "wide/d5/out");
    QByteArray chain = "deep";
    qint64 deep = 0;
    // Every round goes one folder deeper, and file() creates the missing folder. The empty file g
    // adds nothing to the sum but still has to be removed before its folder can go.
    for (int level = 0; level < 90; ++level) {
        chain += "/n" + QByteArray::number(level);
        file(chain + "/f", 2000);
        file(chain + "/g", 0);
        deep += allocated(chain + "/f");
    }
    file("lone.bin", 12000);
    const std::vector<ShredTarget> items
        = { measured("wide"), measured("lone.bin"), measured("deep") };
    // Confirms that measuring already counts each pair once. A later mismatch then points to the
    // removal.
    ASSERT_EQ(items[0].size, wide);
    ASSERT_EQ(items[2].size, deep);

    std::vector<ShredProgress> progress;
    FileShredder::RunOptions options;
    options.logger = &logger;
    // The vector has no lock, so the callback relies on never being run by two threads at once.
    const FileShredder::Result result = FileShredder::shred(
        items, [&](const ShredProgress& p) { progress.push_back(p); }, options);

    const qint64 lone = items[1].size;
    EXPECT_EQ(result, (FileShredder::Result { 3, wide + lone + deep, {} }));
    // Each entry holds the position, the number of items, the path and the bytes freed so far. The
    // last figure adds up over the items and does not start again for each.
    const std::vector<ShredProgress> expected = {
        { 1, 3, QString::fromUtf8(at("wide")), wide },
        { 2, 3, QString::fromUtf8(at("lone.bin")), wide + lone },
        { 3, 3, QString::fromUtf8(at("deep")), wide + lone + deep },
    };
    EXPECT_EQ(progress, expected);
    EXPECT_FALSE(exists("wide"));
    EXPECT_FALSE(exists("deep"));
    EXPECT_FALSE(exists("lone.bin"));
    EXPECT_TRUE(exists("outside.bin"));
}

} // namespace
