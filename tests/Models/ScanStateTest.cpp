/*
 * Checks the scan state's defaults, what a reset clears and keeps, and when two phases count as
 * equal. The reset test fills the state first and attaches its signal spy afterwards, so only the
 * announcements of the reset itself are counted.
 */
#include "Models/ScanState.h"
#include "Models/FileTree.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(ScanStateTest, StartsEmptyAndIdle)
{
    ScanState state;
    EXPECT_FALSE(state.isScanning());
    EXPECT_EQ(state.phase(), ScanPhase());
    EXPECT_EQ(state.rootNode(), nullptr);
    EXPECT_TRUE(state.breadcrumb().empty());
    EXPECT_EQ(state.filesProcessed() + state.foldersProcessed() + state.thumbnailsTotal(), 0);
    EXPECT_EQ(state.diskTotal() + state.diskUsed() + state.diskFree(), 0);
    EXPECT_TRUE(state.sourcePath().isEmpty());
}

TEST(ScanStateTest, ResetClearsTheScanButKeepsSourceAndDiskWithFourteenAnnouncements)
{
    ScanState state;
    // Watches the tree without owning it. The inner block drops the test's own reference, so the
    // pointer expires after the reset only if nothing set through root, selection or breadcrumb
    // still holds the tree.
    std::weak_ptr<FileNode> tree;
    {
        auto root = FileTree::create(QStringLiteral("/x"));
        tree = root;
        state.setRootNode(root);
        state.setSelectedFolder(root);
        state.setBreadcrumb({ root });
    }
    state.setIsScanning(true);
    state.setPhase(ScanPhase::Kind::done);
    state.setSourcePath(QStringLiteral("/x"));
    state.setFilesProcessed(5);
    state.setBytesProcessed(99);
    state.setCurrentPath(QStringLiteral("/x/f"));
    state.setDiskFigures(100, 60, 40);

    QSignalSpy spy(&state, &ScanState::changed);
    state.reset();
    EXPECT_EQ(spy.size(), 14);
    EXPECT_TRUE(tree.expired());
    EXPECT_EQ(state.phase(), ScanPhase());
    EXPECT_EQ(state.filesProcessed(), 0);
    EXPECT_EQ(state.bytesProcessed(), 0);
    EXPECT_TRUE(state.currentPath().isEmpty());
    EXPECT_EQ(state.sourcePath(), QStringLiteral("/x"));
    EXPECT_EQ(state.diskTotal(), 100);
    EXPECT_EQ(state.diskFree(), 40);

    // The second reset finds everything cleared already and still announces 14 times: the count
    // does not depend on a value having changed.
    spy.clear();
    state.reset();
    EXPECT_EQ(spy.size(), 14);
}

TEST(ScanStateTest, PhasesCompareByCaseAndErrorsByMessage)
{
    EXPECT_EQ(ScanPhase::error(QStringLiteral("a")), ScanPhase::error(QStringLiteral("a")));
    EXPECT_NE(ScanPhase::error(QStringLiteral("a")), ScanPhase::error(QStringLiteral("b")));
    EXPECT_NE(ScanPhase::error(QString()), ScanPhase());
    EXPECT_NE(ScanPhase(ScanPhase::Kind::done), ScanPhase(ScanPhase::Kind::cancelled));
}
