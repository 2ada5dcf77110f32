#include "SpaceScreenFixture.h"
#include "SpaceTestTree.h"

#include "Foundation/CancellationToken.h"

#include <QDir>

namespace
{

class SpaceScreenModelTest : public SpaceScreenFixture
{
protected:
    // A hand-built tree shown as the orchestrator shows a new one: selected, path of one.
    void show(const SpaceTestTree& tree)
    {
        scanState().setRootNode(tree.root);
        scanState().setSelectedFolder(tree.root);
        scanState().setBreadcrumb({ tree.root });
    }

    QStringList breadcrumbNames() const
    {
        QStringList names;
        for (const auto& node : app->spaceScan().state().breadcrumb())
            names << node->name();
        return names;
    }

    QStringList rowNames()
    {
        QStringList names;
        for (const FileNode* node : model->rows())
            names << node->name();
        return names;
    }
};

} // namespace

TEST_F(SpaceScreenModelTest, FirstShowingScansTheWholeDiskOnceAndAShowingWithATreeStartsNothing)
{
    ++running;
    model->appeared();
    QCoreApplication::processEvents();
    ASSERT_TRUE(scanState().rootNode());
    EXPECT_TRUE(scanState().isScanning());
    EXPECT_TRUE(model->lastScanWasWholeDisk());
    EXPECT_EQ(model->scanScope(), SpaceScanScope::wholeDisk);
    EXPECT_EQ(app->lastScanPath(), disk->root);
    finishRunningScans();

    EXPECT_EQ(spaceLog(),
        QStringList({ "Foldery i rozmiary: start scope=disk",
            "Foldery i rozmiary: skan zakończony (plików: 3, folderów: 4)" }));
    EXPECT_EQ(model->friendlyName(scanState().rootNode().get()), QStringLiteral("Macintosh HD"));
    EXPECT_EQ(model->breadcrumbEntries().size(), 1u);

    // A new showing has fresh fields: the same tree now reads as after a folder scan.
    model = makeModel();
    model->appeared();
    QCoreApplication::processEvents();
    EXPECT_FALSE(scanState().isScanning());
    EXPECT_EQ(spaceLog().size(), 2);
    EXPECT_FALSE(model->lastScanWasWholeDisk());
    EXPECT_EQ(model->friendlyName(scanState().rootNode().get()), QStringLiteral("disk"));
    EXPECT_TRUE(model->usageTitle().startsWith(QStringLiteral("disk · ")));
}

TEST_F(SpaceScreenModelTest, CancelKeepsTheTreeAndDropsTheCancelledScansCompletionLine)
{
    for (int i = 0; i < 200; ++i)
        mac.fileOfSize(QStringLiteral("/disk/many/f%1").arg(i), 100);
    model->setScanScope(SpaceScanScope::wholeDisk);
    start(*model);
    const QUuid generation = model->scanGeneration();
    model->cancelScan();

    EXPECT_FALSE(scanState().isScanning());
    EXPECT_EQ(scanState().phase(), ScanPhase(ScanPhase::Kind::cancelled));
    EXPECT_TRUE(app->spaceScan().token()->isCancelled());
    EXPECT_NE(model->scanGeneration(), generation);
    finishRunningScans();
    EXPECT_TRUE(scanState().rootNode());
    EXPECT_EQ(scanState().phase(), ScanPhase(ScanPhase::Kind::cancelled));
    EXPECT_EQ(spaceLog(),
        QStringList({ "Foldery i rozmiary: start scope=disk",
            "Analiza miejsca: skan przerwany przez użytkownika" }));
}

TEST_F(SpaceScreenModelTest, AShowingMadeDuringAScanStopsItThroughTheApplicationsToken)
{
    for (int i = 0; i < 200; ++i)
        mac.fileOfSize(QStringLiteral("/disk/many/f%1").arg(i), 100);
    model->setScanScope(SpaceScanScope::wholeDisk);
    model->startScan();
    model = makeModel(); // the screen was left and shown again; the scan runs on
    EXPECT_TRUE(scanState().isScanning());
    model->cancelScan();
    EXPECT_TRUE(app->spaceScan().token()->isCancelled());
    EXPECT_FALSE(scanState().isScanning());

    // The next scan waits for the stopped one to wind down and is not overwritten by it.
    scanWholeDisk();
    EXPECT_EQ(scanState().phase(), ScanPhase(ScanPhase::Kind::done));
    EXPECT_EQ(scanState().filesProcessed(), 203);
}

