/*
 * Checks the order of ThumbnailService's progress reports, its limit on parallel work and its
 * response to cancelling, with a fake picture maker in place of the real one. The generate helper
 * turns the asynchronous call into one that returns when the service reports its end, handing back
 * the reports in the order they were recorded. Tests slow down the fake or a report on purpose, so
 * that overlap and misordering would show.
 */
#include "Services/DiskTree/ThumbnailService.h"
#include "Foundation/CancellationToken.h"
#include "Models/FileTree.h"
#include "support/FakeThumbnailer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace
{

struct ThumbnailRun {
    // Pairs of done and total, in the order in which they were recorded.
    std::vector<std::pair<int, int>> reports;
    bool finished = false;
};

// onArrival runs as a report comes, before it is recorded; onReport once it is.
ThumbnailRun generate(ThumbnailService& service, const std::shared_ptr<FileNode>& root,
    std::shared_ptr<CancellationToken> token, std::function<void(int)> onReport = {},
    std::function<void(int)> onArrival = {})
{
    // The callbacks below hold these locals by reference, so this function must not return before
    // the finishing callback has run.
    ThumbnailRun run;
    std::mutex mutex;
    QEventLoop loop;
    service.generate(
        root, std::move(token),
        [&](int done, int total) {
            if (onArrival)
                onArrival(done);
            // Taken only after onArrival, so a report held up there does not keep others from
            // being recorded first; that is what lets a wrong order show. onReport runs with the
            // lock held and must not start anything that waits for another report.
            std::lock_guard lock(mutex);
            run.reports.emplace_back(done, total);
            if (onReport)
                onReport(done);
        },
        [&] {
            run.finished = true;
            loop.quit();
        });
    // The service may finish before generate returns. Calling quit on a loop that is not running
    // has no effect, so entering exec after that would wait forever.
    if (!run.finished)
        loop.exec();
    return run;
}

// Spreads the files over two levels: even numbers go into the root and odd ones into sub. With 3
// files, f0 and f2 are in /t and f1 is in /t/sub.
std::shared_ptr<FileNode> treeWithFiles(int files, const QString& rootPath = QStringLiteral("/t"))
{
    auto root = FileTree::create(rootPath);
    FileNode* sub = root->tree().addChild(root.get(), "sub", true);
    for (int i = 0; i < files; ++i)
        root->tree().addChild(
            i % 2 ? sub : root.get(), QByteArray("f") + QByteArray::number(i), false);
    return root;
}

} // namespace

TEST(ThumbnailServiceTest, FoldersOnlyGiveNoReport)
{
    auto fake = std::make_shared<FakeThumbnailer>();
    ThumbnailService service(fake);
    auto root = FileTree::create(QStringLiteral("/t"));
    root->tree().addChild(root.get(), "empty", true);
    const ThumbnailRun run = generate(service, root, nullptr);
    EXPECT_TRUE(run.finished);
    // With no files not even a report of 0 out of 0 is sent, yet the finishing callback still
    // comes.
    EXPECT_TRUE(run.reports.empty());
    EXPECT_EQ(fake->calls, 0);
}

TEST(ThumbnailServiceTest, EveryFileCountsInTurnWhetherOrNotItGetsAPicture)
{
    auto fake = std::make_shared<FakeThumbnailer>();
    fake->failing = { QStringLiteral("/t/f0") };
    // The delay makes the calls overlap; with instant pictures the peak could stay at 1 and the
    // check for parallel work would fail.
    fake->delay = std::chrono::milliseconds(5);
    ThumbnailService service(fake);
    auto root = treeWithFiles(20);
    // The first picture's report is slow to arrive, so the pictures ending meanwhile would be
    // told before it if the counts were not told in turn.
    const ThumbnailRun run
        = generate(service, root, std::make_shared<CancellationToken>(), {}, [](int done) {
              if (done == 1)
                  std::this_thread::sleep_for(std::chrono::milliseconds(60));
          });

    // Callers show each report as it comes: the counts rise one by one to the total.
    ASSERT_EQ(run.reports.size(), 21u);
    for (int i = 0; i <= 20; ++i)
        EXPECT_EQ(run.reports[std::size_t(i)], std::make_pair(i, 20));
    EXPECT_EQ(fake->calls, 20);
    // No more than 8 pictures are made at once, and at least two must overlap.
    EXPECT_LE(fake->peak, 8);
    EXPECT_GT(fake->peak, 1);

    FileTree& tree = root->tree();
    int pictures = 0;
    // A std::function, because the lambda calls itself by name to go down into the folders. It
    // checks file by file that f0 alone lacks a picture, which leaves 19 of 20.
    std::function<void(const FileNode*)> count = [&](const FileNode* node) {
        if (!node->isDirectory()) {
            const bool hasPicture = !tree.thumbnail(node).isNull();
            EXPECT_EQ(hasPicture, node->path() != QStringLiteral("/t/f0"))
                << node->path().toStdString();
            pictures += hasPicture;
            if (hasPicture) {
                EXPECT_EQ(tree.thumbnail(node).size(), QSize(240, 240));
            }
        }
        for (const FileNode* child : node->children())
            count(child);
    };
    count(root.get());
    EXPECT_EQ(pictures, 19);
}

TEST(ThumbnailServiceTest, CancelledTokenStopsReportsAndPictures)
{
    auto fake = std::make_shared<FakeThumbnailer>();
    ThumbnailService service(fake);
    auto token = std::make_shared<CancellationToken>();
    // Cancelled before the start, the service sends no report at all, not even the opening one,
    // and never calls the picture maker; generate still returns.
    token->cancel();
    EXPECT_TRUE(generate(service, treeWithFiles(3), token).reports.empty());
    EXPECT_EQ(fake->calls, 0);

    // The same token is used again, so it has to be cleared or the second run would stop at once
    // like the first.
    token->reset();
    fake->delay = std::chrono::milliseconds(20);
    auto root = treeWithFiles(40);
    // Each recorded report cancels the token, the opening one of 0 included, and the 20 ms delay
    // leaves most of the 40 pictures not yet begun by then.
    const ThumbnailRun run = generate(service, root, token, [&](int) { token->cancel(); });
    EXPECT_TRUE(run.finished);
    EXPECT_LT(fake->calls, 40);
    // The first report after (0, total) cancels; whatever was in flight sends nothing more.
    EXPECT_LE(run.reports.size(), 2u);
}
