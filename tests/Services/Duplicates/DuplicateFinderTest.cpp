/*
 * Runs the duplicate finder on real files in a made-up Mac home and checks its groups, progress
 * reports and read issues. A search walks the roots, admits files by size and identity, compares
 * those of equal size, and hands over the groups after each size that yields one. The fixture's
 * run() records each report and group list before a test's own callback acts on it, so a test can
 * cancel, pause or delete files at an exact point. Options replace the read call, the pause wait
 * and the thread pool where a case needs control over them.
 */
#include "Services/Duplicates/DuplicateFinder.h"

#include "Foundation/CancellationToken.h"
#include "Services/Core/FileOperations.h"
#include "Services/Core/FileStamp.h"
#include "support/AsNobody.h"
#include "support/MacHomeBuilder.h"

#include "Sha1Hex.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The smallest size the finder admits, as the edge case below shows. It is 64 bits wide, so
// products such as 128 * MiB are computed in 64 bits as well.
constexpr qint64 MiB = 1 << 20;

// Bytes that differ for every seed, so equal seeds are duplicates and others are not.
QByteArray content(int seed, qint64 size)
{
    // Left uninitialised because the loop below writes every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2166136261u ^ quint32(seed);
    for (qint64 i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each call and
        // tests can recompute the content to check a hash. The size plays no part: a shorter file
        // is a prefix of a longer one with the same seed.
        state = state * 16777619u + 1013904223u;
        // The top byte is taken because the low bits of such a sequence vary little: multiplier
        // and increment are both odd, so the lowest bit merely alternates.
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// The finder takes roots as raw bytes, and so do the system calls used here; a QString path must
// be encoded the way Qt encodes file names.
QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Keeps the group's own order, which some tests rely on: the first file is the one left
// unselected.
QStringList urls(const DuplicateGroupPtr& group)
{
    QStringList list;
    for (const DuplicateFilePtr& file : group->files())
        list << file->url();
    return list;
}

// Reports and group calls pile up over all run() calls of one test, so a test that runs several
// searches clears the reports in between. The token is shared with every finder made here, so
// cancelling or pausing it acts on the search in progress.
class DuplicateFinderTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
    std::vector<DuplicateProgress> reports;
    std::vector<QList<DuplicateGroupPtr>> groupCalls;

    QString put(const QString& path, int seed, qint64 size)
    {
        return mac.file(path, content(seed, size));
    }

    // Stores the report before calling `also`. A callback that cancels the search therefore still
    // leaves the report it reacted to in the list, and the cancellation tests count on that.
    DuplicateFinder::ProgressCallback recorder(
        std::function<void(const DuplicateProgress&)> also = {})
    {
        return [this, also](const DuplicateProgress& progress) {
            reports.push_back(progress);
            if (also)
                also(progress);
        };
    }

    // Takes the finder from outside so that the test can set its options and ask it for read
    // issues afterwards.
    QList<DuplicateGroupPtr> run(DuplicateFinder& finder, const QStringList& roots,
        std::function<void(const DuplicateProgress&)> also = {})
    {
        QList<QByteArray> nativeRoots;
        for (const QString& root : roots)
            nativeRoots << native(root);
        return finder.find(nativeRoots, recorder(std::move(also)),
            [this](const QList<DuplicateGroupPtr>& groups) { groupCalls.push_back(groups); });
    }

    // For tests that need neither options nor read issues: the finder has default options and is
    // gone when the call returns.
    QList<DuplicateGroupPtr> run(
        const QStringList& roots, std::function<void(const DuplicateProgress&)> also = {})
    {
        DuplicateFinder finder(token);
        return run(finder, roots, std::move(also));
    }

    // Hashing on a pool of its own, `threads` at once.
    static DuplicateFinder::Options onPool(QThreadPool& pool, int threads)
    {
        // Options keep only a pointer to the pool, so the pool must outlive every finder built
        // from them. Thread count and hashes at once are set to the same number so that neither
        // holds the other back.
        pool.setMaxThreadCount(threads);
        DuplicateFinder::Options options;
        options.hashPool = &pool;
        options.hashesAtOnce = threads;
        return options;
    }

    // Empty when the search ended without a last report, which is what a cancelled walk does.
    std::optional<DuplicateProgress> doneReport() const
    {
        for (const DuplicateProgress& report : reports)
            if (report.step == DuplicateProgress::Step::done)
                return report;
        return std::nullopt;
    }

    qsizetype count(DuplicateProgress::Step step) const
    {
        return std::count_if(reports.begin(), reports.end(),
            [step](const DuplicateProgress& report) { return report.step == step; });
    }
};

} // namespace

TEST_F(DuplicateFinderTest, AnEmptyRootListEndsAtOnceWithItsOneReport)
{
    const auto groups = run({});
    EXPECT_TRUE(groups.isEmpty());
    ASSERT_EQ(reports.size(), 1u);
    // Even with nothing to do there is a last report, with zero counts, no path and no total, so a
    // caller waiting for the end is not left hanging.
    EXPECT_EQ(reports[0],
        (DuplicateProgress { DuplicateProgress::Step::done, 0, 0, QString(), std::nullopt, 0 }));
    EXPECT_TRUE(groupCalls.empty());
}

