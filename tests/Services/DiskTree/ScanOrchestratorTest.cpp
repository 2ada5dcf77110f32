/*
 * Runs whole scans through ScanOrchestrator over a fake home on the real disk and checks what they
 * leave in ScanState, the scan log, the event list and the callback for denied paths. Starting a
 * scan returns before it has ended, so a test must pump the event loop through waitFor, or a loop
 * of its own, before it reads results. The orchestrators made by the fixture share one state and
 * one cancellation token, which is how a test cancels a running scan or lets a second one queue
 * behind the first. Log checks read the last session back from the file.
 */
#include "Services/DiskTree/ScanOrchestrator.h"
#include "Foundation/CancellationToken.h"
#include "Models/FileTree.h"
#include "Models/ScanState.h"
#include "Services/Core/ScanLogger.h"
#include "support/AsNobody.h"
#include "support/FakeThumbnailer.h"
#include "support/MacHomeBuilder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

namespace
{

class ScanOrchestratorTest : public ::testing::Test
{
protected:
    // The scan log settles on its folder at first use: the test program's own data folder,
    // never that of one test's fake Mac.
    static void SetUpTestSuite() { ScanLogger::shared(); }

    // Must stay declared before paths: members are built in this order and destroyed in reverse,
    // so the seam is set from a finished home and taken down before that home goes.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    ScanState state;
    // Shared with the orchestrators, so cancelling it here reaches a scan that is already running.
    std::shared_ptr<CancellationToken> token = std::make_shared<CancellationToken>();
    std::vector<std::pair<QString, QVariantMap>> events;
    // One entry for each call of the callback, so a test can tell a call with an empty list from
    // no call at all.
    std::vector<QStringList> deniedCalls;

    // Makes a new orchestrator at each call, tied to the fixture's state and token. The disk
    // figures are fixed at 1000 total, 600 used and 400 free, so tests can compare them exactly.
    // Events are copied into the fixture's list through this, so the fixture has to outlive the
    // scan.
    std::shared_ptr<ScanOrchestrator> orchestrator()
    {
        return ScanOrchestrator::create(&state, token,
            { [] {
                 return DiskSpaceInfo { 1000, 600, 400 };
             },
                [this](const QString& name, const QVariantMap& data) {
                    events.emplace_back(name, data);
                } });
    }

    // Starts a scan; the flag turns true once it has finished.
    std::shared_ptr<bool> startScan(const QString& root, bool thumbnails = false)
    {
        // The flag lives on the heap because the callback sets it after this function has
        // returned. The orchestrator itself is a temporary that the test lets go of at the end of
        // the next statement, so a running scan cannot rely on the test to keep it alive.
        auto finished = std::make_shared<bool>(false);
        orchestrator()->startScan(
            root, thumbnails, [this](const QStringList& paths) { deniedCalls.push_back(paths); },
            [finished] { *finished = true; });
        return finished;
    }

    // Takes the flag by reference and reads it afresh on each round, since it is the callbacks run
    // by processEvents that change it. There is no deadline: a scan that never reports its end
    // keeps the test here.
    static void waitFor(const bool& finished)
    {
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // Delivers what was queued behind the finishing callback, so the checks that follow see
        // the settled state.
        QCoreApplication::processEvents();
    }

    void scanAndWait(const QString& root, bool thumbnails = false)
    {
        waitFor(*startScan(root, thumbnails));
    }

    // The walk's workers are started by startScan, so they alone read the disk as nobody;
    // the scan log and this thread go on as root.
    void scanAsNobodyAndWait(const QString& root)
    {
        // Declared outside the block because the wait happens after the borrowed identity is given
        // back. If that identity cannot be taken, the ASSERT returns before this still empty
        // pointer is read.
        std::shared_ptr<bool> finished;
        {
            AsNobody::FileAccess nobody;
            ASSERT_TRUE(nobody.active());
            finished = startScan(root);
        }
        waitFor(*finished);
    }

    // The lines of the last session, without their time stamps.
    QStringList sessionLines()
    {
        // The logger may still hold lines in memory; without the flush the file could lack the end
        // of the session.
        ScanLogger::shared().flush();
        QFile file(ScanLogger::shared().logPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Cuts at the first "] ", so "[stamp] scan start: /data" gives "scan start: /data" and
            // a later "] " inside a path survives. Pieces with no stamp, such as the empty one
            // after the last newline, give -1 and are dropped.
            const qsizetype end = line.indexOf("] ");
            if (end > 0)
                lines << QString::fromUtf8(line.mid(end + 2));
        }
        return lines;
    }
};

} // namespace

