/*
 * Runs the parallel walks over real temporary trees and holds each against walkBelow, the
 * sequential walk, on the same tree. walkBelowInParallel visits one entry at a time, so its
 * results are compared as maps of path to depth. walkBelowSideBySide calls its visitor from
 * several threads, so those visitors take a mutex, and the tests that check order sort the entries
 * by the key WalkOrder gives for their place. Whether a second thread gets work depends on timing,
 * so the tests that need sharing repeat the walk up to 20 times. Other tests stop the walk or swap
 * a folder from inside a visit.
 */
#include "Services/FileWalk/ParallelWalk.h"
#include "support/TemporaryFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <set>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

using namespace FileWalk;

namespace
{

class ParallelWalkTest : public ::testing::Test
{
protected:
    TemporaryFolder dir;
    QThreadPool pool;

    void SetUp() override
    {
        // Folder fN gets 3 × N files dealt over sub0 to sub2: f5 has 15, five in each. f0 gets
        // none, so it is not made at all. f3, f5 and f6 are named in the tests below, so changing
        // these counts can break them.
        pool.setMaxThreadCount(4);
        // Folders of several sizes and depths, a package, and a link out of the tree.
        for (int f = 0; f < 12; ++f)
            for (int i = 0; i < f * 3; ++i)
                TestFiles::write(
                    dir.filePath(QStringLiteral("top/f%1/sub%2/x%3").arg(f).arg(i % 3).arg(i)),
                    "w");
        TestFiles::write(dir.filePath("top/loose"), "w");
        TestFiles::write(dir.filePath("top/Tool.app/Contents/Info.plist"), "w");
        TestFiles::write(dir.filePath("outside/secret"), "w");
        QFile::link(dir.filePath("outside"), dir.filePath("top/f3/link"));
    }

    // Encoded to the file system's bytes, since the walks take and give paths as bytes, not as
    // QString.
    QByteArray top() const { return QFile::encodeName(dir.filePath("top")); }

    // Each visited path, relative to the root, with its depth; in visiting order.
    struct Walked {
        // A vector and not a map, so that a path visited twice still shows as two entries.
        std::vector<std::pair<QByteArray, int>> entries;
        QList<QByteArray> unreadable;
        bool overlapped = false;
        bool answer = false;
    };

    // Runs one walk from top and records it. The visitor takes no lock: it relies on both walks
    // making one visit at a time, and the counter checks that. decide chooses the step for an
    // entry; without it the walk goes on to the end.
    Walked walkedWith(const WalkOptions& base, bool parallel, int helpers = 3,
        const std::function<WalkStep(const WalkEntry&)>& decide = {})
    {
        Walked result;
        // A copy, so the callback, which refers to this call's result, does not end up in the
        // caller's options.
        WalkOptions options = base;
        options.onUnreadable = [&](const QByteArray& path) { result.unreadable << path; };
        std::atomic<int> inside { 0 };
        const Descriptor root = openFolder(top(), RootLink::refuse);
        const WalkVisitor visit = [&](const WalkEntry& entry) {
            // fetch_add gives the count before adding: 0 when no other visit is under way, 1 or
            // more when two overlap. decide runs before the count goes down again, so its time
            // belongs to the visit too.
            if (inside.fetch_add(1) != 0)
                result.overlapped = true;
            // Cuts off the root and its slash: below /t/top, the path /t/top/f3/sub0/x0 becomes
            // f3/sub0/x0. This needs every visited path to be longer than the root, so the root
            // itself must not be visited.
            result.entries.emplace_back(
                entry.path.sliced(top().size() + 1).toByteArray(), entry.depth);
            const WalkStep step = decide ? decide(entry) : WalkStep::next;
            inside.fetch_sub(1);
            return step;
        };
        result.answer = parallel
            ? walkBelowInParallel(root.get(), top(), options, visit, pool, helpers)
            : walkBelow(root.get(), top(), options, visit);
        return result;
    }

