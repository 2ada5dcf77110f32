#include "App/UninstallRemovalStore.h"

#include "Foundation/Clock.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/FileSystem.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/FileOperations.h"
#include "Services/Uninstaller/QuitIfRunning.h"

#include <QPointer>

struct UninstallRemovalStore::Current {
    PlanItem item;
    QList<AppLeftoverPtr> toMove;
    bool bundleWasMoved = false;
    int movedCount = 0;
    qint64 movedBytes = 0;
    AppOutcome outcome;
};

UninstallRemovalStore::UninstallRemovalStore(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.workspace)
        services_.workspace = &Platform::workspace();
    if (!services_.clock)
        services_.clock = &Clock::system();
    if (!services_.logger)
        services_.logger = &AppLogger::shared();
    if (!services_.recycle)
        services_.recycle = [](const QByteArray& path) { return FileOperations::recycle(path); };
}

bool UninstallRemovalStore::remove(QList<PlanItem> plan, QSet<QUuid> alreadyMoved)
{
    if (removing_ || plan.isEmpty())
        return false;
    removing_ = true;
    plan_ = std::move(plan);
    index_ = 0;
    movedBundles_ = std::move(alreadyMoved);
    movedLocations_.clear();
    run_ = {};
    handleNext();
    return true;
}

void UninstallRemovalStore::handleNext()
{
    if (index_ >= plan_.size())
        return finish();
    current_ = std::make_shared<Current>();
    current_->item = plan_[index_];
    const InstalledApp& app = *current_->item.app;
    current_->outcome.app = app.id;
    progress_
        = QStringLiteral("Do Kosza: %1/%2 - %3").arg(index_ + 1).arg(plan_.size()).arg(app.name);
    const QByteArray bundle = AppLeftoverFinder::standardisedBundlePath(app.path);
    for (const Platform::RunningApplication& running : services_.workspace->runningApplications())
        if (!running.bundlePath.isEmpty()
            && AppLeftoverFinder::standardisedBundlePath(running.bundlePath) == bundle)
            progress_ = QStringLiteral("Zamykam %1…").arg(app.name);
    for (const AppLeftoverPtr& leftover : current_->item.leftovers)
        if (!movedLocations_.contains(leftover->path))
            current_->toMove.append(leftover);
    current_->bundleWasMoved = movedBundles_.contains(app.id);
    Q_EMIT changed();

    if (app.isAppleSystem)
        return endApp(false);
    AppLeftoverFinder::quitIfRunning(app, this, [this] { afterQuit(); },
        { *services_.workspace, *services_.clock, *services_.logger });
}

void UninstallRemovalStore::afterQuit()
{
    const InstalledApp& app = *current_->item.app;
    if (!current_->bundleWasMoved) {
        whenMoved(app.path, [this](bool moved) {
            if (!moved)
                return endApp(false);
            current_->movedCount = 1;
            current_->movedBytes = current_->item.app->size;
            moveLeftover(0);
        });
        return;
    }
    // Put back or installed again since: its leftovers are left alone.
    if (Platform::FileSystem::exists(app.path))
        return endApp(false);
    moveLeftover(0);
}

void UninstallRemovalStore::moveLeftover(qsizetype index)
{
    if (index >= current_->toMove.size())
        return endApp(true);
    const AppLeftoverPtr leftover = current_->toMove[index];
    whenMoved(leftover->path, [this, leftover, index](bool moved) {
        if (moved) {
            ++current_->movedCount;
            current_->movedBytes += leftover->size;
        } else {
            current_->outcome.failedLeftovers.insert(leftover->path);
        }
        moveLeftover(index + 1);
    });
}

// The move's answer always comes back as posted work, also when the move ended before the
// continuation was attached.
void UninstallRemovalStore::whenMoved(const QByteArray& path, std::function<void(bool)> then)
{
    QPointer<UninstallRemovalStore> self(this);
    thenOnMainThread(services_.recycle(path), [self, then = std::move(then)](bool moved) {
        if (self)
            then(moved);
    });
}

void UninstallRemovalStore::endApp(bool bundleInTrash)
{
    const std::shared_ptr<Current> current = current_;
    AppOutcome& outcome = current->outcome;
    outcome.bundleMoved = bundleInTrash;
    if (bundleInTrash) {
        run_.movedCount += current->movedCount;
        run_.movedBytes += current->movedBytes;
        movedBundles_.insert(outcome.app);
        for (const AppLeftoverPtr& leftover : current->item.leftovers)
            if (!outcome.failedLeftovers.contains(leftover->path)) {
                outcome.movedLeftovers.insert(leftover->path);
                movedLocations_.insert(leftover->path);
            }
    }
    if (!outcome.fullyMoved())
        run_.notMovedNames.append(current->item.app->name);
    Q_EMIT appHandled(outcome);
    ++index_;
    handleNext();
}

void UninstallRemovalStore::finish()
{
    removing_ = false;
    progress_.clear();
    plan_.clear();
    current_.reset();
    const RunOutcome outcome = run_;
    Q_EMIT finished(outcome);
    Q_EMIT changed();
}
