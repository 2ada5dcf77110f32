#pragma once

#include "App/ScanRun.h"
#include "Foundation/OV3ProgressThrottle.h"
#include "Models/ScanReadIssues.h"

#include <QList>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AppLogger;
class CancellationToken;
class LargeFile;
struct LargeFileProgress;
class QThreadPool;
class WynikiSkanow;

// The large-file scan, which runs on after its screen is left until the stop that leaving
// sets takes effect: whether it runs, its counters, its token. It fills the results store
// while it runs and gives it the sorted list at its end, also a stopped one. While a scan is
// winding down no other starts, so a stopped scan stuck in a slow call cannot end after a
// newer one and leave its older list behind, and a screen made meanwhile shows it running.
// Main thread only.
class LargeScanStore : public QObject
{
    Q_OBJECT
public:
    struct Found {
        QList<std::shared_ptr<LargeFile>> files;
        ScanReadIssues readIssues;
    };
    using ProgressCallback = std::function<void(const LargeFileProgress&)>;
    // One scan, blocking: the files largest first and what could not be read.
    using Find = std::function<Found(
        std::shared_ptr<CancellationToken>, const QList<QByteArray>&, const ProgressCallback&)>;

    // A new finder on the token, as every scan makes one.
    static Found findWithNewFinder(std::shared_ptr<CancellationToken> token,
        const QList<QByteArray>& roots, const ProgressCallback& onProgress);

    struct Services {
        AppLogger* logger = nullptr;
        // findWithNewFinder when empty.
        Find find;
        // Where the finder runs; a pool of its own when none.
        QThreadPool* pool = nullptr;
        OV3ProgressThrottle::Clock clock = &std::chrono::steady_clock::now;
    };

    LargeScanStore(WynikiSkanow& results, Services services, QObject* parent = nullptr);
    ~LargeScanStore() override;

    bool scanning() const { return run_.scanning(); }
    // The running scan's last kept report; they stay after its end until the next start.
    qint64 scannedCount() const { return scannedCount_; }
    qint64 foundCount() const { return foundCount_; }
    const QString& currentPath() const { return currentPath_; }
    const std::shared_ptr<CancellationToken>& token() const { return run_.token(); }

    // Starts a scan of this one folder, unless one runs; the stored files are cleared first
    // and the store counts as scanned from now on. False when one was running.
    bool start(const QString& root);
    // Asks the running scan to stop; it ends as any scan does.
    void stop();
    // Asks the large-files screen shown now, if any, to scan again as it would.
    void requestRescan() { Q_EMIT rescanRequested(); }

Q_SIGNALS:
    void changed();
    // A scan ended (finished or stopped); its files are in the store.
    void finished(const ScanReadIssues& readIssues);
    void rescanRequested();

private:
    WynikiSkanow& results_;
    Services services_;
    ScanRun run_;
    qint64 scannedCount_ = 0;
    qint64 foundCount_ = 0;
    QString currentPath_;
};
