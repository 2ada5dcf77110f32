/*
 * Runs one large-file search at a time on a worker and shows its findings while it goes. Starting
 * clears the old list and counters; each progress report then feeds the counters, and a report
 * that carries a file also adds it to a sorted list published on the main thread. The search's own
 * final list replaces that one before the end is signalled. Stopping only cancels the run, so a
 * stopped search goes through the same ending.
 */
#include "App/LargeScanStore.h"

#include "App/WynikiSkanow.h"
#include "App/ZebranePliki.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Models/LargeFile.h"
#include "Models/LargeFileProgress.h"
#include "Services/Core/AppLogger.h"
#include "Services/LargeFiles/LargeFilesFinder.h"

#include <QFile>
#include <QPointer>

namespace
{

const QString kLargeFilesCategory = QStringLiteral("largefiles");

} // namespace

LargeScanStore::LargeScanStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(std::move(services))
    , run_({ .pool = services_.pool,
          .poolName = QStringLiteral("largefiles"),
          .maxThreads = 1,
          .progressInterval = 0.1,
          .clock = services_.clock })
{
    // With the default filled in here, a scan can call `find` without checking it.
    if (!services_.find)
        services_.find = &LargeScanStore::findWithNewFinder;
}

LargeScanStore::~LargeScanStore() = default;

LargeScanStore::Found LargeScanStore::findWithNewFinder(std::shared_ptr<CancellationToken> token,
    const QList<QByteArray>& roots, const ProgressCallback& onProgress)
{
    // The finder lives for one call; its read issues are taken after the search, from the same
    // object.
    LargeFilesFinder finder(std::move(token), LargeFilesFinder::Options::standard());
    Found found;
    found.files = finder.find(roots, onProgress);
    found.readIssues = finder.readIssues();
    return found;
}

void LargeScanStore::stop()
{
    run_.cancel();
}

bool LargeScanStore::start(const QString& root)
{
    // Refused before anything is cleared, so the running scan keeps its list and counters.
    if (run_.scanning())
        return false;
    results_.setDuzePliki({});
    scannedCount_ = 0;
    foundCount_ = 0;
    currentPath_.clear();
    run_.begin();
    results_.setDuzePlikiSkanowane(true);
    QPointer<AppLogger> logger(services_.logger);
    if (logger)
        logger->write(QStringLiteral("INFO"), kLargeFilesCategory,
            QStringLiteral("LargeScreen3: start skanu dużych plików"));
    Q_EMIT changed();

    const auto counters = run_.progressReporter<LargeFileProgress>(
        this, [](LargeScanStore& store, const LargeFileProgress& progress) {
            store.scannedCount_ = progress.scanned;
            store.foundCount_ = progress.found;
            store.currentPath_ = progress.currentPath;
            Q_EMIT store.changed();
        });
    // Shared by the callbacks, which keep it alive; it is appended to and sorted on the main
    // thread only, so it needs no lock.
    auto zebrane = std::make_shared<ZebranePliki>();
    QPointer<LargeScanStore> self(this);
    QPointer<WynikiSkanow> results(&results_);
    const auto onProgress = [results, zebrane, counters](const LargeFileProgress& progress) {
        // The file is captured by value, because `progress` is only a reference into the worker's
        // report and the lambda runs later.
        if (progress.foundFile)
            onMainThread([results, zebrane, file = progress.foundFile] {
                zebrane->append(file);
                if (results)
                    results->setDuzePliki(zebrane->posortowane());
            });
        counters(progress);
    };
    const QList<QByteArray> roots = { QFile::encodeName(root) };
    run_.run([find = services_.find, token = run_.token(), roots,
                 onProgress] { return find(token, roots, onProgress); },
        [self, results, logger](const Found& found) {
            // The complete list goes in first, so that whoever hears `finished` reads the final
            // files and not the last partial list.
            const QList<std::shared_ptr<LargeFile>>& files = found.files;
            if (results)
                results->setDuzePliki(files);
            if (self) {
                // The run ends before the signals, so a slot that answers them can start the next
                // scan instead of being refused.
                self->run_.end();
                Q_EMIT self->changed();
                Q_EMIT self->finished(found.readIssues);
            }
            // Outside the check on `self`, so the end is logged even when this store is gone.
            if (logger)
                logger->write(QStringLiteral("INFO"), kLargeFilesCategory,
                    QStringLiteral("LargeScreen3: skan zakończony - ")
                        + QString::number(files.size()) + QStringLiteral(" plików > 500 MB"));
        });
    return true;
}
