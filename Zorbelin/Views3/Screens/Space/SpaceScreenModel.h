#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"
#include "Services/DiskTree/ScanOrchestrator.h"
#include "Views3/Screens/Space/SpaceBreadcrumb.h"
#include "Views3/Screens/Space/SpaceFolderQueries.h"
#include "Views3/Screens/Space/SpaceScanScope.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

class AppLogger;
class AppState;
class FileNode;
class ScanState;

// The space-map screen's own state while it is shown, and everything the screen derives
// from it, from the process's scan store and from the platform's probes. Made anew each
// time the screen is shown; the tree, the navigation and what the last scan was live on in
// the scan store. Main thread only.
class SpaceScreenModel : public QObject
{
    Q_OBJECT
public:
    struct Services {
        // Passed to every scan: the disk figures and the usage event.
        ScanOrchestrator::Services scan;
        // Reveals an item in the file manager.
        std::function<void(const QString& path)> reveal;
        // The report of a folder the user chooses; it walks its own tree, never this one.
        std::function<void()> exportReport;

        static Services defaults();
    };

    inline static const QString wholeDiskName = QStringLiteral("Macintosh HD");

    explicit SpaceScreenModel(
        AppState& app, Services services = Services::defaults(), QObject* parent = nullptr);
    ~SpaceScreenModel() override;

    AppState& app() const { return app_; }
    ScanState& scanState() const;

    // What the last scan was, from the scan store: a showing made after it shows it alike.
    int deniedPathCount() const;
    const QUuid& scanGeneration() const;
    bool lastScanWasWholeDisk() const;
    // The view state, with the values every showing starts from.
    SpaceScanScope scanScope() const { return scanScope_; }
    void setScanScope(SpaceScanScope scope);
    const std::optional<QString>& selectedScanFolder() const { return selectedScanFolder_; }
    const QString& szukaneSlowo() const { return szukaneSlowo_; }
    void setSzukaneSlowo(const QString& text);

    // What the screen shows.
    bool needsAccessBanner() const;
    QString usageTitle() const;
    OV3StorageSegments usageSegments() const;
    QString countsText() const;
    // The shown tree is what a stopped scan had walked: its sizes are not the folders' own.
    bool scanStopped() const;
    QString progressText() const;
    QString friendlyName(const FileNode* node) const;

    FileNode* currentFolder() const;
    std::vector<SpaceBreadcrumb::Entry> breadcrumbEntries() const;
    // Cached per folder, tree version and query, so redraws of a large folder stay cheap.
    const std::vector<FileNode*>& listedChildren();
    const std::vector<FileNode*>& znalezione();
    bool searchActive() const;
    // A settled tree is searched whole off the main thread; this is true until its results
    // are in, and changed() announces them.
    bool searching() const { return searchTask_ != nullptr; }
    // The rows of the folder list: search results while searching, else the folder's items.
    const std::vector<FileNode*>& rows();
    // The size every row's share is measured against.
    qint64 denominator() const;
    QString sciezkaWzgledem(const FileNode& node) const;
    QString rowSubtitle(const FileNode& node) const;
    QString resultCountText();
    QString placeholderText() const;

    // What the screen does.
    // Starts the first whole-disk scan unless a tree exists; queued, so the screen shows first.
    void appeared();
    void startScan();
    void cancelScan();
    void chooseFolderInline();
    void scanWholeDisk();
    void exportReport();
    // Opens a folder (the path follows it) or reveals a file.
    void navigate(FileNode* node);
    void reveal(const FileNode& node);

Q_SIGNALS:
    // The screen's own fields changed.
    void changed();
    // A scan started here has ended (done or cancelled), whether or not it was still wanted.
    void scanReturned();

private:
    struct Cache {
        std::shared_ptr<FileNode> folder;
        quint64 version = 0;
        QString query;
        std::vector<FileNode*> nodes;
        bool valid = false;
    };
    struct SearchTask;
    bool cacheFits(const Cache& cache, const QString& query) const;
    void fill(Cache& cache, const QString& query, std::vector<FileNode*> nodes) const;
    void startSearch(const QString& query);
    void stopSearch();
    void accessChanged();
    void log(const QString& message) const;
    AppLogger& logger() const;

    AppState& app_;
    Services services_;
    std::shared_ptr<ScanOrchestrator> orchestrator_;
    SpaceScanScope scanScope_ = SpaceScanScope::folder;
    std::optional<QString> selectedScanFolder_;
    QString szukaneSlowo_;
    Cache listed_;
    Cache found_;
    // How the search in found_ went: whether it saw the whole tree, how many matched.
    SpaceFolderQueries::Found foundOutcome_;
    std::shared_ptr<SearchTask> searchTask_;
};
