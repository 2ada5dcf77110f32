/*
 * Runs a duplicate scan off the main thread and brings its results back to the store. start()
 * clears the last outcome, collects the folders and hands a finder to the run; thinned reports
 * update the progress and the group list meanwhile. The end callback then writes the final groups,
 * read issues and stop flag before it signals. A stopped scan takes the same way out, keeping
 * whatever groups the finder returned.
 */
#include "App/DupScanStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/CancellationToken.h"
#include "Services/Core/AppLogger.h"

#include <QFile>
#include <QPointer>

namespace
{

const QString kCategory = QStringLiteral("duplicates");

// Carries both of the finder's answers from the worker in one value, so the main thread need not
// touch the finder.
struct DupScanEnd {
    QList<DuplicateGroupPtr> groups;
    ScanReadIssues issues;
};

} // namespace

DupScanStore::DupScanStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(std::move(services))
    , run_({ .pool = services_.pool,
          .poolName = QStringLiteral("duplicates"),
          .maxThreads = 2,
          .progressInterval = 0.1,
          .clock = services_.clock })
{
    // Filled in once here, so start() can call the factory without checking it.
    if (!services_.makeFinder)
        services_.makeFinder = [](std::shared_ptr<CancellationToken> token) {
            return std::make_unique<DuplicateFinder>(
                std::move(token), DuplicateFinder::Options::standard());
        };
}

DupScanStore::~DupScanStore() = default;

void DupScanStore::stop()
{
    // Only asks: the end callback still runs, and it is what closes the run and sets
    // scanCancelled_.
    run_.cancel();
}

void DupScanStore::start(const QString& home, bool scanHome, const QStringList& extraFolders)
{
    if (run_.scanning())
        return;
    readIssues_ = {};
    scanCancelled_ = false;
    progress_.reset();
    run_.begin();
    results_.setDuplikaty({});

    // Each path from here on must call endAccess once: the early return below, or the end
    // callback.
    const std::function<void()> endAccess = ScanRun::accessFolders(extraFolders);
    QList<QByteArray> roots;
    if (scanHome)
        roots << QFile::encodeName(home);
    for (const QString& folder : extraFolders)
        roots << QFile::encodeName(folder);
    // With nothing to scan, the results are not marked as scanned and finished() is not emitted;
    // changed() alone tells the screen.
    if (roots.isEmpty()) {
        run_.end();
        endAccess();
        Q_EMIT changed();
        return;
    }
    QPointer<AppLogger> logger(services_.logger);
    if (logger)
        logger->write(QStringLiteral("INFO"), kCategory,
            QStringLiteral("Duplikaty 3.0: start skanu - ") + QString::number(roots.size())
                + QStringLiteral(" lokalizacji (dom: ")
                + (scanHome ? QStringLiteral("true") : QStringLiteral("false")) + u')');
    Q_EMIT changed();

    // Shared with the worker's closure, so the finder lives as long as the work, even if the store
    // goes first.
    std::shared_ptr<DuplicateFinder> finder = services_.makeFinder(run_.token());
    const auto onProgress = run_.progressReporter<DuplicateProgress>(
        this, [](DupScanStore& store, const DuplicateProgress& progress) {
            store.progress_ = progress;
            Q_EMIT store.changed();
        });
    QPointer<DupScanStore> self(this);
    // Thinned as the progress is: each list redraws the screen, and one posted for every
    // group found kept the main thread busy for seconds, deaf to a quit. The scan's end
    // hands over the whole list.
    const auto onGroups = run_.progressReporter<QList<DuplicateGroupPtr>>(
        this, [](DupScanStore& store, const QList<DuplicateGroupPtr>& groups) {
            store.results_.setDuplikaty(groups);
        });
    run_.run(
        [finder, roots, onProgress, onGroups] {
            DupScanEnd end;
            end.groups = finder->find(roots, onProgress, onGroups);
            end.issues = finder->readIssues();
            return end;
        },
        [self, logger, endAccess, token = run_.token()](const DupScanEnd& end) {
            // One copy of each group stays, so three files of 10 MB count as (3 - 1) * 10 = 20 MB
            // to win back.
            qint64 wasted = 0;
            for (const DuplicateGroupPtr& group : end.groups)
                wasted += (qint64(group->files().size()) - 1) * group->size();
            // All state is written and the run closed before the signals, so a listener sees the
            // finished scan and may start the next one.
            if (self) {
                self->results_.setDuplikaty(end.groups);
                self->readIssues_ = end.issues;
                // Read only now, so a stop that arrives after the finder is done but before this
                // callback still marks the scan as stopped.
                self->scanCancelled_ = token->isCancelled();
                self->run_.end();
                self->results_.setDuplikatySkanowane(true);
                Q_EMIT self->changed();
                Q_EMIT self->finished();
            }
            if (logger)
                logger->write(QStringLiteral("INFO"), kCategory,
                    QStringLiteral("Duplikaty 3.0: znaleziono ")
                        + QString::number(end.groups.size())
                        + QStringLiteral(" grup, do odzyskania ") + OV3::Format::fileSize(wasted));
            // Outside the check on self: folder access has to end even when the store is gone.
            endAccess();
        });
}
