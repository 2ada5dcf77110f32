#include "App/DupScanStore.h"

#include "App/WynikiSkanow.h"
#include "Foundation/ByteCountText.h"
#include "Foundation/CancellationToken.h"
#include "Foundation/MainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/Bookmarks.h"
#include "Services/Core/AppLogger.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

const QString kCategory = QStringLiteral("duplicates");

} // namespace

DupScanStore::DupScanStore(WynikiSkanow& results, Services services, QObject* parent)
    : QObject(parent)
    , results_(results)
    , services_(std::move(services))
    , token_(std::make_shared<CancellationToken>())
{
    if (!services_.makeFinder)
        services_.makeFinder = [](std::shared_ptr<CancellationToken> token) {
            return std::make_unique<DuplicateFinder>(
                std::move(token), DuplicateFinder::Options::standard());
        };
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("duplicates"), { .maxThreads = 2 });
}

DupScanStore::~DupScanStore() = default;

void DupScanStore::stop()
{
    token_->cancel();
}

void DupScanStore::start(const QString& home, bool scanHome, const QStringList& extraFolders)
{
    if (scanning_)
        return;
    readIssues_ = {};
    scanCancelled_ = false;
    progress_.reset();
    scanning_ = true;
    token_->reset();
    results_.setDuplikaty({});

    Platform::Bookmarks& bookmarks = Platform::bookmarks();
    QStringList accessed;
    for (const QString& folder : extraFolders)
        if (bookmarks.startAccessing(folder))
            accessed << folder;
    const auto endAccess = [accessed] {
        for (const QString& folder : accessed)
            Platform::bookmarks().stopAccessing(folder);
    };
    QList<QByteArray> roots;
    if (scanHome)
        roots << QFile::encodeName(home);
    for (const QString& folder : extraFolders)
        roots << QFile::encodeName(folder);
    if (roots.isEmpty()) {
        scanning_ = false;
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

    std::shared_ptr<DuplicateFinder> finder = services_.makeFinder(token_);
    auto throttle = std::make_shared<OV3ProgressThrottle>(0.1, services_.clock);
    QPointer<DupScanStore> self(this);
    const auto onProgress = [self, throttle](const DuplicateProgress& progress) {
        // Every report the throttle refuses is dropped, the last one too.
        if (!throttle->shouldEmit())
            return;
        onMainThread([self, progress] {
            if (!self)
                return;
            self->progress_ = progress;
            Q_EMIT self->changed();
        });
    };
    const auto onGroups = [self](const QList<DuplicateGroupPtr>& groups) {
        onMainThread([self, groups] {
            if (self)
                self->results_.setDuplikaty(groups);
        });
    };
    (void)QtConcurrent::run(services_.pool,
        [self, finder, roots, onProgress, onGroups, logger, endAccess, token = token_] {
            const QList<DuplicateGroupPtr> groups = finder->find(roots, onProgress, onGroups);
            const ScanReadIssues issues = finder->readIssues();
            onMainThread([self, groups, issues, logger, endAccess, token] {
                qint64 wasted = 0;
                for (const DuplicateGroupPtr& group : groups)
                    wasted += (qint64(group->files().size()) - 1) * group->size();
                if (self) {
                    self->results_.setDuplikaty(groups);
                    self->readIssues_ = issues;
                    self->scanCancelled_ = token->isCancelled();
                    self->scanning_ = false;
                    self->results_.setDuplikatySkanowane(true);
                    Q_EMIT self->changed();
                    Q_EMIT self->finished();
                }
                if (logger)
                    logger->write(QStringLiteral("INFO"), kCategory,
                        QStringLiteral("Duplikaty 3.0: znaleziono ")
                            + QString::number(groups.size())
                            + QStringLiteral(" grup, do odzyskania ")
                            + OV3::Format::fileSize(wasted));
                endAccess();
            });
        });
}