    // Drops the visiting order, which may differ between the two walks. Equal paths fold into one,
    // so a test that must notice a double visit has to compare entries.size() as well.
    static std::map<QByteArray, int> asMap(const Walked& walked)
    {
        return { walked.entries.begin(), walked.entries.end() };
    }
};

} // namespace

// Both walks must give the same entries and depths, with package contents skipped and not. The
// order is checked only as far as the parallel walk promises it: a folder before what it holds.
TEST_F(ParallelWalkTest, VisitsWhatTheSequentialWalkVisitsOneAtATimeEachSubtreeInPreOrder)
{
    for (const bool skipPackages : { false, true }) {
        SCOPED_TRACE(skipPackages);
        WalkOptions options;
        options.skipPackageContents = skipPackages;
        const Walked sequential = walkedWith(options, false);
        // Folders opened to be described are handed to other threads as they were opened.
        WalkOptions opening = options;
        // Only the parallel walk gets this option; its result must still equal that of the
        // sequential walk without it.
        opening.openFoldersToDescribe = true;
        EXPECT_EQ(asMap(walkedWith(opening, true)), asMap(sequential));
        const Walked parallel = walkedWith(options, true);
        EXPECT_TRUE(parallel.answer);
        EXPECT_FALSE(parallel.overlapped);
        EXPECT_EQ(parallel.entries.size(), sequential.entries.size()) << "each entry once";
        EXPECT_EQ(asMap(parallel), asMap(sequential)) << "the same entries at the same depths";
        EXPECT_EQ(asMap(parallel).count("f3/link/secret"), 0u) << "a link is never entered";
        // The same entry shows both settings: absent when package contents are skipped, there once
        // when they are not.
        EXPECT_EQ(asMap(parallel).count("Tool.app/Contents/Info.plist"), skipPackages ? 0u : 1u);

        // A folder's entries come after the folder itself.
        std::map<QByteArray, std::size_t> position;
        for (std::size_t i = 0; i < parallel.entries.size(); ++i)
            position[parallel.entries[i].first] = i;
        for (const auto& [path, at] : position) {
            // For f3/sub0/x0 the parent looked up is f3/sub0. An entry straight in the root has no
            // slash, gives -1 and is passed over, as the root is not in the map. at() throws if a
            // parent was never visited, which fails the test as well.
            const qsizetype slash = path.lastIndexOf('/');
            if (slash > 0) {
                EXPECT_LT(position.at(path.left(slash)), at) << path.toStdString();
            }
        }
    }
}

