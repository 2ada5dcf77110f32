#pragma once

#include "App/ScanRun.h"
#include "Foundation/OV3ProgressThrottle.h"
#include "Models/DuplicateProgress.h"
#include "Models/ScanReadIssues.h"
#include "Services/Duplicates/DuplicateFinder.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppLogger;
class CancellationToken;
class QThreadPool;
class WynikiSkanow;

// The duplicate scan, which runs on when its screen is left: whether it runs, its last kept
// report, its token, and how the last one ended. It writes the groups into the results
// store. Only one scan runs at a time, so no two finders race for the store, and a screen
// made meanwhile shows the scan running. Main thread only.
class DupScanStore : public QObject
{
    Q_OBJECT
public:
    using FinderFactory
        = std::function<std::unique_ptr<DuplicateFinder>(std::shared_ptr<CancellationToken>)>;

    struct Services {
        AppLogger* logger = nullptr;
        // The application's finder when empty.
        FinderFactory makeFinder;
        // Where the finder runs; a pool of its own when none.
        QThreadPool* pool = nullptr;
        OV3ProgressThrottle::Clock clock = &std::chrono::steady_clock::now;
    };

    DupScanStore(WynikiSkanow& results, Services services, QObject* parent = nullptr);
    ~DupScanStore() override;

    bool scanning() const { return run_.scanning(); }
    // The last report kept while scanning; it stays after the end until the next scan.
    const std::optional<DuplicateProgress>& progress() const { return progress_; }
    const ScanReadIssues& readIssues() const { return readIssues_; }
    // The last scan ended because it was stopped.
    bool scanCancelled() const { return scanCancelled_; }
    const std::shared_ptr<CancellationToken>& token() const { return run_.token(); }

    // Starts a scan of the home folder (when scanHome) and then the extra folders, unless one
    // runs. The previous results are cleared first; with no folder at all it ends there.
    void start(const QString& home, bool scanHome, const QStringList& extraFolders);
    // Asks the running scan to stop; it ends as a stopped scan.
    void stop();

Q_SIGNALS:
    void changed();
    // A scan ran to its end (finished or stopped) and its groups are in the store.
    void finished();

private:
    WynikiSkanow& results_;
    Services services_;
    ScanRun run_;
    std::optional<DuplicateProgress> progress_;
    ScanReadIssues readIssues_;
    bool scanCancelled_ = false;
};