TEST_F(DuplicateFinderTest, TakesFilesFromOneMebibyteUpAndCountsTheSmallerOnes)
{
    const QString root = mac.folder(QStringLiteral("Edge"));
    put(QStringLiteral("Edge/a.bin"), 1, MiB);
    put(QStringLiteral("Edge/b.bin"), 1, MiB);
    // This pair is identical as well, one byte below the limit. Only the size rule keeps it from
    // becoming a second group.
    put(QStringLiteral("Edge/c.bin"), 2, MiB - 1);
    put(QStringLiteral("Edge/d.bin"), 2, MiB - 1);

    const auto groups = run({ root });
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->size(), MiB);
    EXPECT_EQ(groups[0]->hash(), sha1Hex(content(1, MiB)));
    const auto done = doneReport();
    ASSERT_TRUE(done);
    // Once files are hashed, the last report counts those and no longer the walk: 2 hashed files,
    // 1 group, a total of 2 and 2 candidates, although the folder holds four files.
    EXPECT_EQ(
        *done, (DuplicateProgress { DuplicateProgress::Step::done, 2, 1, root, qint64(2), 2 }));
    // Walk reports at the first counted file; one hashing report per file taken up.
    EXPECT_EQ(reports.front().step, DuplicateProgress::Step::scanning);
    EXPECT_EQ(reports.front().scanned, 1);
    EXPECT_EQ(count(DuplicateProgress::Step::hashing), 2);
}

TEST_F(DuplicateFinderTest, FindsCopiesAcrossTheHomeAndAVolumeButNotInPackagesTrashesOrLinks)
{
    const int seed = 7;
    const qint64 size = 3 * MiB;
    const QString downloads = put(QStringLiteral("Downloads/film.mov"), seed, size);
    const QString pictures = put(QStringLiteral("Pictures/film copy.mov"), seed, size);
    const QString hidden = put(QStringLiteral(".stash/film.mov"), seed, size);
    put(QStringLiteral("Applications/Player.app/Contents/Resources/film.mov"), seed, size);
    put(QStringLiteral("Pictures/Photos Library.photoslibrary/originals/film.mov"), seed, size);
    mac.trashItem(QStringLiteral("old film.mov"), 1);
    put(QStringLiteral(".Trash/film.mov"), seed, size);
    mac.symlink(QStringLiteral("Desktop/film link.mov"), downloads);
    const QString volume = mac.externalVolume(QStringLiteral("Backup"), ::getuid());
    // Listed under the second root, so it must come last in the group.
    const QString onVolume = put(QStringLiteral("/Volumes/Backup/Kopie/film.mov"), seed, size);
    put(QStringLiteral("/Volumes/Backup/.Trashes/%1/film.mov").arg(::getuid()), seed, size);
    // Same size, other bytes: read, never grouped.
    put(QStringLiteral("Documents/other.mov"), seed + 1, size);

    DuplicateFinder finder(token);
    const auto groups = run(finder, { mac.home(), volume });
    ASSERT_EQ(groups.size(), 1);
    const QStringList files = urls(groups[0]);
    ASSERT_EQ(files.size(), 4);
    // The roots in order; within the home, the walk's own order.
    EXPECT_EQ(files.last(), onVolume);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end() - 1),
        (QSet<QString> { downloads, pictures, hidden }));
    EXPECT_EQ(groups[0]->hash(), sha1Hex(content(seed, size)));
    for (qsizetype i = 0; i < files.size(); ++i) {
        const DuplicateFilePtr file = groups[0]->files()[i];
        // The first file starts unselected and the rest selected, so removing the selection as it
        // stands leaves one copy.
        EXPECT_EQ(file->selected(), i > 0) << file->url().toStdString();
        const auto stamp = readFileStamp(file->url());
        ASSERT_TRUE(stamp);
        EXPECT_EQ(file->size(), stamp->size);
        EXPECT_EQ(file->modificationDate(), stamp->modificationDate);
    }
    // The four copies and other.mov, which shares their size. The copies in the app, the photo
    // library and the trashes, and the link, were not even admitted.
    EXPECT_EQ(doneReport()->candidateCount, 5);
    EXPECT_EQ(finder.readIssues(), ScanReadIssues {});
}

// An extension's filter list as two Chromium profiles and a Firefox profile install it
// ("Extensions/<id>/<version>/…", "extensions/<id>.xpi"), and the same list the user saved.
TEST_F(DuplicateFinderTest, InstalledBrowserExtensionsAreLeftOutOfTheWalk)
{
    const int seed = 11;
    const qint64 size = 2 * MiB;
    const QString chrome = QStringLiteral("Library/Application Support/Google/Chrome/");
    const QString extension
        = QStringLiteral("Extensions/abcdefghijklmnopabcdefghijklmnop/1.58.0_0/assets/filters/");
    const QString firefox
        = QStringLiteral("Library/Application Support/Firefox/Profiles/k3v9q2ab.default-esr/");
    for (const QString& profile :
        { chrome + QStringLiteral("Default/"), chrome + QStringLiteral("Profile 1/") }) {
        // Each profile also gets the settings file a browser keeps there, so that the folder looks
        // like a real profile and not just a folder with a familiar name.
        mac.file(profile + QStringLiteral("Preferences"), "{\"extensions\":{}}");
        put(profile + extension + QStringLiteral("filters.min.txt"), seed, size);
    }
    mac.file(firefox + QStringLiteral("prefs.js"), "user_pref(\"a\", 1);\n");
    put(firefox + QStringLiteral("extensions/filters@example.org.xpi"), seed, size);
    const QString saved = put(QStringLiteral("Documents/filters.min.txt"), seed, size);
    const QString backup = put(QStringLiteral("Documents/Kopia/filters.min.txt"), seed, size);
    // Folders of those names outside a profile are the user's own.
    const QString own = put(QStringLiteral("Projects/Extensions/filters.min.txt"), seed, size);

    const auto groups = run({ mac.home() });
    ASSERT_EQ(groups.size(), 1);
    const QStringList files = urls(groups[0]);
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()), (QSet<QString> { saved, backup, own }));
    // Only the three files of the user. The two Chromium copies and the Firefox one were skipped
    // in the walk, not merely left out of the group.
    EXPECT_EQ(doneReport()->candidateCount, 3);
}

