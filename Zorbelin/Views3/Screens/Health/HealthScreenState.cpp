/*
 * Runs the disk scans and holds their outcome. A scan starts in startScan(), comes back on the
 * main thread and lands in apply(), which stores the disks and settles the choice. Both ends emit
 * changed(), as does a new choice in select(), so a listener can read phase() and selectedDisk()
 * again.
 */
#include "Views3/Screens/Health/HealthScreenState.h"

#include "Foundation/ThenOnMainThread.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Screens/Health/HealthTexts.h"

#include <QPointer>

#include <algorithm>

namespace
{

const QString kCategory = QStringLiteral("health");

} // namespace

HealthScreenState::HealthScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
}

HealthScreenState::~HealthScreenState() = default;

std::optional<DiskHealthInfo> HealthScreenState::selectedDisk() const
{
    return HealthTexts::selectedDisk(disks_, selectedNode_);
}

HealthScreenState::Phase HealthScreenState::phase() const
{
    // Known disks win over a running scan, so a rescan leaves the old ones on show.
    if (!disks_.isEmpty())
        return Phase::showing;
    // Before the first scan both flags are false, and that counts as waiting, not as nothing
    // found.
    if (loading_ || !scanFinished_)
        return Phase::waiting;
    return Phase::nothingFound;
}

void HealthScreenState::appeared()
{
    // A finished scan that found nothing is repeated at the next appearance.
    if (disks_.isEmpty() && !loading_)
        startScan();
}

void HealthScreenState::startScan()
{
    loading_ = true;
    Q_EMIT changed();
    QPointer<AppLogger> logger(services_.logger);
    if (logger)
        logger->write(QStringLiteral("INFO"), kCategory, QStringLiteral("disk health scan start"));
    QPointer<HealthScreenState> self(this);
    thenOnMainThread(services_.scan(), [self, logger](QList<DiskHealthInfo> disks) {
        // The list is moved away below, so its size is read first for the log.
        const qsizetype count = disks.size();
        if (self)
            self->apply(std::move(disks));
        if (!logger)
            return;
        if (count > 0)
            logger->write(QStringLiteral("INFO"), kCategory,
                QStringLiteral("disk health scan done: disks=") + QString::number(count));
        else
            logger->error(QStringLiteral("disk health scan returned no disks"), kCategory);
    });
}

void HealthScreenState::apply(QList<DiskHealthInfo> disks)
{
    disks_ = std::move(disks);
    // With B chosen, a new list of A and C moves the choice to A; an empty list clears it.
    const bool kept = selectedNode_
        && std::any_of(disks_.cbegin(), disks_.cend(),
            [this](const DiskHealthInfo& disk) { return disk.deviceNode == *selectedNode_; });
    if (!kept)
        selectedNode_
            = disks_.isEmpty() ? std::nullopt : std::optional<QString>(disks_.first().deviceNode);
    loading_ = false;
    scanFinished_ = true;
    Q_EMIT changed();
}

void HealthScreenState::select(const QString& deviceNode)
{
    if (selectedNode_ == deviceNode)
        return;
    selectedNode_ = deviceNode;
    Q_EMIT changed();
}
