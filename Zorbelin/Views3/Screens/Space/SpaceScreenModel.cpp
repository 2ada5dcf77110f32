/*
 * Stands between the space screen and the scan store of the application: it starts and stops
 * scans, moves through the scanned tree and makes the rows and texts the widgets show. The scan
 * results live in the store, so they outlast this object; scope, chosen folder, search text and
 * cached rows are its own. rows() gives either the children of the current folder or the search
 * results, and each list is cached until folder, query or tree version changes. Searches of a
 * settled tree run on a worker thread and report back on the main thread, where changed() makes
 * the widgets read again.
 */
#include "Views3/Screens/Space/SpaceScreenModel.h"

#include "App/AppState.h"
#include "App/SpaceScanStore.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3Plural.h"
#include "Foundation/WorkerPool.h"
#include "Models/FileTree.h"
#include "Models/ScanState.h"
#include "Platform/FileDialogs.h"
#include "Platform/HandedOver.h"
#include "Platform/Paths.h"
#include "Platform/WholeDisk.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/HubClient.h"
#include "Services/Core/PermissionsService.h"
#include "Services/Core/WorkspaceOpening.h"
#include "Services/DiskTree/TreeMapExport.h"
#include "Views3/Screens/Space/SpaceFolderQueries.h"
#include "Views3/Screens/Space/SpaceUsage.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>

namespace
{

const QString kCategory = QStringLiteral("space");

// The folder the list stands in: the selected one, else the root, and null while there is no tree.
std::shared_ptr<FileNode> currentHolder(const ScanState& state)
{
    return state.selectedFolder() ? state.selectedFolder() : state.rootNode();
}

// A whole-tree search may take a while on a disk of millions of files; it must not wait
// behind the walks of the global pool.
QThreadPool& searchPool()
{
    // One thread means that searches queue behind each other. A search no longer wanted must
    // therefore notice its stop flag soon, or the next one waits for it.
    return WorkerPool::named(QStringLiteral("space-search"), { .maxThreads = 1 });
}

AppLogger& loggerOf(const AppState& app)
{
    return app.services().logger ? *app.services().logger : AppLogger::shared();
}

// Gives the last name in a path: "/Users/Shared/" loses its closing slash and becomes "Shared". A
// lone "/" is kept whole, as is a text without a slash.
QString lastComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 && path.size() > 1 ? path.mid(slash + 1) : path;
}

} // namespace

SpaceScreenModel::Services SpaceScreenModel::Services::defaults()
{
    Services services;
    services.scan.logEvent = [](const QString& name, const QVariantMap& data) {
        HubClient::shared().logEvent(name, QJsonObject::fromVariantMap(data));
    };
    services.reveal
        = [](const QString& path) { WorkspaceOpening::revealFile(Platform::workspace(), path); };
    services.exportReport = [] { TreeMapExport::runSelectedFolderInteractive(false); };
    return services;
}

SpaceScreenModel::SpaceScreenModel(AppState& app, Services services, QObject* parent)
    : QObject(parent)
    , app_(app)
    , services_(std::move(services))
{
    // Queued: the rescan is a task of its own, after whatever granted the access is done.
    connect(&app_, &AppState::fullDiskAccessChanged, this, &SpaceScreenModel::accessChanged,
        Qt::QueuedConnection);
    connect(&app_.spaceScan(), &SpaceScanStore::changed, this, &SpaceScreenModel::changed);
}

// One whole-tree search off the main thread. It holds the tree, so the nodes it hands back
// outlive a new scan; stop ends it early once nobody wants its answer.
struct SpaceScreenModel::SearchTask {
    std::shared_ptr<FileNode> folder;
    QString query;
    // Atomic because the main thread sets it while the worker may be reading it.
    std::atomic<bool> stop { false };
};

SpaceScreenModel::~SpaceScreenModel()
{
    // A search still running keeps its own hold on the task. It is told to stop, and its answer
    // then finds the QPointer null and is dropped.
    stopSearch();
}

ScanState& SpaceScreenModel::scanState() const
{
    return app_.spaceScan().state();
}

AppLogger& SpaceScreenModel::logger() const
{
    return loggerOf(app_);
}

int SpaceScreenModel::deniedPathCount() const
{
    return app_.spaceScan().deniedPathCount();
}