TEST_F(DuplicateFinderTest, HashingOnAPoolGivesWhatHashingInTurnGives)
{
    // Makes 12 files in three sizes. At 1 MiB there are two single files with different bytes; at
    // 2 MiB two pairs; at 3 MiB two sets of three. That gives four groups, and buckets both with
    // and without a match.
    for (int seed = 0; seed < 6; ++seed)
        for (int copy = 0; copy <= seed % 3; ++copy)
            put(QStringLiteral("Pool/s%1/c%2.bin").arg(seed).arg(copy), seed % 4,
                (1 + seed % 3) * MiB);
    const QString root = mac.inHome(QStringLiteral("Pool"));
    // Two runs build different group objects, so they are compared by digest and paths. Both the
    // order of groups and the order of files inside them count.
    const auto shape = [](const QList<DuplicateGroupPtr>& groups) {
        std::vector<std::pair<QString, QStringList>> out;
        for (const DuplicateGroupPtr& group : groups)
            out.emplace_back(group->hash(), urls(group));
        return out;
    };
    const auto inTurn = shape(run({ root }));
    const std::vector<DuplicateProgress> inTurnReports = reports;
    reports.clear();

    QThreadPool pool;
    pool.setMaxThreadCount(3);
    DuplicateFinder::Options options;
    options.hashPool = &pool;
    options.hashesAtOnce = 3;
    DuplicateFinder pooled(token, options);
    EXPECT_EQ(shape(run(pooled, { root })), inTurn);
    // Two empty results would also be equal, so this makes sure something was compared.
    EXPECT_FALSE(inTurn.empty());
    // The same files taken up in the same order, one report each.
    std::vector<QString> inTurnOrder;
    std::vector<QString> pooledOrder;
    for (const auto& r : inTurnReports)
        if (r.step == DuplicateProgress::Step::hashing)
            inTurnOrder.push_back(r.currentPath);
    for (const auto& r : reports)
        if (r.step == DuplicateProgress::Step::hashing)
            pooledOrder.push_back(r.currentPath);
    // The order in which threads finish may vary, but the order in which files are taken up and
    // reported must not depend on the pool.
    EXPECT_EQ(pooledOrder, inTurnOrder);
}

TEST_F(DuplicateFinderTest, AFileStillHashingLeavesTheOtherPlacesOnThePoolAtWork)
{
    // Largest first: the pair of 3 MiB, then the pair of 2 MiB. One file of the first pair
    // is held at its first read until the second pair has been read to its end.
    const QString root = mac.folder(QStringLiteral("Slow"));
    const QString held = put(QStringLiteral("Slow/big1.bin"), 7, 3 * MiB);
    put(QStringLiteral("Slow/big2.bin"), 7, 3 * MiB);
    const QString small1 = put(QStringLiteral("Slow/small1.bin"), 8, 2 * MiB);
    const QString small2 = put(QStringLiteral("Slow/small2.bin"), 8, 2 * MiB);
    std::mutex lock;
    std::condition_variable changed;
    std::set<QByteArray> readToEnd;
    bool heldOnce = false;
    bool othersReadMeanwhile = false;
    DuplicateFinder::Options options;
    // Called from the pool's threads, so everything it shares with the test is touched under the
    // lock. The variables it captures by reference are locals that outlive the search.
    options.read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
        if (path == native(held)) {
            std::unique_lock guard(lock);
            // Only the first read of this file is held. Later ones pass straight through, so the
            // file can be finished once the others are done.
            if (!heldOnce) {
                heldOnce = true;
                // Not a timing: a finder that waits for this file first reads nothing else
                // meanwhile, and the wait then gives up rather than hang the test.
                othersReadMeanwhile = changed.wait_for(guard, std::chrono::seconds(20), [&] {
                    return readToEnd.count(native(small1)) && readToEnd.count(native(small2));
                });
            }
        }
        // The real read happens outside the lock; otherwise the reads would run one after another
        // and the places on the pool could not work side by side.
        const ssize_t got = ::read(fd, buffer, std::size_t(size));
        // A read of 0 bytes marks the end of the file, so a file enters the set only if the finder
        // has read all of it.
        if (got == 0) {
            const std::lock_guard guard(lock);
            readToEnd.insert(path);
            changed.notify_all();
        }
        return got;
    };
    QThreadPool pool;
    // Two places: one is taken up by the held file, and the other must get through the small pair
    // alone.
    pool.setMaxThreadCount(2);
    options.hashPool = &pool;
    options.hashesAtOnce = 2;
    DuplicateFinder finder(token, options);
    const auto groups = run(finder, { root });
    {
        const std::lock_guard guard(lock);
        EXPECT_TRUE(othersReadMeanwhile) << "nothing else was read while one file was held";
        // All four files, the held one included, were read to their end.
        EXPECT_EQ(readToEnd.size(), 4u);
    }
    ASSERT_EQ(groups.size(), 2);
    EXPECT_TRUE(urls(groups[0]).contains(held));
    EXPECT_TRUE(urls(groups[1]).contains(small1) && urls(groups[1]).contains(small2));
}