TEST_F(ScanOrchestratorTest, FinishedScanFillsTheStateLogsAndSendsTheEvent)
{
    const QString root = mac.folder(QStringLiteral("/data"));
    mac.fileOfSize(QStringLiteral("/data/a/one.bin"), 5000);
    mac.fileOfSize(QStringLiteral("/data/two.bin"), 9000);
    token->cancel(); // left over from an earlier scan; the start clears it
    scanAndWait(root);

    EXPECT_EQ(state.phase(), ScanPhase(ScanPhase::Kind::done));
    EXPECT_FALSE(state.isScanning());
    EXPECT_EQ(state.sourcePath(), root);
    EXPECT_EQ(state.filesProcessed(), 2);
    // The scanned root counts as a folder too: /data and /data/a make 2.
    EXPECT_EQ(state.foldersProcessed(), 2);
    EXPECT_EQ(state.currentPath(), root);
    ASSERT_NE(state.rootNode(), nullptr);
    // The running byte count and the size summed up in the tree must agree once the scan is done,
    // whatever size the file system gives the two files.
    EXPECT_EQ(state.bytesProcessed(), state.rootNode()->sizeBytes());
    EXPECT_EQ(state.selectedFolder(), state.rootNode());
    // The fresh tree opens at its root, so the breadcrumb holds that one entry.
    ASSERT_EQ(state.breadcrumb().size(), 1u);
    EXPECT_EQ(state.diskTotal(), 1000);
    EXPECT_EQ(state.diskFree(), 400);
    EXPECT_TRUE(deniedCalls.empty());

    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, QStringLiteral("scan_complete"));
    EXPECT_EQ(events[0].second.value(QStringLiteral("files")).toInt(), 2);
    EXPECT_EQ(events[0].second.value(QStringLiteral("bytes")).toLongLong(), state.bytesProcessed());

    const QStringList lines = sessionLines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[1], QStringLiteral("scan root=") + root);
    EXPECT_EQ(lines[2], QStringLiteral("scan start: ") + root);
    // The byte figure sits between the two halves that are compared, so the line is checked
    // without pinning that number.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("scan end: files=2 folders=2 bytes=")));
    EXPECT_TRUE(lines[3].endsWith(
        QStringLiteral(" denials=0 actionable=0 unknown=0 ignoredSystem=0 cancelled=false")));
    EXPECT_EQ(lines[4], QStringLiteral("scan done: files=2 folders=2"));
}

TEST_F(ScanOrchestratorTest, CancelledScanKeepsItsPartialTreeAndReportsNothing)
{
    const QString root = mac.folder(QStringLiteral("/data"));
    mac.fileOfSize(QStringLiteral("/data/a/one.bin"), 5000);
    // Cancels from inside the state's own signal as soon as a tree is set, which is early enough
    // to stop the walk and late enough that there is a partial tree to keep. The null check skips
    // a change that merely clears the old tree.
    QObject::connect(&state, &ScanState::changed, [this](ScanState::Field field) {
        if (field == ScanState::Field::rootNode && state.rootNode())
            token->cancel();
    });
    scanAndWait(root);

    EXPECT_EQ(state.phase(), ScanPhase(ScanPhase::Kind::cancelled));
    EXPECT_FALSE(state.isScanning());
    EXPECT_NE(state.rootNode(), nullptr);
    // The disk figures are filled in although the scan did not complete.
    EXPECT_EQ(state.diskUsed(), 600);
    EXPECT_TRUE(events.empty());
    const QStringList lines = sessionLines();
    EXPECT_TRUE(lines.last() == QStringLiteral("==== session ended ===="));
    EXPECT_TRUE(lines.filter(QStringLiteral("scan done")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("permission")).isEmpty());
    // The line that ends the walk is still written and marks the cancellation; the lines on
    // completion and refusals are the ones left out.
    EXPECT_TRUE(lines.filter(QStringLiteral("cancelled=true")).size() == 1);
}