TEST_F(SpaceScreenModelTest, FolderScansNeedAChosenFolderAndThePickerStartsWhereTheLastEnded)
{
    model->startScan(); // folder scope, nothing chosen
    QCoreApplication::processEvents();
    EXPECT_FALSE(scanState().rootNode());
    EXPECT_FALSE(app->lastScanPath());
    EXPECT_TRUE(spaceLog().isEmpty());

    model->chooseFolderInline(); // cancelled
    QCoreApplication::processEvents();
    Platform::OpenPanelRequest asked;
    asked.title = QStringLiteral("Wybierz folder do sprawdzenia");
    asked.prompt = QStringLiteral("Sprawdź ten folder");
    asked.startFolder = mac.home();
    asked.chooseFolders = true;
    asked.chooseFiles = false;
    ASSERT_EQ(dialogs->openRequests.size(), 1u);
    EXPECT_EQ(dialogs->openRequests[0], asked);
    EXPECT_FALSE(model->selectedScanFolder());
    EXPECT_FALSE(scanState().rootNode());

    const QString users = mac.system(QStringLiteral("/disk/Users"));
    dialogs->openAnswer = QStringList { users };
    ++running;
    model->chooseFolderInline();
    finishRunningScans();
    EXPECT_EQ(model->selectedScanFolder(), users);
    EXPECT_EQ(model->scanScope(), SpaceScanScope::folder);
    EXPECT_FALSE(model->lastScanWasWholeDisk());
    EXPECT_EQ(scanState().sourcePath(), users);
    EXPECT_EQ(app->lastScanPath(), users);
    EXPECT_EQ(model->friendlyName(scanState().rootNode().get()), QStringLiteral("Users"));
    EXPECT_EQ(spaceLog().first(), QStringLiteral("Foldery i rozmiary: start scope=folder"));

    dialogs->openAnswer.reset();
    model->chooseFolderInline();
    EXPECT_EQ(dialogs->openRequests.back().startFolder, users);
}

TEST_F(SpaceScreenModelTest, BannerShowsForAWholeDiskWithoutFullDiskAccessOnly)
{
    EXPECT_FALSE(model->needsAccessBanner());
    dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
    ++running;
    model->chooseFolderInline();
    finishRunningScans();
    EXPECT_FALSE(model->needsAccessBanner()) << "a folder scan without reported denials";

    scanWholeDisk();
    EXPECT_EQ(model->deniedPathCount(), 0);
    EXPECT_TRUE(model->needsAccessBanner());
    shell.gate->state = FakePrivacyGate::State::granted;
    EXPECT_FALSE(model->needsAccessBanner()) << "the probe is asked anew each time";
}