TEST_F(DuplicateFinderTest, AFileMetTwiceIsCountedEachTimeAndTakenOnce)
{
    // Sizes all differ, so nothing is hashed and the last report carries the walk's count.
    const QString dir = mac.folder(QStringLiteral("Twice"));
    // x and w share a seed, so the shorter is a prefix of the longer. Their sizes alone keep them
    // from being compared.
    const QString x = put(QStringLiteral("Twice/x.bin"), 3, 5 * MiB);
    put(QStringLiteral("Twice/sub/w.bin"), 3, 6 * MiB);
    ASSERT_EQ(::link(native(x).constData(), native(dir + QStringLiteral("/z.bin")).constData()), 0);
    const QString sub = dir + QStringLiteral("/sub");

    struct Case {
        const char* name;
        QStringList roots;
        qint64 scanned;
        qint64 admitted;
    };
    // The folder shows three names: x, its hard link z, and w in the subfolder. Given twice that
    // is 6 counted; with the subfolder as an extra root it is 3 + 1 = 4. Two distinct files are
    // admitted each time, whatever the order of the roots.
    const Case cases[] = {
        { "hard links", { dir }, 3, 2 },
        { "the same folder twice", { dir, dir }, 6, 2 },
        { "a folder and its subfolder", { dir, sub }, 4, 2 },
        { "a subfolder and its folder", { sub, dir }, 4, 2 },
    };
    for (const Case& c : cases) {
        reports.clear();
        EXPECT_TRUE(run(c.roots).isEmpty()) << c.name;
        const auto done = doneReport();
        ASSERT_TRUE(done) << c.name;
        EXPECT_EQ(done->scanned, c.scanned) << c.name;
        EXPECT_EQ(done->candidateCount, c.admitted) << c.name;
        // No size occurs twice, so there is no hashing pass and no total to report.
        EXPECT_EQ(done->total, std::nullopt) << c.name;
    }

    // A pair reached through two roots is still one group of two.
    const QString pair = mac.folder(QStringLiteral("Pair"));
    put(QStringLiteral("Pair/a.bin"), 4, 2 * MiB);
    put(QStringLiteral("Pair/b.bin"), 4, 2 * MiB);
    reports.clear();
    const auto groups = run({ pair, pair });
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->files().size(), 2);
    // The two roots show four names, but only two files are there to hash.
    EXPECT_EQ(doneReport()->total, 2);
}

TEST_F(DuplicateFinderTest, NamesOfOneFileAreOneFileThroughOneScanFolderOrTwo)
{
    // One file with a second name beside it and a third in another folder, and a real copy.
    const QString one = mac.folder(QStringLiteral("One"));
    const QString two = mac.folder(QStringLiteral("Two"));
    const QString file = put(QStringLiteral("One/a.bin"), 9, 3 * MiB);
    const QString beside = one + QStringLiteral("/a-link.bin");
    const QString elsewhere = two + QStringLiteral("/a-again.bin");
    ASSERT_EQ(::link(native(file).constData(), native(beside).constData()), 0);
    ASSERT_EQ(::link(native(file).constData(), native(elsewhere).constData()), 0);
    const QString copy = put(QStringLiteral("Two/b.bin"), 9, 3 * MiB);
    const QSet<QString> namesOfTheFile { file, beside, elsewhere };

    // Declared before the finders that use it, so it is still there when the last of them is
    // destroyed.
    QThreadPool pool;
    const DuplicateFinder::Options pooled = onPool(pool, 2);
    struct Case {
        const char* name;
        QStringList roots;
        // Whether the real copy is reached: without it the names alone are no duplicates.
        bool copyReached;
    };
    // The folder One holds two names of a single file and nothing else, so no group may come of
    // it. As soon as Two is reached, the real copy makes a group of exactly two, in either order
    // of the roots.
    const Case cases[] = {
        { "one folder, two names", { one }, false },
        { "two folders", { one, two }, true },
        { "two folders, the other first", { two, one }, true },
        { "a folder given twice", { two, one, two }, true },
    };
    for (const DuplicateFinder::Options& options : { DuplicateFinder::Options {}, pooled })
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            DuplicateFinder finder(token, options);
            const auto groups = run(finder, c.roots);
            ASSERT_EQ(groups.size(), c.copyReached ? 1 : 0);
            if (!c.copyReached)
                continue;
            const QStringList names = urls(groups[0]);
            ASSERT_EQ(names.size(), 2);
            // Which of the three names stands for the file is left open, as it depends on the
            // walk; it must be exactly one of them.
            EXPECT_EQ(std::count_if(names.begin(), names.end(),
                          [&](const QString& name) { return namesOfTheFile.contains(name); }),
                1);
            EXPECT_TRUE(names.contains(copy));
            EXPECT_EQ(groups[0]->size(), 3 * MiB);
        }
}

TEST_F(DuplicateFinderTest, RemovingACopyWithOtherNamesMovesThemAllSoItsBytesComeBack)
{
    // A copy with two more names (one beside it, one in the other folder) and the file it
    // copies: removing the copy must take every name, or the disk gets nothing back and the
    // next scan finds the pair again through a name left behind.
    const QString trash = mac.folder(QStringLiteral("Moved"));
    int moved = 0;
    // The copy's folder first, the other first, and the copy's folder given twice.
    for (const int order : { 0, 1, 2 }) {
        SCOPED_TRACE(order);
        // Each round has folders of its own, so files left from an earlier round cannot join its
        // groups.
        const QString round = QStringLiteral("Round%1/").arg(order);
        const QString one = mac.folder(round + QStringLiteral("One"));
        const QString two = mac.folder(round + QStringLiteral("Two"));
        const QString kept = put(round + QStringLiteral("Two/kept.bin"), 5, 3 * MiB);
        const QString copy = put(round + QStringLiteral("One/copy.bin"), 5, 3 * MiB);
        const QStringList names { copy, one + QStringLiteral("/copy-link.bin"),
            two + QStringLiteral("/copy-again.bin") };
        // Hard links: all three names lead to the same bytes on disk, which are freed only when
        // the last name is gone.
        for (const QString& name : names.mid(1))
            ASSERT_EQ(::link(native(copy).constData(), native(name).constData()), 0);
        const QStringList roots = order == 0 ? QStringList { one, two }
            : order == 1                     ? QStringList { two, one }
                                             : QStringList { one, two, one };

        const auto groups = run(roots);
        ASSERT_EQ(groups.size(), 1);
        ASSERT_EQ(groups[0]->files().size(), 2);
        QSet<QByteArray> chosen;
        // The group may show the copy under any of its three names, so the choice is made by
        // leaving out the kept file. Whichever name is shown, the other two must be listed with
        // it.
        for (const DuplicateFilePtr& file : groups[0]->files())
            if (file->url() != kept) {
                chosen.insert(file->nativePath());
                EXPECT_EQ(file->otherNames().size(), 2);
            }
        ASSERT_EQ(chosen.size(), 1);

        // The counter runs on over the rounds so that every moved name gets a number of its own
        // and no rename overwrites an earlier file. This round's share is therefore a difference.
        const int before = moved;
        const FileOperations::DuplicateDeletion removal
            = FileOperations::deleteDuplicates(groups, chosen, [&](const QByteArray& path) {
                  const QByteArray to = native(trash) + "/" + QByteArray::number(++moved);
                  return ::rename(path.constData(), to.constData()) == 0;
              });
        // Three names were moved, but they are one copy: it is counted once, and its 3 MiB once.
        EXPECT_EQ(removal, (FileOperations::DuplicateDeletion { 1, 3 * MiB, 0 }));
        EXPECT_EQ(moved - before, 3);
        for (const QString& name : names)
            EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
        EXPECT_TRUE(QFile::exists(kept));
        // A second search finds only the kept file. A name left behind would bring the pair back.
        EXPECT_TRUE(run(roots).isEmpty());
    }
}

