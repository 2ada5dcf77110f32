/*
 * Drives HealthScreenState through disk scans that the tests control and checks its phase, its
 * chosen disk and the lines it logs. A scan begun by appeared() or startScan() stays pending until
 * finishScan() hands over a list, so a test can read the state both during the scan and after it.
 * The last test supplies futures that are ready from the start and needs settle() before their
 * answers are taken in. The logger writes to a temporary folder, and logLines() reads the text
 * back in order.
 */
#include "Views3/Screens/Health/HealthScreenState.h"

#include "support/LoggedLines.h"

#include "PendingDiskScans.h"
#include "Settle.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace
{

// Each call makes a new id, so two records of the same node differ. A choice that holds across
// scans therefore has to be matched by node.
DiskHealthInfo disk(const QString& node, bool removable = false)
{
    DiskHealthInfo info;
    info.id = QUuid::createUuid();
    info.deviceNode = node;
    info.mediaName = node + QStringLiteral(" media");
    info.isRemovable = removable;
    info.smartStatus = QStringLiteral("Verified");
    return info;
}

// Keeps the order of the list, so a comparison also checks that the state did not sort or regroup
// the disks.
QStringList nodesOf(const QList<DiskHealthInfo>& disks)
{
    QStringList nodes;
    for (const DiskHealthInfo& info : disks)
        nodes << info.deviceNode;
    return nodes;
}

class HealthScreenStateTest : public testing::Test
{
protected:
    // The logger is passed by address and is still needed when a scan ends after its state is
    // gone, so it has to live in the fixture and not beside the state.
    HealthScreenState::Services services() { return { scans.run(), &logger }; }
    void finishScan(const QList<DiskHealthInfo>& disks) { scans.finish(disks); }
    QStringList logLines() { return loggedLines(logger); }

    // Declared ahead of the logger, whose initializer reads the path. Destruction runs the other
    // way, so the logger goes before the folder is removed.
    QTemporaryDir folder;
    AppLogger logger { folder.path() };
    PendingDiskScans scans;
};

using Phase = HealthScreenState::Phase;

TEST_F(HealthScreenStateTest, WaitsUntilTheFirstScanEndsThenShowsNothingFoundAndRetries)
{
    HealthScreenState state(services());
    EXPECT_EQ(state.phase(), Phase::waiting);
    EXPECT_FALSE(state.selectedDisk());
    state.appeared();
    // Fatal on failure, because finishScan() below needs a pending scan to end.
    ASSERT_EQ(scans.count(), 1u);
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.phase(), Phase::waiting);
    // Shown again while the scan runs: no second one.
    state.appeared();
    EXPECT_EQ(scans.count(), 1u);

    finishScan({});
    EXPECT_FALSE(state.loading());
    EXPECT_TRUE(state.scanFinished());
    EXPECT_EQ(state.phase(), Phase::nothingFound);
    EXPECT_EQ(state.selectedNode(), std::nullopt);

    // The retry brings the waiting state back while it runs.
    state.startScan();
    // What a repeated scan shows depends on the list held so far: an empty one goes back to
    // waiting, while a list with disks stays on show, as the next test checks.
    EXPECT_EQ(state.phase(), Phase::waiting);
    finishScan({ disk("/dev/disk0") });
    EXPECT_EQ(state.phase(), Phase::showing);
    EXPECT_EQ(state.selectedNode(), QStringLiteral("/dev/disk0"));
    // With disks known, coming into view again scans nothing.
    state.appeared();
    // The count covers pending scans only. The two finished ones have left it, so zero means that
    // this call started none.
    EXPECT_EQ(scans.count(), 0u);

    EXPECT_EQ(logLines(),
        (QStringList { "[INFO] [health] disk health scan start",
            "[ERROR] [health] disk health scan returned no disks",
            "[INFO] [health] disk health scan start",
            "[INFO] [health] disk health scan done: disks=1" }));
}