TEST_F(SpaceScreenModelTest, GrantedAccessRescansAnIdleWholeDiskResultOnly)
{
    scanWholeDisk();
    shell.gate->state = FakePrivacyGate::State::granted;
    ++running;
    app->setHasFullDiskAccess(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanState().isScanning());
    finishRunningScans();
    EXPECT_EQ(spaceLog().count(QStringLiteral("Foldery i rozmiary: start scope=disk")), 2);

    // Losing access does nothing; regaining it while a scan runs starts no second one.
    app->setHasFullDiskAccess(false);
    QCoreApplication::processEvents();
    start(*model);
    app->setHasFullDiskAccess(true);
    QCoreApplication::processEvents();
    finishRunningScans();
    EXPECT_EQ(spaceLog().count(QStringLiteral("Foldery i rozmiary: start scope=disk")), 3);

    // After a folder scan the change is not this screen's business.
    dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
    ++running;
    model->chooseFolderInline();
    finishRunningScans();
    app->setHasFullDiskAccess(false);
    app->setHasFullDiskAccess(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(scanState().isScanning());
    EXPECT_EQ(spaceLog().count(QStringLiteral("Foldery i rozmiary: start scope=folder")), 1);
    EXPECT_EQ(spaceLog().count(QStringLiteral("Foldery i rozmiary: start scope=disk")), 3);
}

TEST_F(SpaceScreenModelTest, UsageTitleNamesTheDiskWithItsUsedSpaceOrTheFolderWithItsSize)
{
    EXPECT_EQ(model->usageTitle(), QStringLiteral("Folder · 0 KB"));
    SpaceTestTree tree(QStringLiteral("/Users/tester/Pobrane"));
    tree.file(nullptr, "a.zip", 3000);
    show(tree);
    EXPECT_EQ(model->usageTitle(), QStringLiteral("Pobrane · 3 KB"));

    scanWholeDisk();
    show(tree);
    const struct {
        qint64 used;
        QString expected;
    } cases[] = {
        { 5000000000, "Macintosh HD · 5 GB zajęte" },
        { 1, "Macintosh HD · 1 bajt zajęte" },
        { 0, "Macintosh HD · 3 KB zajęte" },
    };
    for (const auto& c : cases) {
        scanState().setDiskFigures(10000000000, c.used, 10000000000 - c.used);
        EXPECT_EQ(model->usageTitle(), c.expected);
    }
    // Only the root object of a whole-disk scan has the disk's name.
    EXPECT_EQ(model->friendlyName(tree.root.get()), QStringLiteral("Macintosh HD"));
    EXPECT_EQ(model->friendlyName(tree.root->children()[0]), QStringLiteral("a.zip"));
}

TEST_F(SpaceScreenModelTest, CountsKeepTheirNounsForEveryNumber)
{
    const struct {
        int files, folders;
        QString expected;
    } cases[] = {
        { 1, 1, "1 plików · 1 folderów" },
        { 0, 2, "0 plików · 2 folderów" },
        { 1234567, 4000, "1\u00a0234\u00a0567 plików · 4\u00a0000 folderów" },
    };
    for (const auto& c : cases) {
        scanState().setFilesProcessed(c.files);
        scanState().setFoldersProcessed(c.folders);
        EXPECT_EQ(model->countsText(), c.expected);
    }
    scanState().setCurrentPath(QStringLiteral("/Users/tester/Library/Caches/"));
    EXPECT_EQ(model->progressText(), QStringLiteral("Sprawdzam foldery… Caches"));
}

TEST_F(SpaceScreenModelTest, NavigationExtendsCutsAndSkipsThePathAndFilesAreRevealed)
{
    SpaceTestTree tree;
    FileNode* a = tree.folder(nullptr, "a");
    FileNode* b = tree.folder(a, "b");
    FileNode* c = tree.folder(b, "c");
    FileNode* deep = tree.folder(c, "deep");
    FileNode* file = tree.file(b, "movie.mov", 10);
    show(tree);

    model->navigate(a);
    model->navigate(b);
    model->navigate(c);
    EXPECT_EQ(breadcrumbNames(), QStringList({ "data", "a", "b", "c" }));
    EXPECT_EQ(model->currentFolder(), c);

    model->navigate(a);
    EXPECT_EQ(breadcrumbNames(), QStringList({ "data", "a" }));
    EXPECT_EQ(model->currentFolder(), a);

    // A folder found by a search joins the path directly.
    model->navigate(deep);
    EXPECT_EQ(breadcrumbNames(), QStringList({ "data", "a", "deep" }));

    model->navigate(file);
    EXPECT_EQ(shell.workspace->revealed, QStringList({ file->path() }));
    EXPECT_EQ(breadcrumbNames(), QStringList({ "data", "a", "deep" }));
    EXPECT_EQ(model->currentFolder(), deep);

    model->navigate(tree.root.get());
    EXPECT_EQ(breadcrumbNames(), QStringList({ "data" }));
}

TEST_F(SpaceScreenModelTest, RowsFollowTheSearchTheFolderAndTheGrowingTree)
{
    SpaceTestTree tree;
    FileNode* photos = tree.folder(nullptr, "Photos");
    tree.file(photos, "trip.jpg", 500);
    tree.file(nullptr, "notes.txt", 100);
    show(tree);
    EXPECT_EQ(rowNames(), QStringList({ "Photos", "notes.txt" }));

    // One character (or only spaces) counts nothing and still lists the folder.
    for (const char* typed : { "t", "   ", " t " }) {
        model->setSzukaneSlowo(QString::fromUtf8(typed));
        EXPECT_FALSE(model->searchActive());
        EXPECT_EQ(model->resultCountText(), QStringLiteral("0 wyników"));
        EXPECT_EQ(rowNames(), QStringList({ "Photos", "notes.txt" }));
    }
    model->setSzukaneSlowo(QStringLiteral(" tr "));
    EXPECT_EQ(rowNames(), QStringList({ "trip.jpg" }));
    EXPECT_EQ(model->resultCountText(), QStringLiteral("1 wynik"));
    EXPECT_EQ(model->rowSubtitle(*model->rows()[0]), QStringLiteral("Photos"));

    // The search stays when a folder is opened and then runs below it.
    model->navigate(photos);
    EXPECT_EQ(rowNames(), QStringList({ "trip.jpg" }));
    EXPECT_EQ(model->rowSubtitle(*model->rows()[0]), QStringLiteral("tutaj"));
    EXPECT_EQ(model->denominator(), 500);

    // What a scan adds shows at its next announcement.
    tree.file(photos, "trip-2.jpg", 900);
    tree.tree().commit();
    EXPECT_EQ(rowNames(), QStringList({ "trip-2.jpg", "trip.jpg" }));
    model->setSzukaneSlowo({});
    EXPECT_EQ(rowNames(), QStringList({ "trip-2.jpg", "trip.jpg" }));
    EXPECT_EQ(model->rowSubtitle(*model->rows()[0]), QStringLiteral("Obraz"));
}

TEST_F(SpaceScreenModelTest, PlaceholderSaysScanningNoMatchOrEmptyAndQuotesTheSearchAsTyped)
{
    SpaceTestTree tree;
    show(tree);
    EXPECT_EQ(model->denominator(), 1);
    EXPECT_EQ(model->placeholderText(),
        QStringLiteral("Ten folder jest pusty albo nie mamy do niego dostępu."));
    model->setSzukaneSlowo(QStringLiteral("  zdj "));
    EXPECT_EQ(
        model->placeholderText(), QStringLiteral("Nic nie pasuje do „  zdj ” w tym miejscu."));
    scanState().setIsScanning(true);
    EXPECT_EQ(model->placeholderText(), QStringLiteral("Sprawdzam zawartość…"));
    scanState().setIsScanning(false);
}