TEST_F(DuplicateFinderTest, AnOtherNameSwappedSinceTheScanStaysWhereItIs)
{
    // The copy's second name is not valid UTF-8; its third is swapped for a link to the copy
    // after the scan. The link is no name of the file: it stays, and the two real names go.
    const QString one = mac.folder(QStringLiteral("One"));
    const QString two = mac.folder(QStringLiteral("Two"));
    const QString kept = put(QStringLiteral("Two/kept.bin"), 6, 2 * MiB);
    const QString copy = put(QStringLiteral("One/copy.bin"), 6, 2 * MiB);
    // The byte 0xff never occurs in valid UTF-8, so this name has to stay a byte string all the
    // way; a detour through QString could lose it. The dot after it also ends the hex escape.
    const QByteArray odd = native(one) + "/copy-\xff.bin";
    const QByteArray swapped = native(two) + "/copy-again.bin";
    ASSERT_EQ(::link(native(copy).constData(), odd.constData()), 0);
    ASSERT_EQ(::link(native(copy).constData(), swapped.constData()), 0);

    const auto groups = run({ one, two });
    ASSERT_EQ(groups.size(), 1);
    QSet<QByteArray> chosen;
    for (const DuplicateFilePtr& file : groups[0]->files())
        if (file->url() != kept)
            chosen.insert(file->nativePath());
    ASSERT_EQ(chosen.size(), 1);
    // The swap must come after the search, which has to have seen a real hard link here. From now
    // on the recorded name no longer leads to the file itself but to a link that points at it.
    ASSERT_EQ(::unlink(swapped.constData()), 0);
    ASSERT_EQ(::symlink(native(copy).constData(), swapped.constData()), 0);

    const QByteArray trash = native(mac.folder(QStringLiteral("Moved")));
    QList<QByteArray> moved;
    const FileOperations::DuplicateDeletion removal
        = FileOperations::deleteDuplicates(groups, chosen, [&](const QByteArray& path) {
              moved << path;
              const QByteArray to = trash + "/" + QByteArray::number(moved.size());
              return ::rename(path.constData(), to.constData()) == 0;
          });
    EXPECT_EQ(removal, (FileOperations::DuplicateDeletion { 1, 2 * MiB, 0 }));
    // Exactly two calls to the mover are expected, one of them for the name that is not UTF-8. The
    // swapped name must not even be offered.
    EXPECT_EQ(
        QSet<QByteArray>(moved.begin(), moved.end()), (QSet<QByteArray> { native(copy), odd }));
    struct stat info {
    };
    // lstat looks at the link itself. Its target has been moved away by now, so stat or
    // QFile::exists would report the name as missing although the link is still there.
    ASSERT_EQ(::lstat(swapped.constData(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(QFile::exists(kept));
}

TEST_F(DuplicateFinderTest, GroupsComeLargestReclaimableFirstAndEachBucketThatGroupsIsHandedOver)
{
    const QString root = mac.folder(QStringLiteral("Order"));
    // What can be regained is the size times the copies beyond the first: 2 × 10 = 20 MiB for the
    // three tens, 15 for the fifteens, 2 for the twos. So the tens come first although the
    // fifteens are larger files.
    for (int i = 0; i < 3; ++i)
        put(QStringLiteral("Order/ten%1.bin").arg(i), 10, 10 * MiB);
    put(QStringLiteral("Order/fifteen1.bin"), 15, 15 * MiB);
    put(QStringLiteral("Order/fifteen2.bin"), 15, 15 * MiB);
    // Three of one size, two equal.
    put(QStringLiteral("Order/two1.bin"), 2, 2 * MiB);
    put(QStringLiteral("Order/two2.bin"), 2, 2 * MiB);
    const QString odd = put(QStringLiteral("Order/two3.bin"), 3, 2 * MiB);
    // A bucket that yields nothing.
    put(QStringLiteral("Order/four1.bin"), 41, 4 * MiB);
    put(QStringLiteral("Order/four2.bin"), 42, 4 * MiB);

    const auto groups = run({ root });
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0]->size(), 10 * MiB);
    EXPECT_EQ(groups[0]->files().size(), 3);
    EXPECT_EQ(groups[1]->size(), 15 * MiB);
    EXPECT_EQ(groups[2]->size(), 2 * MiB);
    EXPECT_FALSE(urls(groups[2]).contains(odd));
    // One call per bucket that made a group, each with every group so far, sorted.
    ASSERT_EQ(groupCalls.size(), 3u);
    // Buckets are taken by size, largest first: the fifteens make the first call, the tens the
    // second, the fours none, and the twos the third. In the second call the tens have already
    // moved ahead.
    EXPECT_EQ(groupCalls[0].size(), 1);
    EXPECT_EQ(groupCalls[1].size(), 2);
    EXPECT_EQ(groupCalls[2], groups);
    EXPECT_EQ(groupCalls[1][0]->size(), 10 * MiB);
    // The same object, not an equal one: a group handed over early is the one in the final result.
    EXPECT_EQ(groupCalls[0][0].get(), groups[1].get());
}

TEST_F(DuplicateFinderTest, EveryCandidateIsReadToItsEndAndOnlyOnce)
{
    // Files of one size are compared side by side, however many: each is read to its end,
    // also when it differs from all others at its first byte, and a group's digest comes from
    // that same read. A pair large enough to be shared out among several threads is compared
    // in ranges without a digest, so a pair that parts at its end is read once and never
    // digested, and only the first file of an alike pair is read again, for its digest.
    QThreadPool pool;
    const DuplicateFinder::Options pooled = onPool(pool, 2);
    // Each case makes `files` files of one size, all equal or all different, and searches them
    // with or without the pool.
    struct Case {
        int files;
        qint64 size;
        bool alike;
        bool onPool;
        // Times the first file is read whole: twice for a pair read in ranges and alike.
        int firstReads = 1;
    };
    // The extra 17 bytes keep the size off any even block boundary, so the last read of each file
    // is a short one.
    const Case cases[] = {
        { 3, 3 * MiB + 17, false, false },
        { 11, 3 * MiB + 17, false, false },
        { 11, 3 * MiB + 17, false, true },
        { 2, 128 * MiB + 17, true, false },
        { 2, 128 * MiB + 17, true, true, 2 },
        { 2, 128 * MiB + 17, false, true },
    };
    int number = 0;
    for (const Case& c : cases) {
        // The running number is needed because some cases agree in both file count and size and
        // would otherwise share a folder.
        const QString folder
            = QStringLiteral("Full%1-%2-%3").arg(c.files).arg(c.size).arg(++number);
        const QString root = mac.folder(folder);
        // Made once per case, since building more than 128 MiB byte by byte is slow; different
        // files need content of their own.
        const QByteArray same = c.alike ? content(1, c.size) : QByteArray();
        for (int i = 0; i < c.files; ++i)
            mac.file(QStringLiteral("%1/f%2.bin").arg(folder).arg(i),
                c.alike ? same : content(i, c.size));
        std::mutex lock;
        std::map<QByteArray, qint64> bytesRead;
        DuplicateFinder::Options options = c.onPool ? pooled : DuplicateFinder::Options {};
        options.read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
            const ssize_t got = ::read(fd, buffer, std::size_t(size));
            const std::lock_guard guard(lock);
            // An error or the end of the file adds nothing, but the path still gets its entry, so
            // the map also shows which files were read at all.
            bytesRead[path] += got > 0 ? got : 0;
            return got;
        };
        DuplicateFinder finder(token, options);
        const auto groups = run(finder, { root });
        EXPECT_EQ(groups.size(), c.alike ? 1 : 0) << folder.toStdString();
        if (c.alike && groups.size() == 1) {
            // The digest must be the plain SHA-1 of the content even where the pair was compared
            // in ranges without one.
            EXPECT_EQ(groups[0]->hash(), sha1Hex(same));
        }
        ASSERT_EQ(bytesRead.size(), std::size_t(c.files));
        for (const auto& [path, bytes] : bytesRead)
            EXPECT_EQ(bytes, path.endsWith("/f0.bin") ? c.firstReads * c.size : c.size)
                << path.toStdString();
    }
}

