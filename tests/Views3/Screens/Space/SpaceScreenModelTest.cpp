#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"
#include "SpaceScreenFixture.h"
#include "SpaceTestTree.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/OV3Format.h"
#include "Services/DiskTree/HTMLExporter.h"
#include "Views3/Screens/Space/SpaceFolderQueries.h"
#include "support/FakeOpenFailureNotice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

    // Grants Full Disk Access; the rescan it starts must run, and runs to its end.
    void grantAccessAndRescan()
    {
        shell.gate->state = FakePrivacyGate::State::granted;
        ++running;
        app->setHasFullDiskAccess(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(scanState().isScanning());
        finishRunningScans();
    }

    // Draws the list until the search running off the main thread has answered.
    void waitForSearch()
    {
        model->rows();
        while (model->searching()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            model->rows();
        }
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

    // A new showing starts nothing and finds the disk's result as it was left.
    model = makeModel();
    model->appeared();
    QCoreApplication::processEvents();
    EXPECT_FALSE(scanState().isScanning());
    EXPECT_EQ(spaceLog().size(), 2);
    EXPECT_TRUE(model->lastScanWasWholeDisk());
    EXPECT_EQ(model->friendlyName(scanState().rootNode().get()), QStringLiteral("Macintosh HD"));
}

TEST_F(SpaceScreenModelTest, AShowingMadeAfterAWholeDiskScanShowsItsResultAsItWasLeft)
{
    diskFigures = { 500'000'000'000, 236'590'000'000, 263'410'000'000 };
    scanWholeDisk();
    const QString title = model->usageTitle();
    const OV3StorageSegments segments = model->usageSegments();
    ASSERT_EQ(title,
        QStringLiteral("Macintosh HD · ") + OV3::Format::fileSizeFixed(236'590'000'000)
            + QStringLiteral(" zajęte"));
    ASSERT_TRUE(model->needsAccessBanner());

    for (int showing = 0; showing < 2; ++showing) {
        model = makeModel();
        model->appeared();
        QCoreApplication::processEvents();
        EXPECT_FALSE(scanState().isScanning()) << "coming back starts no scan";
        EXPECT_EQ(model->usageTitle(), title);
        EXPECT_EQ(model->usageSegments(), segments);
        EXPECT_EQ(model->breadcrumbEntries().front().node->name(), QStringLiteral("disk"));
        EXPECT_EQ(model->friendlyName(model->breadcrumbEntries().front().node.get()),
            QStringLiteral("Macintosh HD"));
        EXPECT_TRUE(model->needsAccessBanner());
    }

    // Access granted on a later showing rescans the disk, as the first showing would have.
    grantAccessAndRescan();
    EXPECT_EQ(spaceLog().count(QStringLiteral("Foldery i rozmiary: start scope=disk")), 2);
    EXPECT_TRUE(model->lastScanWasWholeDisk());

    // A folder scan is what a later showing then finds.
    dialogs->openAnswer = QStringList { mac.system(QStringLiteral("/disk/Users")) };
    ++running;
    model->chooseFolderInline();
    finishRunningScans();
    model = makeModel();
    EXPECT_FALSE(model->lastScanWasWholeDisk());
    EXPECT_TRUE(model->usageTitle().startsWith(QStringLiteral("Users · ")));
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
    // What the stopped scan left is shown as such, not as the folders' sizes.
    EXPECT_TRUE(model->scanStopped());
    EXPECT_TRUE(
        model->countsText().endsWith(QStringLiteral(" folderów · skan zatrzymany, wynik niepełny")))
        << model->countsText().toStdString();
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
    EXPECT_FALSE(model->scanStopped());
    EXPECT_EQ(model->countsText(),
        QStringLiteral("203 plików · ") + OV3::Format::count(scanState().foldersProcessed())
            + QStringLiteral(" folderów"));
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

TEST_F(SpaceScreenModelTest, TheReportCountsAndSizesTheScanAsTheScreenDoes)
{
    // The screen's counts and size, as the report would write them in its header.
    const auto header = [this](const std::shared_ptr<FileNode>& root) {
        const QString title = model->usageTitle();
        const QString size = title.mid(title.lastIndexOf(QStringLiteral(" · ")) + 3);
        return QStringList {
            QStringLiteral("Pliki <b>%1</b>").arg(OV3::Format::count(scanState().filesProcessed())),
            QStringLiteral("Foldery <b>%1</b>")
                .arg(OV3::Format::count(scanState().foldersProcessed())),
            QStringLiteral("Rozmiar <b>%1</b>").arg(size), root->path()
        };
    };
    const auto report = [](const std::shared_ptr<FileNode>& root) {
        return HTMLExporter::exportReport({ root, root->path(), QStringList() });
    };

    const QString disk = mac.system(QStringLiteral("/disk"));
    dialogs->openAnswer = QStringList { disk };
    ++running;
    model->chooseFolderInline();
    finishRunningScans();
    const std::shared_ptr<FileNode> scanned = scanState().rootNode();
    ASSERT_TRUE(scanned);
    // The disk folder, Users, tester and Applications: the scanned folder is one of them.
    ASSERT_EQ(scanState().foldersProcessed(), 4);
    const QString page = report(scanned);
    for (const QString& figure : header(scanned))
        EXPECT_TRUE(page.contains(figure)) << figure.toStdString();

    // A size whose unit keeps a zero in the screen's precision.
    SpaceTestTree tree(disk);
    tree.file(nullptr, "movie.mov", 316'000'000);
    show(tree);
    const QString sized = report(tree.root);
    const QString size = header(tree.root)[2];
    EXPECT_TRUE(sized.contains(size)) << size.toStdString();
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
    grantAccessAndRescan();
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
        // In the precision of the screen's other sizes.
        { 5000000000,
            QStringLiteral("Macintosh HD · ") + OV3::Format::fileSizeFixed(5'000'000'000)
                + QStringLiteral(" zajęte") },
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
    // The file is on disk, as a scan found it.
    QTemporaryDir disk;
    SpaceTestTree tree(disk.filePath(QStringLiteral("data")));
    FileNode* a = tree.folder(nullptr, "a");
    FileNode* b = tree.folder(a, "b");
    FileNode* c = tree.folder(b, "c");
    FileNode* deep = tree.folder(c, "deep");
    FileNode* file = tree.file(b, "movie.mov", 10);
    ASSERT_TRUE(QDir().mkpath(disk.filePath(QStringLiteral("data/a/b"))));
    QFile onDisk(file->path());
    ASSERT_TRUE(onDisk.open(QIODevice::WriteOnly));
    onDisk.close();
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

    // Gone since the scan: the user is told, and the file manager is not sent to look.
    ScopedOpenFailureNotice notice;
    ASSERT_TRUE(QFile::remove(file->path()));
    model->navigate(file);
    EXPECT_EQ(shell.workspace->revealed, QStringList({ file->path() }));
    ASSERT_EQ(notice.notice->told.size(), 1);
    EXPECT_EQ(notice.notice->told.first().first, QStringLiteral("Nie ma już tego elementu"));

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

TEST_F(
    SpaceScreenModelTest, ASettledTreeIsSearchedWholeOffTheMainThreadAndAGrowingOneSaysItIsPartial)
{
    // More nodes than one drawing looks at, and the file looked for is met after them all.
    SpaceTestTree tree(QStringLiteral("/Users/tester"));
    FileNode* movies = tree.folder(nullptr, "Movies");
    tree.file(movies, "Wakacje 2025.mov", 4'000'000);
    tree.file(movies, "cache-podgląd.jpg", 2);
    FileNode* library = tree.folder(nullptr, "Library");
    for (int i = 0; i < SpaceFolderQueries::searchVisitBudget; ++i)
        tree.file(library, "cache", 1);
    show(tree);

    // While a walk still writes the tree, a drawing looks at part of it and says so.
    model->setSzukaneSlowo(QStringLiteral("Wakacje"));
    EXPECT_FALSE(model->searching());
    EXPECT_TRUE(rowNames().isEmpty());
    EXPECT_EQ(model->resultCountText(), QStringLiteral("0 wyników · przeszukano tylko część"));
    EXPECT_EQ(model->placeholderText(),
        QStringLiteral("Nic nie pasuje do „Wakacje” w sprawdzonej dotąd części."));

    // Once it has settled, the whole tree is searched, and not on the main thread: nothing is
    // found before the event loop has run.
    tree.tree().markSettled();
    EXPECT_TRUE(rowNames().isEmpty());
    EXPECT_TRUE(model->searching());
    EXPECT_EQ(model->resultCountText(), QStringLiteral("Szukam…"));
    EXPECT_EQ(model->placeholderText(), QStringLiteral("Szukam w całym folderze…"));
    waitForSearch();
    EXPECT_EQ(rowNames(), QStringList({ "Wakacje 2025.mov" }));
    EXPECT_EQ(model->resultCountText(), QStringLiteral("1 wynik"));
    EXPECT_EQ(model->rowSubtitle(*model->rows()[0]), QStringLiteral("Movies"));

    // Opening a folder while a search runs: the answer for the folder left is dropped.
    model->setSzukaneSlowo(QStringLiteral("cache"));
    EXPECT_TRUE(rowNames().isEmpty());
    model->navigate(movies);
    while (model->searching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    waitForSearch();
    EXPECT_EQ(rowNames(), QStringList({ "cache-podgląd.jpg" }));
    EXPECT_EQ(model->rowSubtitle(*model->rows()[0]), QStringLiteral("tutaj"));

    // More matches than the list holds: all are counted, the largest are listed.
    model->navigate(tree.root.get());
    waitForSearch();
    EXPECT_EQ(model->rows().size(), std::size_t(SpaceFolderQueries::searchResultLimit));
    EXPECT_EQ(model->rows().front()->name(), QStringLiteral("cache-podgląd.jpg"));
    EXPECT_EQ(
        model->resultCountText(), QStringLiteral("200\u00a0001 wyników · widać 500 największych"));

    // Leaving the screen mid-search drops the answer without harm.
    model->setSzukaneSlowo(QStringLiteral("ch"));
    EXPECT_TRUE(rowNames().isEmpty());
    model.reset();
    QCoreApplication::processEvents();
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