// The walk may not depend on helpers: with none running, the calling thread has to do all the work
// itself, and waiting for a helper would hang the test here.
TEST_F(ParallelWalkTest, TheCallingThreadFinishesTheWalkWhenThePoolRunsNoHelper)
{
    // The pool's only thread is held until the walk is over, so no helper ever starts.
    pool.setMaxThreadCount(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.start([released] { released.wait(); });
    const Walked parallel = walkedWith({}, true, 3);
    // Must come before waitForDone: the task holding the pool's thread returns only once the
    // future is ready, so the other order would wait for ever.
    release.set_value();
    pool.waitForDone();
    EXPECT_TRUE(parallel.answer);
    EXPECT_EQ(asMap(parallel), asMap(walkedWith({}, false)));
}

TEST_F(ParallelWalkTest, AStopEndsEveryPieceAndAFolderSwappedBeforeItsTurnIsTold)
{
    // Atomic, as visits may come from different threads in turn. The comparison with exactly 20
    // lets one visit alone ask for the stop.
    std::atomic<int> seen { 0 };
    const Walked stopped = walkedWith({}, true, 3,
        [&](const WalkEntry&) { return ++seen == 20 ? WalkStep::stop : WalkStep::next; });
    // A stop asked for by the visitor is not a failure, so the walk still answers true. The
    // visitor records an entry before it decides, so the one that stops the walk is among the 20.
    EXPECT_TRUE(stopped.answer);
    EXPECT_EQ(stopped.entries.size(), 20u) << "no visit after the stop";

    // The folder replaced during its own visit is a different folder by the time it would be
    // entered or handed to another thread: it is told and not entered.
    const Walked swapped = walkedWith({}, true, 3, [&](const WalkEntry& entry) {
        // The depth is tested with the name so that only top/f5, straight in the root, is swapped.
        // The new f5 has the old path but is another folder, with a file of its own in it.
        if (entry.depth == 1 && entry.name == "f5") {
            EXPECT_TRUE(QDir(dir.filePath("top")).rename("f5", "f5-moved"));
            TestFiles::write(dir.filePath("top/f5/planted"), "w");
        }
        return WalkStep::next;
    });
    EXPECT_EQ(swapped.unreadable, QList<QByteArray> { top() + "/f5" });
    EXPECT_EQ(asMap(swapped).count("f5/planted"), 0u);
    // An entry of the neighbouring folder shows that the walk went on after it told f5.
    EXPECT_EQ(asMap(swapped).count("f6/sub0/x0"), 1u);
}

TEST_F(ParallelWalkTest, AnUnreadableRootIsToldAndAnswersFalse)
{
    WalkOptions options;
    QList<QByteArray> told;
    options.onUnreadable = [&](const QByteArray& path) { told << path; };
    // A plain file opened in place of a folder: the descriptor is valid but has no entries to
    // read.
    const Descriptor file(
        ::open(QFile::encodeName(dir.filePath("top/loose")).constData(), O_RDONLY));
    EXPECT_FALSE(walkBelowInParallel(
        file.get(), "/x/", options, [](const WalkEntry&) { return WalkStep::next; }, pool, 3));
    // The walk reads through the descriptor and uses the path only to name things, so the two need
    // not match here. The slash at the end of /x/ is gone in what is told.
    EXPECT_EQ(told, QList<QByteArray> { "/x" });
}

namespace
{

// A home whose one folder holds most of the tree, several levels down, with a link out of it
// and a name that is not UTF-8 deep inside.
class LopsidedWalkTest : public ::testing::Test
{
protected:
    TemporaryFolder dir;
    QThreadPool pool;

    void SetUp() override
    {
        pool.setMaxThreadCount(3);
        // 30 folders c0 to c29, each with d0 to d3 holding ten files: 1200 files in all under
        // Caches, against one in Documents.
        for (int s = 0; s < 30; ++s)
            for (int i = 0; i < 40; ++i)
                TestFiles::write(
                    dir.filePath(
                        QStringLiteral("home/Library/Caches/c%1/d%2/f%3").arg(s).arg(i % 4).arg(i)),
                    "w");
        TestFiles::write(dir.filePath("home/Documents/a.txt"), "w");
        TestFiles::write(dir.filePath("outside/secret"), "w");
        QFile::link(dir.filePath("outside"), dir.filePath("home/Library/Caches/c7/d1/link"));
        // Made with system calls on the raw bytes, since a name that passes through QString is
        // decoded and these bytes would not come back the same.
        const QByteArray odd = at("Library/Caches/c12/d2/") + "\xff\xfe-not-utf8";
        EXPECT_EQ(::mkdir(odd.constData(), 0755), 0);
        const int inside = ::open((odd + "/inside").constData(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(inside, 0);
        ::close(inside);
    }

    QByteArray home() const { return QFile::encodeName(dir.filePath("home")); }
    QByteArray at(const QByteArray& relative) const { return home() + '/' + relative; }

    // entries is in the same order for both walks, so two results can be compared directly.
    // workersInCaches stays empty after a sequential walk, which has no worker numbers.
    struct Walked {
        // Relative path and depth, in the sequential walk's order.
        std::vector<std::pair<QByteArray, int>> entries;
        QList<QByteArray> unreadable;
        std::set<int> workersInCaches;
    };

    // Runs either walk over home and brings both to the same form. The sequential walk gives its
    // entries in order already; the other collects them with their keys as they come and sorts
    // them once the walk has returned.
    Walked walked(bool sideBySide, const std::function<void(const WalkEntry&)>& during = {})
    {
        Walked result;
        std::mutex mutex;
        WalkOptions options;
        options.onUnreadable = [&](const QByteArray& path) { result.unreadable << path; };
        const Descriptor root = openFolder(home(), RootLink::refuse);
        if (!sideBySide) {
            walkBelow(root.get(), home(), options, [&](const WalkEntry& entry) {
                if (during)
                    during(entry);
                result.entries.emplace_back(
                    entry.path.sliced(home().size() + 1).toByteArray(), entry.depth);
                return WalkStep::next;
            });
            return result;
        }
        WalkOrder order;
        std::vector<std::pair<std::vector<std::uint64_t>, std::pair<QByteArray, int>>> placed;
        EXPECT_TRUE(walkBelowSideBySide(
            root.get(), home(), options,
            [&](const WalkEntry& entry, const WalkPlace& place) {
                // Called before the lock is taken, so calls from several threads may overlap: a
                // callback that changes something shared has to guard it itself.
                if (during)
                    during(entry);
                const QByteArray relative = entry.path.sliced(home().size() + 1).toByteArray();
                const std::lock_guard lock(mutex);
                // The key is worked out during the visit, from the place handed to it, and under
                // the lock, as all threads share placed and order.
                placed.push_back({ order.keyOf(place), { relative, entry.depth } });
                // With the slash at the end the Caches folder itself does not count, only what
                // lies below it.
                if (relative.startsWith("Library/Caches/"))
                    result.workersInCaches.insert(place.worker);
                return WalkStep::next;
            },
            pool, 3, &order));
        // Keys are compared number by number, and a key that begins another comes first: {3} sorts
        // before {3, 1}, and both before {4}. The path would only decide between equal keys.
        std::sort(placed.begin(), placed.end());
        for (auto& [key, entry] : placed)
            result.entries.push_back(std::move(entry));
        return result;
    }
};

} // namespace

TEST_F(LopsidedWalkTest, FoldersDeepInsideOneFolderAreSharedOutAndTheOrderIsTheSequentialOne)
{
    // The tree does not change during this test, so one sequential walk serves as the measure for
    // every attempt.
    const Walked sequential = walked(false);
    ASSERT_GT(sequential.entries.size(), 1200u);
    bool shared = false;
    // Sharing needs a helper to be waiting when a folder is met: a few walks show it.
    for (int attempt = 0; attempt < 20 && !shared; ++attempt) {
        const Walked sideBySide = walked(true);
        EXPECT_EQ(sideBySide.entries, sequential.entries) << "the same entries, depths and order";
        EXPECT_TRUE(sideBySide.unreadable.empty());
        // One walk in which two workers met entries below Caches is enough and ends the loop. The
        // order is checked in every attempt, shared or not.
        shared = sideBySide.workersInCaches.size() > 1;
    }
    EXPECT_TRUE(shared) << "the one large folder is walked by more than one thread";
    const auto has = [&](const QByteArray& relative) {
        return std::any_of(sequential.entries.begin(), sequential.entries.end(),
            [&](const auto& entry) { return entry.first == relative; });
    };
    EXPECT_TRUE(has("Library/Caches/c7/d1/link"));
    EXPECT_FALSE(has("Library/Caches/c7/d1/link/secret")) << "a link is never entered";
    EXPECT_TRUE(has("Library/Caches/c12/d2/\xff\xfe-not-utf8/inside"));
}

TEST_F(LopsidedWalkTest, AFolderSwappedForALinkWhileItsParentIsWalkedIsToldAndNotEntered)
{
    for (const bool sideBySide : { false, true }) {
        SCOPED_TRACE(sideBySide);
        const QByteArray folder = at("Library/Caches/c20/d3");
        // Runs inside the visit of the folder, after it was described and before it is entered. An
        // ASSERT that fails here leaves only this lambda, not the test.
        const auto swap = [&](const WalkEntry& entry) {
            if (entry.path != folder)
                return;
            ASSERT_EQ(::rename(folder.constData(), (folder + "-moved").constData()), 0);
            ASSERT_EQ(
                ::symlink(dir.filePath("outside").toUtf8().constData(), folder.constData()), 0);
        };
        const Walked run = walked(sideBySide, swap);
        EXPECT_EQ(run.unreadable, QList<QByteArray> { folder });
        // If the link were followed, outside/secret would turn up as d3/secret. The slash ends the
        // prefix so that d3 itself and d3-moved are allowed.
        for (const auto& [relative, depth] : run.entries)
            EXPECT_FALSE(relative.startsWith("Library/Caches/c20/d3/")) << relative.toStdString();
        // Puts the tree back for the second round: unlink takes the link itself, then the moved
        // folder gets its name back. Without this the side-by-side round would begin with a link
        // in place of d3.
        ASSERT_EQ(::unlink(folder.constData()), 0);
        ASSERT_EQ(::rename((folder + "-moved").constData(), folder.constData()), 0);
    }
}

// Each of the 200 folders holds only five files, so there is no large or deep folder to split:
// sharing must come from handing over the small ones themselves.
TEST(LeafFoldersWalkTest, AFolderHoldingOnlyFoldersWithoutSubfoldersIsSharedOutToo)
{
    TemporaryFolder dir;
    for (int f = 0; f < 200; ++f)
        for (int i = 0; i < 5; ++i)
            TestFiles::write(dir.filePath(QStringLiteral("flat/leaf%1/x%2").arg(f).arg(i)), "w");
    const QByteArray flat = QFile::encodeName(dir.filePath("flat"));
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    std::set<int> workers;
    std::size_t visited = 0;
    // Sharing needs a helper to be waiting when a folder is met: a few walks show it.
    for (int attempt = 0; attempt < 20 && workers.size() < 2; ++attempt) {
        // Both are counted per walk, so they start again with each attempt; otherwise workers of
        // different walks would add up and look like sharing.
        workers.clear();
        visited = 0;
        std::mutex mutex;
        const Descriptor root = openFolder(flat, RootLink::refuse);
        EXPECT_TRUE(walkBelowSideBySide(
            root.get(), flat, {},
            [&](const WalkEntry&, const WalkPlace& place) {
                const std::lock_guard lock(mutex);
                workers.insert(place.worker);
                ++visited;
                return WalkStep::next;
            },
            pool, 3));
        // 200 folders and their 1000 files, each visited once; the root is not counted.
        EXPECT_EQ(visited, 1200u);
    }
    EXPECT_GT(workers.size(), 1u) << "leaves are handed over once a few were passed over";
}

// Here the entries of a single folder must be split between threads, not just its subfolders, and
// still sort back into the sequential order.
TEST(CrowdedFolderWalkTest, AFolderOfThousandsOfEntriesIsSharedOutInTheSequentialOrder)
{
    struct Shape {
        const char* name;
        // Relative to the root: the folder that holds thousands of entries.
        QString crowded;
        int files;
    };
    const Shape shapes[] = {
        { "files straight in the root", QString(), 3000 },
        { "a mail store deep in a library, with folders, links and a package among its files",
            QStringLiteral("Library/Mail/All"), 4500 },
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        TemporaryFolder dir;
        const QString crowded
            = dir.filePath(shape.crowded.isEmpty() ? QStringLiteral("home")
                                                   : QStringLiteral("home/") + shape.crowded);
        // The files come first, then folders, a package and links in the same folder, so the
        // slices hold entries of every kind.
        for (int i = 0; i < shape.files; ++i)
            TestFiles::write(QStringLiteral("%1/m%2.eml").arg(crowded).arg(i), "w");
        for (int i = 0; i < 6; ++i)
            TestFiles::write(QStringLiteral("%1/box%2/inside%3").arg(crowded).arg(i).arg(i), "w");
        // A crowded folder inside the crowded one: its slices are shared out in turn.
        for (int i = 0; i < 2200; ++i)
            TestFiles::write(QStringLiteral("%1/box3/inner/n%2").arg(crowded).arg(i), "w");
        TestFiles::write(crowded + QStringLiteral("/Viewer.app/Contents/Info.plist"), "w");
        TestFiles::write(dir.filePath("home/Documents/a.txt"), "w");
        TestFiles::write(dir.filePath("outside/secret"), "w");
        // One link for every 700 files: 3000 files give link0 to link2800, five in all, and 4500
        // give seven, up to link4200. link0 exists in both shapes, which the checks at the end
        // rely on.
        for (int i = 0; i < shape.files; i += 700)
            QFile::link(dir.filePath("outside"), QStringLiteral("%1/link%2").arg(crowded).arg(i));
        const QByteArray home = QFile::encodeName(dir.filePath("home"));
        WalkOptions options;
        options.skipPackageContents = true;
        // Filled by both the sequential and the side-by-side walks, so the one check at the end
        // covers all of them.
        QList<QByteArray> unreadable;
        options.onUnreadable = [&](const QByteArray& path) { unreadable << path; };
        const auto relative = [&](const WalkEntry& entry) {
            return std::pair { entry.path.sliced(home.size() + 1).toByteArray(), entry.depth };
        };

        std::vector<std::pair<QByteArray, int>> sequential;
        // The unnamed descriptor lives until the end of this whole statement, so the folder stays
        // open while walkBelow runs.
        walkBelow(
            openFolder(home, RootLink::refuse).get(), home, options, [&](const WalkEntry& entry) {
                sequential.push_back(relative(entry));
                return WalkStep::next;
            });
        ASSERT_GT(sequential.size(), std::size_t(shape.files + 2200));

        QThreadPool pool;
        pool.setMaxThreadCount(3);
        const QByteArray crowdedPath = QFile::encodeName(crowded);
        std::set<int> workersInCrowded;
        // Sharing needs a helper to start while slices are queued: a few walks show it.
        for (int attempt = 0; attempt < 20 && workersInCrowded.size() < 2; ++attempt) {
            workersInCrowded.clear();
            std::mutex mutex;
            WalkOrder order;
            std::vector<std::pair<std::vector<std::uint64_t>, std::pair<QByteArray, int>>> placed;
            const Descriptor root = openFolder(home, RootLink::refuse);
            EXPECT_TRUE(walkBelowSideBySide(
                root.get(), home, options,
                [&](const WalkEntry& entry, const WalkPlace& place) {
                    const std::lock_guard lock(mutex);
                    placed.push_back({ order.keyOf(place), relative(entry) });
                    // The path without its name and the slash before it is the parent:
                    // /t/home/m7.eml gives /t/home. Only entries straight in the crowded folder
                    // count, so work shared out in box3/inner cannot pass for sharing of the
                    // crowded folder.
                    if (entry.path.sliced(0, entry.path.size() - entry.name.size() - 1)
                        == crowdedPath)
                        workersInCrowded.insert(place.worker);
                    return WalkStep::next;
                },
                pool, 3, &order));
            std::sort(placed.begin(), placed.end());
            std::vector<std::pair<QByteArray, int>> sideBySide;
            for (auto& [key, entry] : placed)
                sideBySide.push_back(std::move(entry));
            EXPECT_EQ(sideBySide, sequential) << "the same entries, depths and order";
        }
        EXPECT_GT(workersInCrowded.size(), 1u) << "the crowded folder's entries are shared out";
        EXPECT_TRUE(unreadable.empty());
        const auto has = [&](const QByteArray& path) {
            return std::any_of(sequential.begin(), sequential.end(),
                [&](const auto& entry) { return entry.first == path; });
        };
        // Empty for the root shape, else Library/Mail/All/ with its slash, so the same names can
        // be looked up in both shapes.
        const QByteArray inCrowded
            = shape.crowded.isEmpty() ? QByteArray() : QFile::encodeName(shape.crowded) + '/';
        // The last of the 2200 files in the inner crowded folder.
        EXPECT_TRUE(has(inCrowded + "box3/inner/n2199"));
        EXPECT_TRUE(has(inCrowded + "link0"));
        EXPECT_FALSE(has(inCrowded + "link0/secret")) << "a link is never entered";
        EXPECT_FALSE(has(inCrowded + "Viewer.app/Contents")) << "nor a package";
    }
}