TEST_F(DuplicateFinderTest, ManyFilesOfOneSizeGroupAsAFewDo)
{
    // Seeds of the files of one size, in walk order; equal seeds are copies.
    struct Case {
        const char* name;
        std::vector<int> seeds;
        std::vector<std::vector<int>> groups;
    };
    // The groups list positions in `seeds`. In the first case seed 2 stands at 1, 4 and 5 and seed
    // 1 at 0 and 2, while the single 3 belongs to no group. In the second, the last file must
    // still join the first two.
    const Case cases[] = {
        { "a few, side by side", { 1, 2, 1, 3, 2, 2 }, { { 1, 4, 5 }, { 0, 2 } } },
        { "many, one by one", { 1, 1, 2, 3, 3, 3, 4, 5, 6, 7, 8, 1 },
            { { 0, 1, 11 }, { 3, 4, 5 } } },
    };
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    DuplicateFinder::Options pooled;
    pooled.hashPool = &pool;
    pooled.hashesAtOnce = 3;
    for (const Case& c : cases) {
        // Named after the number of files, 6 and 12, which keeps the cases apart.
        const QString folder = QStringLiteral("Many%1").arg(c.seeds.size());
        const QString root = mac.folder(folder);
        QStringList paths;
        for (std::size_t i = 0; i < c.seeds.size(); ++i)
            paths << put(QStringLiteral("%1/f%2.bin").arg(folder).arg(i, 2, 10, QLatin1Char('0')),
                c.seeds[i], 2 * MiB);
        // Walk order is the folder's listing order, and groups of equal size tie: compare the
        // groups as sets of files.
        std::set<QStringList> expected;
        for (const std::vector<int>& group : c.groups) {
            QStringList files;
            for (int i : group)
                files << paths[i];
            files.sort();
            expected.insert(files);
        }
        for (const DuplicateFinder::Options& options : { DuplicateFinder::Options {}, pooled }) {
            DuplicateFinder finder(token, options);
            std::set<QStringList> found;
            for (const DuplicateGroupPtr& group : run(finder, { root })) {
                QStringList files = urls(group);
                // Leads from a group back to the seed its files were made with, so the digest can
                // be checked against the right content.
                const int seed = c.seeds[std::size_t(paths.indexOf(files.first()))];
                EXPECT_EQ(group->hash(), sha1Hex(content(seed, 2 * MiB))) << c.name;
                // Sorted on both sides, because the sets compare lists and two lists with the same
                // files in another order would differ.
                files.sort();
                found.insert(files);
            }
            EXPECT_EQ(found, expected) << c.name;
        }
    }
}