const QUuid& SpaceScreenModel::scanGeneration() const
{
    return app_.spaceScan().scanGeneration();
}

bool SpaceScreenModel::lastScanWasWholeDisk() const
{
    return app_.spaceScan().lastScanWasWholeDisk();
}

void SpaceScreenModel::log(const QString& message) const
{
    logger().write(QStringLiteral("INFO"), kCategory, message);
}

void SpaceScreenModel::setScanScope(SpaceScanScope scope)
{
    scanScope_ = scope;
    Q_EMIT changed();
}

void SpaceScreenModel::setSzukaneSlowo(const QString& text)
{
    szukaneSlowo_ = text;
    Q_EMIT changed();
}

// Paths refused during a scan call for the banner whatever its scope. Without any, it appears
// after a whole-disk scan if the process is not sandboxed and has no full disk access.
bool SpaceScreenModel::needsAccessBanner() const
{
    if (deniedPathCount() > 0)
        return true;
    return lastScanWasWholeDisk() && !PermissionsService::isSandboxed()
        && !PermissionsService::hasFullDiskAccess();
}

QString SpaceScreenModel::usageTitle() const
{
    const auto& root = scanState().rootNode();
    const qint64 rootSize = root ? root->sizeBytes() : 0;
    if (lastScanWasWholeDisk()) {
        // The figure of the disk itself is preferred; the sum of the tree stands in while
        // diskUsed() is still 0.
        const qint64 used = scanState().diskUsed() >= 1 ? scanState().diskUsed() : rootSize;
        return wholeDiskName + QStringLiteral(" · ") + OV3::Format::fileSizeFixed(used)
            + QStringLiteral(" zajęte");
    }
    const QString name = root ? friendlyName(root.get()) : QStringLiteral("Folder");
    return name + QStringLiteral(" · ") + OV3::Format::fileSizeFixed(rootSize);
}

OV3StorageSegments SpaceScreenModel::usageSegments() const
{
    const ScanState& state = scanState();
    return SpaceUsage::segments(
        { state.rootNode().get(), state.diskTotal(), state.diskFree(), lastScanWasWholeDisk() });
}

QString SpaceScreenModel::countsText() const
{
    // The nouns stay in this form for every number.
    const QString counts = OV3::Format::count(scanState().filesProcessed())
        + QStringLiteral(" plików · ") + OV3::Format::count(scanState().foldersProcessed())
        + QStringLiteral(" folderów");
    return scanStopped() ? counts + QStringLiteral(" · skan zatrzymany, wynik niepełny") : counts;
}

// All three conditions are needed: the cancelled phase says how the scan ended, the tree that
// there is a partial result, and isScanning() that no scan runs now.
bool SpaceScreenModel::scanStopped() const
{
    const ScanState& state = scanState();
    return !state.isScanning() && state.rootNode()
        && state.phase() == ScanPhase(ScanPhase::Kind::cancelled);
}

QString SpaceScreenModel::progressText() const
{
    return QStringLiteral("Sprawdzam foldery… ") + lastComponent(scanState().currentPath());
}

QString SpaceScreenModel::friendlyName(const FileNode* node) const
{
    // The root of a whole-disk scan gets the name of the disk instead of its node's own; folders
    // below it keep theirs.
    if (node && lastScanWasWholeDisk() && node == scanState().rootNode().get())
        return wholeDiskName;
    return node ? node->name() : QString();
}

FileNode* SpaceScreenModel::currentFolder() const
{
    return currentHolder(scanState()).get();
}

std::vector<SpaceBreadcrumb::Entry> SpaceScreenModel::breadcrumbEntries() const
{
    const auto& path = scanState().breadcrumb();
    // The path is empty until the user first opens a folder; the root alone then stands for it.
    if (!path.empty())
        return SpaceBreadcrumb::displayed(path);
    if (const auto& root = scanState().rootNode())
        return SpaceBreadcrumb::displayed({ root });
    return {};
}

bool SpaceScreenModel::cacheFits(const Cache& cache, const QString& query) const
{
    const FileNode* folder = currentFolder();
    // Comparing addresses is enough for the folder, because the cache holds it: no new node can
    // take its address meanwhile. Without a folder there is no tree version to compare.
    return cache.valid && cache.folder.get() == folder && cache.query == query
        && (!folder || cache.version == folder->tree().version());
}

