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

    QByteArray top() const { return QFile::encodeName(dir.filePath("top")); }

    // Each visited path, relative to the root, with its depth; in visiting order.
    struct Walked {
        std::vector<std::pair<QByteArray, int>> entries;
        QList<QByteArray> unreadable;
        bool overlapped = false;
        bool answer = false;
    };

    Walked walkedWith(const WalkOptions& base, bool parallel, int helpers = 3,
        const std::function<WalkStep(const WalkEntry&)>& decide = {})
    {
        Walked result;
        WalkOptions options = base;
        options.onUnreadable = [&](const QByteArray& path) { result.unreadable << path; };
        std::atomic<int> inside { 0 };
        const Descriptor root = openFolder(top(), RootLink::refuse);
        const WalkVisitor visit = [&](const WalkEntry& entry) {
            if (inside.fetch_add(1) != 0)
                result.overlapped = true;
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

    static std::map<QByteArray, int> asMap(const Walked& walked)
    {
        return { walked.entries.begin(), walked.entries.end() };
    }
};

} // namespace

TEST_F(ParallelWalkTest, VisitsWhatTheSequentialWalkVisitsOneAtATimeEachSubtreeInPreOrder)
{
    for (const bool skipPackages : { false, true }) {
        SCOPED_TRACE(skipPackages);
        WalkOptions options;
        options.skipPackageContents = skipPackages;
        const Walked sequential = walkedWith(options, false);
        const Walked parallel = walkedWith(options, true);
        EXPECT_TRUE(parallel.answer);
        EXPECT_FALSE(parallel.overlapped);
        EXPECT_EQ(parallel.entries.size(), sequential.entries.size()) << "each entry once";
        EXPECT_EQ(asMap(parallel), asMap(sequential)) << "the same entries at the same depths";
        EXPECT_EQ(asMap(parallel).count("f3/link/secret"), 0u) << "a link is never entered";
        EXPECT_EQ(asMap(parallel).count("Tool.app/Contents/Info.plist"), skipPackages ? 0u : 1u);

        // A folder's entries come after the folder itself.
        std::map<QByteArray, std::size_t> position;
        for (std::size_t i = 0; i < parallel.entries.size(); ++i)
            position[parallel.entries[i].first] = i;
        for (const auto& [path, at] : position) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash > 0) {
                EXPECT_LT(position.at(path.left(slash)), at) << path.toStdString();
            }
        }
    }
}

TEST_F(ParallelWalkTest, TheCallingThreadFinishesTheWalkWhenThePoolRunsNoHelper)
{
    // The pool's only thread is held until the walk is over, so no helper ever starts.
    pool.setMaxThreadCount(1);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.start([released] { released.wait(); });
    const Walked parallel = walkedWith({}, true, 3);
    release.set_value();
    pool.waitForDone();
    EXPECT_TRUE(parallel.answer);
    EXPECT_EQ(asMap(parallel), asMap(walkedWith({}, false)));
}

TEST_F(ParallelWalkTest, AStopEndsEveryPieceAndAFolderSwappedBeforeItsTurnIsTold)
{
    std::atomic<int> seen { 0 };
    const Walked stopped = walkedWith({}, true, 3,
        [&](const WalkEntry&) { return ++seen == 20 ? WalkStep::stop : WalkStep::next; });
    EXPECT_TRUE(stopped.answer);
    EXPECT_EQ(stopped.entries.size(), 20u) << "no visit after the stop";

    // The root's entries are all visited before any folder is walked: the one replaced
    // then is a different folder, which is told and not entered.
    const Walked swapped = walkedWith({}, true, 3, [&](const WalkEntry& entry) {
        if (entry.depth == 1 && entry.name == "f5") {
            EXPECT_TRUE(QDir(dir.filePath("top")).rename("f5", "f5-moved"));
            TestFiles::write(dir.filePath("top/f5/planted"), "w");
        }
        return WalkStep::next;
    });
    EXPECT_EQ(swapped.unreadable, QList<QByteArray> { top() + "/f5" });
    EXPECT_EQ(asMap(swapped).count("f5/planted"), 0u);
    EXPECT_EQ(asMap(swapped).count("f6/sub0/x0"), 1u);
}

TEST_F(ParallelWalkTest, AnUnreadableRootIsToldAndAnswersFalse)
{
    WalkOptions options;
    QList<QByteArray> told;
    options.onUnreadable = [&](const QByteArray& path) { told << path; };
    const Descriptor file(
        ::open(QFile::encodeName(dir.filePath("top/loose")).constData(), O_RDONLY));
    EXPECT_FALSE(walkBelowInParallel(
        file.get(), "/x/", options, [](const WalkEntry&) { return WalkStep::next; }, pool, 3));
    EXPECT_EQ(told, QList<QByteArray> { "/x" });
}