TEST_F(DuplicateFinderTest, AFileThatCannotBeReadIsAReadIssueAndTheRestStillGroup)
{
    const QString root = mac.folder(QStringLiteral("Broken"));
    put(QStringLiteral("Broken/a.bin"), 5, 2 * MiB);
    const QString bad = put(QStringLiteral("Broken/b.bin"), 5, 2 * MiB);
    put(QStringLiteral("Broken/c.bin"), 5, 2 * MiB);
    DuplicateFinder::Options options;
    options.read = [&](int fd, char* buffer, qint64 size, const QByteArray& path) -> qint64 {
        static thread_local int chunks = 0;
        // The left side is tested first, so only reads of the bad file are counted. Its first read
        // works and later ones fail, which means the error strikes a file already partly compared.
        if (path == native(bad) && ++chunks > 1) {
            // Keeps the contract of read(): -1 as the result and the reason in errno.
            errno = EIO;
            return -1;
        }
        return ::read(fd, buffer, std::size_t(size));
    };
    DuplicateFinder finder(token, options);
    const auto groups = run(finder, { root });
    ASSERT_EQ(groups.size(), 1);
    // The two good files still match each other although a third of the same size dropped out in
    // the middle.
    EXPECT_EQ(groups[0]->files().size(), 2);
    EXPECT_FALSE(urls(groups[0]).contains(bad));
    const ScanReadIssues issues = finder.readIssues();
    EXPECT_EQ(issues.count, 1);
    EXPECT_EQ(issues.samplePaths, QStringList { bad });
}

TEST_F(DuplicateFinderTest, AFileGoneBeforeItsTurnIsAReadIssueAndItsTwinStandsAlone)
{
    const QString root = mac.folder(QStringLiteral("Gone"));
    const QString a = put(QStringLiteral("Gone/a.bin"), 6, 2 * MiB);
    const QString b = put(QStringLiteral("Gone/b.bin"), 6, 2 * MiB);
    QString removed;
    DuplicateFinder finder(token);
    const auto groups = run(finder, { root }, [&](const DuplicateProgress& progress) {
        // Acts on the first hashing report only. At that point the file named in the report is
        // being taken up and its twin has not had its turn, so the twin is the one removed,
        // whichever comes first in the walk.
        if (progress.step == DuplicateProgress::Step::hashing && removed.isEmpty()) {
            removed = progress.currentPath == a ? b : a;
            QFile::remove(removed);
        }
    });
    EXPECT_TRUE(groups.isEmpty());
    // The twin was admitted in the walk and is missing only when it is to be read. It is reported
    // once, by its path, and the file that remains has nothing to be grouped with.
    EXPECT_EQ(finder.readIssues().count, 1);
    EXPECT_EQ(finder.readIssues().samplePaths, QStringList { removed });
}

TEST_F(DuplicateFinderTest, UnreadableFoldersAndMissingRootsAreReadIssuesAndTheWalkGoesOn)
{
    // Permission bits do not stop root, so the search must run as another user to meet a folder it
    // cannot open. Only root can switch to one.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to drop to another user";
    put(QStringLiteral("Downloads/a.bin"), 8, 2 * MiB);
    put(QStringLiteral("Pictures/a.bin"), 8, 2 * MiB);
    const QString locked = mac.folder(QStringLiteral("Private"));
    put(QStringLiteral("Private/a.bin"), 8, 2 * MiB);
    // The other user must be able to reach the home and its two open folders; otherwise the search
    // would fail long before it gets to the locked one.
    AsNobody::openPathForOthers(mac.home());
    QDir().mkpath(mac.home());
    ::chmod(native(mac.home()).constData(), 0755);
    for (const char* name : { "Downloads", "Pictures" })
        ::chmod(native(mac.inHome(QString::fromLatin1(name))).constData(), 0755);
    ::chmod(native(locked).constData(), 0700);
    const QString missing = mac.inHome(QStringLiteral("Nowhere"));

    // The result comes back as bytes, so it is packed into fields split by '|': number of groups,
    // files in the first group, number of issues, then the sample paths.
    const auto output = AsNobody::run([&] {
        DuplicateFinder finder(token);
        const auto groups
            = finder.find({ native(missing), native(mac.home()) }, [](const auto&) {});
        const ScanReadIssues issues = finder.readIssues();
        QByteArray out = QByteArray::number(groups.size()) + '|'
            + QByteArray::number(groups.isEmpty() ? 0 : groups[0]->files().size()) + '|'
            + QByteArray::number(issues.count);
        for (const QString& path : issues.samplePaths)
            out += '|' + path.toUtf8();
        return out;
    });
    ASSERT_TRUE(output);
    const QList<QByteArray> parts = output->split('|');
    // Checked before the fields are read by index: three numbers and two paths make five.
    ASSERT_GE(parts.size(), 5);
    EXPECT_EQ(parts[0], "1");
    EXPECT_EQ(parts[1], "2");
    // One issue for the missing root and one for the locked folder, in the order of the walk. The
    // two readable copies still form their group.
    EXPECT_EQ(parts[2], "2");
    EXPECT_EQ(QString::fromUtf8(parts[3]), missing);
    EXPECT_EQ(QString::fromUtf8(parts[4]), locked);
}

TEST_F(DuplicateFinderTest, CancellingDuringTheWalkGivesNothingAndNoLastReport)
{
    const QString first = mac.folder(QStringLiteral("First"));
    put(QStringLiteral("First/a.bin"), 1, 2 * MiB);
    put(QStringLiteral("First/b.bin"), 1, 2 * MiB);
    const QString second = mac.folder(QStringLiteral("Second"));
    put(QStringLiteral("Second/a.bin"), 1, 2 * MiB);
    // Cancels at the first counted file. The one recorded report shows that the walk stopped there
    // and that the second root added nothing.
    const auto groups = run({ first, second }, [&](const DuplicateProgress& progress) {
        if (progress.step == DuplicateProgress::Step::scanning)
            token->cancel();
    });
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_FALSE(doneReport());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].scanned, 1);
    EXPECT_TRUE(groupCalls.empty());
}