void SpaceScreenModel::fill(Cache& cache, const QString& query, std::vector<FileNode*> nodes) const
{
    // The nodes are bare pointers into the tree, so the cache must hold the folder for as long as
    // it hands them out.
    cache.folder = currentHolder(scanState());
    cache.version = cache.folder ? cache.folder->tree().version() : 0;
    cache.query = query;
    cache.nodes = std::move(nodes);
    cache.valid = true;
}

const std::vector<FileNode*>& SpaceScreenModel::listedChildren()
{
    if (!cacheFits(listed_, {}))
        fill(listed_, {}, SpaceFolderQueries::listedChildren(currentFolder()));
    return listed_.nodes;
}

// Returns the search results for the current text and folder, starting a search if needed. The
// list is empty while a new background search runs, and changed() tells when to ask again. Drawing
// code may call this repeatedly, since neither a fitting cache nor a running search is started
// over.
const std::vector<FileNode*>& SpaceScreenModel::znalezione()
{
    const QString query = SpaceFolderQueries::query(szukaneSlowo_);
    const FileNode* folder = currentFolder();
    const bool settled = folder && folder->tree().isSettled();
    // A part searched while the tree grew is searched again whole once it has settled.
    if (cacheFits(found_, query) && (foundOutcome_.wholeTree || !settled))
        return found_.nodes;
    // The same search is already on its way; starting it again at each redraw would keep it from
    // finishing.
    if (searchTask_ && searchTask_->query == query
        && searchTask_->folder == currentHolder(scanState()))
        return found_.nodes;
    stopSearch();
    // A tree still growing is searched here on the main thread, and so is a text too slight to
    // count as a query. A background search is kept for a settled tree, which no longer changes
    // under the worker.
    if (!settled || !SpaceFolderQueries::isActive(query)) {
        foundOutcome_ = SpaceFolderQueries::search(folder, query);
        fill(found_, query, foundOutcome_.nodes);
        return found_.nodes;
    }
    startSearch(query);
    return found_.nodes;
}

void SpaceScreenModel::startSearch(const QString& query)
{
    auto task = std::make_shared<SearchTask>();
    task->folder = currentHolder(scanState());
    task->query = query;
    searchTask_ = task;
    foundOutcome_ = {};
    // The old rows answer another question, so they go at once; clearing valid as well keeps
    // cacheFits() from taking the empty list for an answer.
    found_.nodes.clear();
    found_.valid = false;
    QPointer<SpaceScreenModel> self(this);
    searchPool().start(HandedOver([self, task]() mutable {
        auto found = std::make_shared<SpaceFolderQueries::Found>(
            SpaceFolderQueries::search(task->folder.get(), task->query, 0, &task->stop));
        // The task's hold on the tree goes back with the answer: a tree is let go of on the
        // main thread, where it lives.
        onMainThread([self, task = std::move(task), found] {
            // Three cases drop the answer: the model is gone, a later search has taken this one's
            // place, or it was stopped. self is read here and not on the worker, because the model
            // lives on the main thread.
            if (!self || self->searchTask_ != task || task->stop.load())
                return;
            self->searchTask_.reset();
            // The user moved on while it ran: the next drawing searches the new folder.
            if (task->folder != currentHolder(self->scanState())) {
                Q_EMIT self->changed();
                return;
            }
            self->foundOutcome_ = std::move(*found);
            // Takes a copy of the nodes; foundOutcome_ keeps its own, along with the match count
            // and wholeTree that the texts below read.
            self->fill(self->found_, task->query, self->foundOutcome_.nodes);
            Q_EMIT self->changed();
        });
    }));
}

void SpaceScreenModel::stopSearch()
{
    // The flag goes first, while the task can still be reached from here. The worker has its own
    // hold, so resetting ours does not free the task under it.
    if (searchTask_)
        searchTask_->stop = true;
    searchTask_.reset();
}

bool SpaceScreenModel::searchActive() const
{
    return SpaceFolderQueries::isActive(szukaneSlowo_);
}

const std::vector<FileNode*>& SpaceScreenModel::rows()
{
    return searchActive() ? znalezione() : listedChildren();
}