TEST_F(HealthScreenStateTest, AChosenDiskSurvivesARefreshWhileTheNewListHoldsIt)
{
    HealthScreenState state(services());
    int changes = 0;
    QObject::connect(&state, &HealthScreenState::changed, [&changes] { ++changes; });
    state.startScan();
    finishScan({ disk("/dev/disk0"), disk("/dev/disk4", true) });
    EXPECT_EQ(state.selectedDisk()->deviceNode, QStringLiteral("/dev/disk0"));

    // The first scan sends signals of its own, whose number is not the point here. Counting again
    // from zero ties select() to exactly one signal.
    changes = 0;
    state.select(QStringLiteral("/dev/disk4"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(state.selectedDisk()->deviceNode, QStringLiteral("/dev/disk4"));

    // While the refresh runs, the previous result stays on show.
    state.startScan();
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.phase(), Phase::showing);
    EXPECT_EQ(nodesOf(state.disks()), (QStringList { "/dev/disk0", "/dev/disk4" }));
    finishScan({ disk("/dev/disk0"), disk("/dev/disk4", true) });
    EXPECT_EQ(state.selectedNode(), QStringLiteral("/dev/disk4"));

    // Gone from the new list: the first disk of that list.
    state.startScan();
    // The chosen /dev/disk4 is missing, so the choice falls to /dev/disk2, the head of the new
    // list, and not back to /dev/disk0, which was the first choice earlier.
    finishScan({ disk("/dev/disk2"), disk("/dev/disk0") });
    EXPECT_EQ(state.selectedNode(), QStringLiteral("/dev/disk2"));
    EXPECT_EQ(nodesOf(state.disks()), (QStringList { "/dev/disk2", "/dev/disk0" }));

    // An empty list clears the choice; the result of the newest scan is what shows.
    state.startScan();
    finishScan({});
    EXPECT_EQ(state.selectedNode(), std::nullopt);
    EXPECT_EQ(state.phase(), Phase::nothingFound);
}

TEST_F(HealthScreenStateTest, AScanOutlivingItsScreenStillWritesItsLine)
{
    // Held by pointer so that the state can be destroyed while its scan is pending. The end of the
    // scan must then log without touching the state.
    auto state = std::make_unique<HealthScreenState>(services());
    state->appeared();
    state.reset();
    finishScan({ disk("/dev/disk0"), disk("/dev/disk1") });
    EXPECT_EQ(logLines(),
        (QStringList { "[INFO] [health] disk health scan start",
            "[INFO] [health] disk health scan done: disks=2" }));

    state = std::make_unique<HealthScreenState>(services());
    state->appeared();
    state.reset();
    finishScan({});
    // Only the last line is compared, since the log still holds the lines of the first half.
    EXPECT_EQ(
        logLines().last(), QStringLiteral("[ERROR] [health] disk health scan returned no disks"));
}

TEST_F(HealthScreenStateTest, AScanThatHasAlreadyEndedShowsTheWaitUntilItsAnswerIsHandedOver)
{
    // Each answer is ready before the state attaches to it: first nothing, then a disk.
    std::deque<QList<DiskHealthInfo>> answers { {}, { disk("/dev/disk0") } };
    // Each scan takes one answer off the front, so the two answers allow exactly two scans; a
    // third would read an empty deque.
    HealthScreenState state({ [&answers] {
                                 QList<DiskHealthInfo> next = std::move(answers.front());
                                 answers.pop_front();
                                 return QtFuture::makeReadyFuture(std::move(next));
                             },
        &logger });
    state.appeared();
    // Even a finished future is not taken in during the call itself. Loading lasts until settle()
    // lets the answer through.
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.phase(), Phase::waiting);
    settle();
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.phase(), Phase::nothingFound);

    // The empty card's retry waits again, although its answer is already there.
    state.startScan();
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.phase(), Phase::waiting);
    settle();
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.phase(), Phase::showing);
    EXPECT_EQ(state.selectedNode(), QStringLiteral("/dev/disk0"));
}

} // namespace