TEST_F(DuplicateFinderTest, CancellingDuringHashingKeepsTheGroupsMadeAndReportsTheEnd)
{
    const QString root = mac.folder(QStringLiteral("Cut"));
    put(QStringLiteral("Cut/big1.bin"), 1, 4 * MiB);
    put(QStringLiteral("Cut/big2.bin"), 1, 4 * MiB);
    put(QStringLiteral("Cut/small1.bin"), 2, 2 * MiB);
    put(QStringLiteral("Cut/small2.bin"), 2, 2 * MiB);
    DuplicateFinder finder(token);
    const auto groups = run(finder, { root }, [&](const DuplicateProgress& progress) {
        // The third file is the first of the second bucket.
        if (progress.step == DuplicateProgress::Step::hashing && progress.scanned == 3)
            token->cancel();
    });
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0]->size(), 4 * MiB);
    const auto done = doneReport();
    ASSERT_TRUE(done);
    // Three of the four files were taken up and one group was made. Unlike a cancelled walk, a
    // cancelled hashing pass still sends its last report, so the result so far can be shown.
    EXPECT_EQ(
        *done, (DuplicateProgress { DuplicateProgress::Step::done, 3, 1, root, qint64(4), 4 }));
    // The file abandoned for the cancellation is no read issue.
    EXPECT_EQ(finder.readIssues(), ScanReadIssues {});
}

TEST_F(DuplicateFinderTest, PauseIsLookedAtEveryTwoHundredWalkedFilesAndBeforeEveryBucketAndFile)
{
    const QString root = mac.folder(QStringLiteral("Many"));
    // Small files far below the size limit: they are counted in the walk, which is all that is
    // needed here, and are never hashed.
    for (int i = 0; i < 401; ++i)
        put(QStringLiteral("Many/f%1").arg(i), 0, 16);
    put(QStringLiteral("Many/big1.bin"), 9, 2 * MiB);
    put(QStringLiteral("Many/big2.bin"), 9, 2 * MiB);
    // 403 files counted: looks before the items met at 0, 200 and 400 counted.
    std::vector<std::size_t> looks;
    std::vector<bool> pausedAtLook;
    DuplicateFinder::Options options;
    options.waitWhilePaused = [&](const CancellationToken& t) {
        // The number of reports so far ties each look to a moment: the report just before look i
        // is reports[looks[i] - 1].
        looks.push_back(reports.size());
        pausedAtLook.push_back(t.isPaused());
        // Lifts the pause instead of waiting for it to end; there is no second thread here that
        // could do so.
        token->setPaused(false);
        return t.isCancelled();
    };
    DuplicateFinder finder(token, options);
    const auto groups = run(finder, { root }, [&](const DuplicateProgress& progress) {
        if (progress.step == DuplicateProgress::Step::hashing && progress.scanned == 1)
            token->setPaused(true);
    });
    ASSERT_EQ(groups.size(), 1);
    // 3 in the walk (the folder's own entries are files only), 1 for the bucket, 1 per file.
    ASSERT_EQ(looks.size(), 6u);
    EXPECT_EQ(std::count(pausedAtLook.begin(), pausedAtLook.end(), true), 1);
    // The pause set at the first file's report is seen before the second file is taken up,
    // after the first was hashed.
    const std::size_t pausedLook = std::size_t(
        std::find(pausedAtLook.begin(), pausedAtLook.end(), true) - pausedAtLook.begin());
    // Looks 0 to 2 fall in the walk, 3 before the bucket, 4 before the first file and 5 before the
    // second, which is the first look after the pause was set.
    EXPECT_EQ(pausedLook, 5u);
    EXPECT_EQ(reports[looks[pausedLook] - 1].step, DuplicateProgress::Step::hashing);
    EXPECT_EQ(reports[looks[pausedLook] - 1].scanned, 1);
}

TEST_F(DuplicateFinderTest, CancellingWhilePausedStopsEitherPass)
{
    const QString root = mac.folder(QStringLiteral("Hold"));
    put(QStringLiteral("Hold/a.bin"), 1, 2 * MiB);
    put(QStringLiteral("Hold/b.bin"), 1, 2 * MiB);
    struct Case {
        const char* name;
        // Paused before the run (seen at the walk's first look) or at the first file hashed
        // (seen before the second).
        bool pausedBefore;
        bool lastReport;
        qsizetype hashingReports;
    };
    // A pause before the run is met in the walk, so there is no last report and nothing is hashed.
    // A pause at the first hashing report is met before the second file: one hashing report, then
    // the last one.
    const Case cases[] = {
        { "walk", true, false, 0 },
        { "hashing", false, true, 1 },
    };
    for (const Case& c : cases) {
        reports.clear();
        // The earlier case left the token cancelled. The reset comes before the pause is set, so
        // that the case's own value is the one that stands.
        token->reset();
        token->setPaused(c.pausedBefore);
        DuplicateFinder::Options options;
        options.waitWhilePaused = [&](const CancellationToken& t) {
            // Plays a user who cancels during a pause: the wait ends and tells the finder to stop,
            // which must then not take up another file.
            if (t.isPaused())
                token->cancel();
            return t.isCancelled();
        };
        DuplicateFinder finder(token, options);
        const auto groups = run(finder, { root }, [&](const DuplicateProgress& progress) {
            if (progress.step == DuplicateProgress::Step::hashing)
                token->setPaused(true);
        });
        // In the hashing case one file was taken up, but a file alone makes no group.
        EXPECT_TRUE(groups.isEmpty()) << c.name;
        EXPECT_EQ(doneReport().has_value(), c.lastReport) << c.name;
        EXPECT_EQ(count(DuplicateProgress::Step::hashing), c.hashingReports) << c.name;
    }
}