qint64 SpaceScreenModel::denominator() const
{
    const FileNode* folder = currentFolder();
    // At least 1, so that a row's share can be divided by it even in a folder of size 0.
    return folder ? std::max<qint64>(folder->sizeBytes(), 1) : 1;
}

QString SpaceScreenModel::sciezkaWzgledem(const FileNode& node) const
{
    const FileNode* folder = currentFolder();
    return SpaceFolderQueries::relativeLocation(folder ? folder->path() : QString(), node);
}

QString SpaceScreenModel::rowSubtitle(const FileNode& node) const
{
    // Search results come from different depths, so they show where they lie relative to the
    // current folder.
    return searchActive() ? sciezkaWzgledem(node) : SpaceFolderQueries::subtitle(node);
}

QString SpaceScreenModel::resultCountText()
{
    // This call has to come first: it starts the search or brings foundOutcome_ up to date, and
    // the lines below depend on both.
    const qint64 shown = qint64(znalezione().size());
    if (searching())
        return QStringLiteral("Szukam…");
    const QString count = ov3Plural(foundOutcome_.matches, QStringLiteral("wynik"),
        QStringLiteral("wyniki"), QStringLiteral("wyników"));
    if (!foundOutcome_.wholeTree)
        return count + QStringLiteral(" · przeszukano tylko część");
    // There can be more matches than rows: with 900 matches and 500 nodes in the list, the text
    // gives 900 and adds that 500 are shown.
    if (foundOutcome_.matches > shown)
        return count + QStringLiteral(" · widać ") + OV3::Format::count(shown)
            + QStringLiteral(" największych");
    return count;
}

QString SpaceScreenModel::placeholderText() const
{
    // Asked first, because an empty list during a scan does not yet mean an empty folder or a
    // search without matches.
    if (scanState().isScanning())
        return QStringLiteral("Sprawdzam zawartość…");
    if (searchActive() && searching())
        return QStringLiteral("Szukam w całym folderze…");
    if (searchActive())
        return QStringLiteral("Nic nie pasuje do „") + szukaneSlowo_
            + (foundOutcome_.wholeTree ? QStringLiteral("” w tym miejscu.")
                                       : QStringLiteral("” w sprawdzonej dotąd części."));
    return QStringLiteral("Ten folder jest pusty albo nie mamy do niego dostępu.");
}

void SpaceScreenModel::appeared()
{
    // Runs after the show event has been dealt with, and not at all if the model is destroyed
    // before that. The tree is looked for at that point, so a result left by an earlier showing is
    // kept.
    QTimer::singleShot(0, this, [this] {
        if (scanState().rootNode())
            return;
        scanWholeDisk();
    });
}

void SpaceScreenModel::scanWholeDisk()
{
    // Set directly instead of through setScanScope(), as startScan() sends changed() itself.
    scanScope_ = SpaceScanScope::wholeDisk;
    startScan();
}

void SpaceScreenModel::startScan()
{
    const bool wholeDisk = scanScope_ == SpaceScanScope::wholeDisk;
    // A folder scan needs a folder chosen before; without one nothing is begun and the present
    // result stays.
    if (!wholeDisk && !selectedScanFolder_)
        return;
    const QString root = wholeDisk ? Platform::wholeDisk().rootPath() : *selectedScanFolder_;
    // The generation marks this scan. The callbacks below compare it with the store's, so what an
    // overtaken scan still reports is not written over the newer one.
    const QUuid generation = app_.spaceScan().beginScan(wholeDisk);
    app_.setLastScanPath(root);
    log(QStringLiteral("Foldery i rozmiary: start scope=")
        + (wholeDisk ? QStringLiteral("disk") : QStringLiteral("folder")));
    // Folders chosen in the picker need no security-scoped access outside the Mac's sandbox.
    orchestrator_
        = ScanOrchestrator::create(&scanState(), app_.spaceScan().token(), services_.scan);
    Q_EMIT changed();

    // What the scan reports lands in the store, also once this showing is gone, so that the
    // next showing finds the result as this one would have shown it.
    QPointer<AppState> app(&app_);
    auto denied = [app, generation](const QStringList& paths) {
        if (!app || app->spaceScan().scanGeneration() != generation)
            return;
        loggerOf(*app).error(
            QStringLiteral("Analiza miejsca: brak dostępu do %1 ścieżek").arg(paths.size()),
            kCategory);
        app->spaceScan().setDeniedPathCount(int(paths.size()));
    };
    QPointer<SpaceScreenModel> self(this);
    auto finished = [self, app, generation] {
        if (app && app->spaceScan().scanGeneration() == generation) {
            const ScanState& state = app->spaceScan().state();
            loggerOf(*app).write(QStringLiteral("INFO"), kCategory,
                QStringLiteral("Foldery i rozmiary: skan zakończony (plików: %1, folderów: %2)")
                    .arg(state.filesProcessed())
                    .arg(state.foldersProcessed()));
        }
        // Sent even when a newer scan has begun, as it says that this run came back and not that
        // its result is the current one.
        if (self)
            Q_EMIT self->scanReturned();
    };
    orchestrator_->startScan(root, false, denied, finished);
}