TEST_F(ScanOrchestratorTest, AStateDestroyedMidScanCancelsTheWalkAndOnlyClosesTheLog)
{
    const QString root = mac.folder(QStringLiteral("/data"));
    // Fifty folders give the workers enough to do that the queued deletion can arrive while they
    // run.
    for (int i = 0; i < 50; ++i)
        mac.fileOfSize(QStringLiteral("/data/d%1/f.bin").arg(i), 100);
    // Held by a bare pointer because the test has to end its life in the middle of the scan; the
    // queued call below deletes it, and nothing may touch it afterwards.
    auto* doomed = new ScanState;
    // Queued, so the state dies on the main thread while the walk's workers still run.
    QObject::connect(doomed, &ScanState::changed, doomed, [doomed](ScanState::Field field) {
        // Deleting the state right here would destroy it while it is still sending this signal.
        // The queued call goes to qApp, so it does not depend on the object that is about to die.
        if (field == ScanState::Field::rootNode && doomed->rootNode())
            QMetaObject::invokeMethod(
                qApp, [doomed] { delete doomed; }, Qt::QueuedConnection);
    });
    bool finished = false;
    ScanOrchestrator::create(doomed, token,
        { [] {
             return DiskSpaceInfo { 1000, 600, 400 };
         },
            {} })
        ->startScan(root, false, {}, [&finished] { finished = true; });

    // The log session closes once the walk's last job has run; until then the scan is alive.
    QDeadlineTimer deadline(10000);
    // The finishing callback is not expected here, so its flag cannot serve as the end of the
    // wait. The log is read again on each round, and a session that never closes falls out at the
    // 10 s deadline and fails the check below.
    while (sessionLines().last() != QStringLiteral("==== session ended ====")
        && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // The test never cancels this token itself, so the cancellation can only have come from the
    // state going away.
    EXPECT_TRUE(token->isCancelled());
    EXPECT_EQ(sessionLines().last(), QStringLiteral("==== session ended ===="));
    // The caller's callback belongs to the owner of the state, which is gone.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sessionLines().filter(QStringLiteral("scan done")).isEmpty());
}

TEST_F(ScanOrchestratorTest, ThumbnailsOfAnEmptyFolderPassThroughTheirPhase)
{
    Platform::ScopedSeam<Platform::Thumbnailer> thumbnails(std::make_shared<FakeThumbnailer>());
    const QString root = mac.folder(QStringLiteral("/empty"));
    // Collects the phase at each change. Only the last two entries are compared exactly; the size
    // check before them makes sure that the index size() - 2 exists.
    std::vector<ScanPhase> phases;
    QObject::connect(&state, &ScanState::changed, [&](ScanState::Field field) {
        if (field == ScanState::Field::phase)
            phases.push_back(state.phase());
    });
    scanAndWait(root, true);
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[phases.size() - 2], ScanPhase(ScanPhase::Kind::thumbnails));
    EXPECT_EQ(phases.back(), ScanPhase(ScanPhase::Kind::done));
    EXPECT_EQ(state.thumbnailsTotal(), 0);
    // An empty folder still counts as one folder, and the completion line appears once although
    // the thumbnail phase had nothing to draw.
    EXPECT_EQ(sessionLines().filter(QStringLiteral("scan done")),
        QStringList { QStringLiteral("scan done: files=0 folders=1") });
}

TEST_F(ScanOrchestratorTest, ThumbnailsOfFilesAreCountedIntoTheState)
{
    auto fake = std::make_shared<FakeThumbnailer>();
    Platform::ScopedSeam<Platform::Thumbnailer> thumbnails(fake);
    const QString root = mac.folder(QStringLiteral("/pics"));
    for (int i = 0; i < 3; ++i)
        mac.fileOfSize(QStringLiteral("/pics/p%1.jpg").arg(i), 100);
    scanAndWait(root, true);
    EXPECT_EQ(state.phase(), ScanPhase(ScanPhase::Kind::done));
    EXPECT_EQ(state.thumbnailsTotal(), 3);
    // One call for each of the three files, and none for the folder that holds them.
    EXPECT_EQ(fake->calls, 3);
    // The picture is kept by the tree and looked up by node, not stored where the node itself
    // would show it.
    EXPECT_FALSE(state.rootNode()->tree().thumbnail(state.rootNode()->children()[0]).isNull());
}

// Starts a second scan on the same state and token while the first is still winding down. The
// order list mixes starts, seen as changes of sourcePath, with the end of the first scan, so an
// overlap would show as two starts in a row.
TEST_F(ScanOrchestratorTest, ASecondScanWaitsForTheCancelledOneToEnd)
{
    const QString first = mac.folder(QStringLiteral("/first"));
    // Two hundred folders keep the first walk busy long enough for the second start to come before
    // its end.
    for (int i = 0; i < 200; ++i)
        mac.fileOfSize(QStringLiteral("/first/d%1/f").arg(i), 10);
    const QString second = mac.folder(QStringLiteral("/second"));
    mac.fileOfSize(QStringLiteral("/second/only"), 10);

    QStringList order;
    QObject::connect(&state, &ScanState::changed, [&](ScanState::Field field) {
        if (field == ScanState::Field::sourcePath)
            order << QStringLiteral("start ") + state.sourcePath();
    });
    bool firstDone = false;
    bool secondDone = false;
    orchestrator()->startScan(first, false, {}, [&] {
        // The phase is read inside the callback: by the time the test looks, the second scan has
        // replaced it.
        order << QStringLiteral("first ended as ") + QString::number(int(state.phase().kind));
        firstDone = true;
    });
    // Both scans use this token and a start clears it. Were the second start to clear it at once,
    // the first walk would no longer see its cancellation and could end as done.
    token->cancel();
    orchestrator()->startScan(second, false, {}, [&] { secondDone = true; });
    while (!secondDone)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();

    EXPECT_TRUE(firstDone);
    EXPECT_EQ(order,
        QStringList({ "start " + first,
            "first ended as " + QString::number(int(ScanPhase::Kind::cancelled)),
            "start " + second }));
    EXPECT_EQ(state.phase(), ScanPhase(ScanPhase::Kind::done));
    EXPECT_EQ(state.rootNode()->path(), second);
    // Counts the second scan's single file alone; nothing from the 200 files of the first is
    // carried over.
    EXPECT_EQ(state.filesProcessed(), 1);
    // The cancelled scan sends no event, so the single one belongs to the second.
    EXPECT_EQ(events.size(), 1u);
    const QStringList lines = sessionLines();
    EXPECT_EQ(lines[1], QStringLiteral("scan root=") + second);
    EXPECT_EQ(lines.filter(QStringLiteral("scan done")).size(), 1);
}

