#include "Views3/Screens/Startup/AutoScreenState.h"

#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WorkerPool.h"
#include "Services/Core/AppLogger.h"
#include "Services/Startup/StartupOwnerResolver.h"
#include "Views3/Screens/Startup/AutoStartupTexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

AutoScreenState::AutoScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.list)
        services_.list = &StartupManager::list;
    if (!services_.toggle)
        services_.toggle = &StartupManager::toggle;
    if (!services_.owners)
        services_.owners = &StartupOwnerResolver::shared();
    if (!services_.ownerPool)
        services_.ownerPool = &WorkerPool::named(QStringLiteral("startup-owners"), {});
}

QString AutoScreenState::headTitle() const
{
    // Counted afresh like the footer, so a switch changes the head at once too.
    return AutoStartupTexts::headTitle(items_, scanning_);
}

QString AutoScreenState::subtitle() const
{
    return AutoStartupTexts::subtitle(headTitle(), AutoStartupTexts::stateUnknown(items_) > 0);
}

QString AutoScreenState::footerSummary() const
{
    // Counted afresh whenever a row reports a switch (togglesVersion); nothing is cached.
    return AutoStartupTexts::footerSummary(items_);
}

AutoScreenState::Content AutoScreenState::content() const
{
    if (!items_.isEmpty())
        return Content::list;
    return scanning_ ? Content::loading : Content::empty;
}

void AutoScreenState::appeared()
{
    if (items_.isEmpty() && !scanning_)
        startScan();
}

void AutoScreenState::startScan()
{
    scanning_ = true;
    Q_EMIT changed();

    QPointer<AutoScreenState> self(this);
    QPointer<AppLogger> logger(services_.logger);
    StartupOwnerResolver* owners = services_.owners;
    // Each owner is resolved once and cached, so drawing a row later only reads the cache.
    QFuture<Items> listed = services_.list().then(services_.ownerPool, [owners](Items items) {
        for (const auto& item : items)
            owners->appPath(*item);
        return items;
    });
    // Posted, never bound to a context: a continuation bound to one runs at once, inside
    // this call, when the listing has already ended, and the screen would see a scan that
    // never ran.
    thenOnMainThread(std::move(listed), [self, logger](Items items) {
        const qsizetype count = items.size();
        if (self)
            self->replaceList(std::move(items));
        if (logger)
            logger->write(QStringLiteral("INFO"), QStringLiteral("startup"),
                QStringLiteral("Autostart: znaleziono ") + QString::number(count)
                    + QStringLiteral(" pozycji"));
    });
}

void AutoScreenState::replaceList(Items items)
{
    for (AutoRowState* row : std::as_const(rows_))
        row->deleteLater();
    rows_.clear();
    items_ = std::move(items);
    const AutoRowState::Services rowServices { services_.toggle, services_.logger };
    for (qsizetype i = 0; i < items_.size(); ++i) {
        rows_.append(new AutoRowState(
            items_[i], i < items_.size() - 1,
            [this] {
                ++togglesVersion_;
                Q_EMIT changed();
            },
            rowServices, this));
    }
    scanning_ = false;
    Q_EMIT listReplaced();
    Q_EMIT changed();
}