void SpaceScreenModel::cancelScan()
{
    app_.spaceScan().dropLateResults();
    log(QStringLiteral("Analiza miejsca: skan przerwany przez użytkownika"));
    // The orchestrator of a scan started here runs on the application's token and state
    // too, so one path stops both a scan of this showing and one of an earlier showing.
    app_.spaceScan().stop();
    // Set here without waiting for the scan to return. Together with the phase below, and if a
    // tree is left, this makes scanStopped() true, and countsText() then adds that the result is
    // incomplete.
    scanState().setIsScanning(false);
    scanState().setPhase({ ScanPhase::Kind::cancelled });
    Q_EMIT changed();
}

void SpaceScreenModel::chooseFolderInline()
{
    Platform::OpenPanelRequest request;
    request.title = QStringLiteral("Wybierz folder do sprawdzenia");
    request.prompt = QStringLiteral("Sprawdź ten folder");
    // Opens at the folder chosen last in this showing, or at the home folder the first time.
    request.startFolder = selectedScanFolder_.value_or(Platform::paths().home());
    request.chooseFolders = true;
    request.chooseFiles = false;
    request.allowsMultipleSelection = false;
    const auto chosen = Platform::fileDialogs().open(request);
    // Cancelling the panel leaves the scope and the earlier choice as they were.
    if (!chosen || chosen->isEmpty() || chosen->first().isEmpty())
        return;
    selectedScanFolder_ = chosen->first();
    scanScope_ = SpaceScanScope::folder;
    Q_EMIT changed();
    // Started from the event loop, once the click that opened the panel has been handled; tied to
    // this object, so it lapses if the screen goes first.
    QTimer::singleShot(0, this, &SpaceScreenModel::startScan);
}

void SpaceScreenModel::exportReport()
{
    if (services_.exportReport)
        services_.exportReport();
}

// Opens a folder in the list, or shows a file through the reveal service, as a file has no
// contents to list. A null node is ignored.
void SpaceScreenModel::navigate(FileNode* node)
{
    if (!node)
        return;
    if (!node->isDirectory()) {
        reveal(*node);
        return;
    }
    auto holder = node->tree().holder(node);
    scanState().setSelectedFolder(holder);
    auto path = scanState().breadcrumb();
    const auto found = std::find_if(path.begin(), path.end(),
        [id = node->id()](const std::shared_ptr<FileNode>& entry) { return entry->id() == id; });
    // A folder already on the path cuts the path after it: from A, B, C, going to B leaves A, B.
    // Another folder is appended, so opening D from C gives A, B, C, D.
    if (found != path.end())
        path.erase(found + 1, path.end());
    else
        path.push_back(std::move(holder));
    scanState().setBreadcrumb(std::move(path));
}

void SpaceScreenModel::reveal(const FileNode& node)
{
    if (services_.reveal)
        services_.reveal(node.path());
}

// Repeats a whole-disk scan once full access is there, so that folders refused before are counted.
// Losing access, having a folder result or none, and a scan already running all leave things as
// they are.
void SpaceScreenModel::accessChanged()
{
    // The scope of a showing made after the scan starts as a folder; the result is the disk's.
    if (app_.hasFullDiskAccess() && lastScanWasWholeDisk() && scanState().rootNode()
        && !scanState().isScanning())
        scanWholeDisk();
}