// Closes five folders to others and scans as nobody. The log line counts four of them, leaving out
// .Trash/x, while the callback receives Documents/Taxes alone: the three under Projects are
// counted but not passed on.
TEST_F(ScanOrchestratorTest, RefusalsAreLoggedAndOnlyActionableOnesReachTheCallback)
{
    const QString home = mac.home();
    const QString documents = mac.folder(QStringLiteral("Documents/Taxes"));
    for (const char* name : { "a", "b", "c" })
        mac.folder(QStringLiteral("Projects/") + QLatin1String(name));
    mac.folder(QStringLiteral(".Trash/x/y"));
    // The home itself must be open to others, or the walk would be refused at its root and never
    // reach the folders under test.
    AsNobody::openPathForOthers(home);
    // Mode 0700 leaves access to the owner only, so these folders refuse nobody while this process
    // can still read and remove them.
    for (const char* name :
        { "Documents/Taxes", "Projects/a", "Projects/b", "Projects/c", ".Trash/x" })
        ::chmod(QFile::encodeName(mac.inHome(QLatin1String(name))).constData(), 0700);

    scanAsNobodyAndWait(home);
    EXPECT_EQ(sessionLines().filter(QStringLiteral("permission")),
        QStringList { QStringLiteral("permission denied on 4 actionable paths") });
    // One call carrying one path, not a call for each refusal.
    EXPECT_EQ(deniedCalls, std::vector<QStringList> { QStringList { documents } });
    EXPECT_EQ(state.phase(), ScanPhase(ScanPhase::Kind::done));

    // Refusals that are only the system's own are logged and never offered to the user.
    deniedCalls.clear();
    // The root can be read and only the x inside it is closed, which gives system=1. The y below x
    // is never reached, so it adds no second refusal.
    scanAsNobodyAndWait(mac.inHome(QStringLiteral(".Trash")));
    EXPECT_EQ(sessionLines().filter(QStringLiteral("permission")),
        QStringList { QStringLiteral("permission denials ignored: system=1 unknown=0") });
    EXPECT_TRUE(deniedCalls.empty());
}

// Watches trees through weak pointers to prove that a finished scan leaves no owner behind besides
// the state. It scans the same home three times without thumbnails and three times with them, as
// the thumbnail work takes its own hold on the tree.
TEST_F(ScanOrchestratorTest, ANewScanFreesTheTreeOfTheOneBefore)
{
    mac.file(QStringLiteral("Docs/a.txt"), QByteArray(5000, 'a'));
    mac.file(QStringLiteral("Docs/sub/b.jpg"), QByteArray(9000, 'b'));
    // A walk's last workers let go of it as they leave, which a busy machine may put off
    // for a while after the scan has ended: a tree let go is gone long before the deadline,
    // one still held never goes.
    const auto gone = [](const std::weak_ptr<FileNode>& tree) {
        const QDeadlineTimer deadline(20'000);
        while (!tree.expired() && !deadline.hasExpired()) {
            // Queued calls can own a reference as well, so they have to be run for the tree to go;
            // yielding then lets the leaving workers have the processor.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::yield();
        }
        return tree.expired();
    };
    for (const bool thumbnails : { false, true }) {
        SCOPED_TRACE(thumbnails ? "with thumbnails" : "without");
        // Three scans: after each, the trees of the earlier ones go and only its own is held.
        std::vector<std::weak_ptr<FileNode>> earlier;
        // The first round has nothing to check, the second checks one earlier tree and the third
        // checks two. The tree of the current scan is added only after that, because the state
        // still holds it.
        for (int scan = 1; scan <= 3; ++scan) {
            scanAndWait(mac.home(), thumbnails);
            ASSERT_TRUE(state.rootNode());
            for (const std::weak_ptr<FileNode>& tree : earlier)
                ASSERT_TRUE(gone(tree)) << "after scan " << scan;
            // Stored as a weak pointer: a strong one in this list would itself keep the tree
            // alive.
            earlier.push_back(state.rootNode());
        }
    }
}
