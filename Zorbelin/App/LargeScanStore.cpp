#include "App/LargeScanStore.h"

#include "App/WynikiSkanow.h"
#include "App/ZebranePliki.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/WorkerPool.h"
#include "Models/LargeFile.h"
#include "Models/LargeFileProgress.h"
#include "Services/Core/AppLogger.h"
#include "Services/LargeFiles/LargeFilesFinder.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

const QString kLargeFilesCategory = QStringLiteral("largefiles");

} // namespace

LargeScanStore::LargeScanStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(std::move(services))
    , token_(std::make_shared<CancellationToken>())
{
    if (!services_.find)
        services_.find = &LargeScanStore::findWithNewFinder;
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("largefiles"), { .maxThreads = 1 });
}

LargeScanStore::~LargeScanStore() = default;

LargeScanStore::Found LargeScanStore::findWithNewFinder(std::shared_ptr<CancellationToken> token,
    const QList<QByteArray>& roots, const ProgressCallback& onProgress)
{
    LargeFilesFinder finder(std::move(token), LargeFilesFinder::Options::standard());
    Found found;
    found.files = finder.find(roots, onProgress);
    found.readIssues = finder.readIssues();
    return found;
}

void LargeScanStore::stop()
{
    token_->cancel();
}

bool LargeScanStore::start(const QString& root)
{
    if (scanning_)
        return false;
    results_.setDuzePliki({});
    scannedCount_ = 0;
    foundCount_ = 0;
    currentPath_.clear();
    scanning_ = true;
    results_.setDuzePlikiSkanowane(true);
    token_->reset();
    QPointer<AppLogger> logger(services_.logger);
    if (logger)
        logger->write(QStringLiteral("INFO"), kLargeFilesCategory,
            QStringLiteral("LargeScreen3: start skanu dużych plików"));
    Q_EMIT changed();

    auto throttle = std::make_shared<OV3ProgressThrottle>(0.1, services_.clock);
    auto zebrane = std::make_shared<ZebranePliki>();
    QPointer<LargeScanStore> self(this);
    QPointer<WynikiSkanow> results(&results_);
    const auto onProgress = [self, results, throttle, zebrane](const LargeFileProgress& progress) {
        if (progress.foundFile)
            onMainThread([results, zebrane, file = progress.foundFile] {
                zebrane->append(file);
                if (results)
                    results->setDuzePliki(zebrane->posortowane());
            });
        if (!throttle->shouldEmit())
            return;
        onMainThread([self, scanned = progress.scanned, found = progress.found,
                         path = progress.currentPath] {
            if (!self)
                return;
            self->scannedCount_ = scanned;
            self->foundCount_ = found;
            self->currentPath_ = path;
            Q_EMIT self->changed();
        });
    };
    const QList<QByteArray> roots = { QFile::encodeName(root) };
    (void)QtConcurrent::run(services_.pool,
        [self, results, find = services_.find, token = token_, roots, onProgress, logger] {
            const Found found = find(token, roots, onProgress);
            const QList<std::shared_ptr<LargeFile>>& files = found.files;
            const ScanReadIssues& issues = found.readIssues;
            onMainThread([self, results, files, issues, logger] {
                if (results)
                    results->setDuzePliki(files);
                if (self) {
                    self->scanning_ = false;
                    Q_EMIT self->changed();
                    Q_EMIT self->finished(issues);
                }
                if (logger)
                    logger->write(QStringLiteral("INFO"), kLargeFilesCategory,
                        QStringLiteral("LargeScreen3: skan zakończony - ")
                            + QString::number(files.size()) + u' '
                            + ov3PluralForm(files.size(), QStringLiteral("plik"),
                                QStringLiteral("pliki"), QStringLiteral("plików"))
                            + QStringLiteral(" > 500 MB"));
            });
        });
    return true;
}
