/*
 * Works through a removal plan as a chain of main-thread callbacks, with one application and one
 * move under way at a time. Opening the run hands it a future that stays unfinished until the last
 * application is handled, so the run counts as running for the whole chain. For each application
 * the quit comes first, then the bundle, then the leftovers one by one, and closing the
 * application starts the next. The slow moves and the measuring happen on the run's pool and their
 * answers return to the main thread, where the plan, the totals and the per-application state are
 * touched.
 */
#include "App/UninstallRemovalStore.h"

#include "Foundation/Clock.h"
#include "Foundation/ThenOnMainThread.h"
#include "Platform/FileSystem.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/FileOperations.h"
#include "Services/Uninstaller/QuitIfRunning.h"
#include "Services/Uninstaller/SpaceOnDisk.h"

#include <QFile>
#include <QPointer>

struct UninstallRemovalStore::Current {
    PlanItem item;
    QList<AppLeftoverPtr> toMove;
    bool bundleWasMoved = false;
    int movedCount = 0;
    qint64 movedBytes = 0;
    AppOutcome outcome;
};

namespace
{

// The logger is filled in here, before the constructor's body, because run_ copies it while the
// members are being initialised.
UninstallRemovalStore::Services uninstallServicesWithDefaults(
    UninstallRemovalStore::Services services)
{
    if (!services.logger)
        services.logger = &AppLogger::shared();
    return services;
}

} // namespace

UninstallRemovalStore::UninstallRemovalStore(Services services, QObject* parent)
    : QObject(parent)
    , services_(uninstallServicesWithDefaults(std::move(services)))
    // Neither a journal entry nor a log line of its own: the moves log their failures.
    , run_(QStringLiteral("uninstall"), QStringLiteral("uninstall"),
          { .logger = services_.logger, .pool = services_.pool })
{
    connect(&run_, &TrashRun::changed, this, &UninstallRemovalStore::changed);
    if (!services_.workspace)
        services_.workspace = &Platform::workspace();
    if (!services_.clock)
        services_.clock = &Clock::system();
    if (!services_.move)
        services_.move = &FileOperations::moveToTrashOrAsAdministrator;
}

bool UninstallRemovalStore::remove(QList<PlanItem> plan, QSet<QUuid> alreadyMoved)
{
    if (removing() || plan.isEmpty())
        return false;
    // The promise stands for the whole chain: finish() fulfils it, and only then do the callbacks
    // given to start() run.
    auto ending = std::make_shared<QPromise<RunOutcome>>();
    ending->start();
    QPointer<UninstallRemovalStore> self(this);
    TrashRun::Recorder recorder;
    // start() calls the work before it returns, so capturing the local recorder by reference is
    // sound.
    run_.start<RunOutcome>(
        [ending, &recorder](TrashRun::Recorder given) {
            recorder = std::move(given);
            return ending->future();
        },
        [](const RunOutcome& outcome, const QList<TrashRun::Pair>&) {
            return TrashRun::Tally { outcome.movedBytes, outcome.movedCount, {} };
        },
        [self](const RunOutcome&, const TrashRun::Moves&) {
            // Cleared before the run is marked ended, so the changed() that follows already shows
            // empty progress; finished() comes after it, when removing() is false again.
            if (self) {
                self->progress_.clear();
                self->plan_.clear();
                self->current_.reset();
            }
        },
        [self](const RunOutcome& outcome, const TrashRun::Moves&) {
            if (self)
                Q_EMIT self->finished(outcome);
        });
    ending_ = std::move(ending);
    recorder_ = std::move(recorder);
    plan_ = std::move(plan);
    index_ = 0;
    movedBundles_ = std::move(alreadyMoved);
    movedLocations_.clear();
    outcome_ = {};
    handleNext();
    return true;
}

// When the run is stopped, applications not yet begun get no appHandled() and do not appear in
// notMovedNames.
void UninstallRemovalStore::handleNext()
{
    // A process told to end stops after the item it was moving.
    if (index_ >= plan_.size() || recorder_.stopped())
        return finish();
    current_ = std::make_shared<Current>();
    current_->item = plan_[index_];
    const InstalledApp& app = *current_->item.app;
    current_->outcome.app = app.id;
    progress_
        = QStringLiteral("Do Kosza: %1/%2 - %3").arg(index_ + 1).arg(plan_.size()).arg(app.name);
    // Both paths are standardised so that two spellings of one bundle compare equal. The match
    // only picks the progress text; the quitting is done below.
    const QByteArray bundle = AppLeftoverFinder::standardisedBundlePath(app.path);
    for (const Platform::RunningApplication& running : services_.workspace->runningApplications())
        if (!running.bundlePath.isEmpty()
            && AppLeftoverFinder::standardisedBundlePath(running.bundlePath) == bundle)
            progress_ = QStringLiteral("Zamykam %1…").arg(app.name);
    // Two applications may list the same leftover. If the first moved it, the second does not try
    // again, yet endApp() still reports it as moved for both.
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
        // The bundle goes first: if it stays, no leftover is touched, and none is reported as
        // moved or failed.
        whenMoved(app.path, [this](bool moved, qint64 arrived) {
            if (!moved)
                return endApp(false);
            current_->movedCount = 1;
            current_->movedBytes = arrived;
            moveLeftover(0);
        });
        return;
    }
    // Put back or installed again since: its leftovers are left alone.
    if (Platform::FileSystem::exists(app.path))
        return endApp(false);
    moveLeftover(0);
}

// Moves toMove[index] and calls itself with the next index once the answer is in. A leftover that
// stays is noted and the chain goes on, so the application still ends with its bundle counted as
// moved.
void UninstallRemovalStore::moveLeftover(qsizetype index)
{
    if (index >= current_->toMove.size())
        return endApp(true);
    if (recorder_.stopped()) {
        // endApp() takes every leftover not marked failed as moved, so the untried ones must be
        // marked: with three to move and a stop at index 1, the items at 1 and 2 are added.
        for (qsizetype left = index; left < current_->toMove.size(); ++left)
            current_->outcome.failedLeftovers.insert(current_->toMove[left]->path);
        return endApp(true);
    }
    const AppLeftoverPtr leftover = current_->toMove[index];
    whenMoved(leftover->path, [this, leftover, index](bool moved, qint64 arrived) {
        if (moved) {
            ++current_->movedCount;
            current_->movedBytes += arrived;
        } else {
            current_->outcome.failedLeftovers.insert(leftover->path);
        }
        moveLeftover(index + 1);
    });
}

// The move's answer always comes back as posted work, also when the move ended before the
// continuation was attached, with what it moved measured where it arrived: what went, not
// what the listing saw (a folder swapped for a link since moves only the link). A run that
// stopped meanwhile (the process winding down while the application was quitting) leaves
// the item where it is.
void UninstallRemovalStore::whenMoved(
    const QByteArray& path, std::function<void(bool, qint64)> then)
{
    QPointer<UninstallRemovalStore> self(this);
    // Written by the worker before the move's future finishes and read on the main thread
    // afterwards; it stays 0 when the item did not move.
    auto arrived = std::make_shared<qint64>(0);
    // The worker gets its own copy of the recorder, since the member belongs to the main thread
    // and finish() resets it.
    TrashRun::TrashMove measured
        = [move = services_.move, arrived, recorder = recorder_](const QByteArray& item) {
              Platform::TrashResult result = move(item);
              const std::optional<QByteArray> there = result.nativeLocation ? result.nativeLocation
                  : result.location ? std::optional(QFile::encodeName(*result.location))
                                    : std::nullopt;
              SpaceOnDisk::Options options;
              options.shouldStop = [recorder] { return recorder.stopped(); };
              if (there)
                  *arrived = SpaceOnDisk::ofItem(*there, options);
              return result;
          };
    thenOnMainThread(recorder_.moveOffMainThread(path, std::move(measured)),
        [self, then = std::move(then), arrived](bool moved) {
            // The continuations capture a bare this, so they may run only while the store still
            // exists.
            if (self)
                then(moved, *arrived);
        });
}

void UninstallRemovalStore::endApp(bool bundleInTrash)
{
    // Keeps the state alive for the outcome reference, whatever happens to current_ meanwhile.
    const std::shared_ptr<Current> current = current_;
    AppOutcome& outcome = current->outcome;
    outcome.bundleMoved = bundleInTrash;
    if (bundleInTrash) {
        outcome_.movedCount += current->movedCount;
        outcome_.movedBytes += current->movedBytes;
        movedBundles_.insert(outcome.app);
        for (const AppLeftoverPtr& leftover : current->item.leftovers)
            if (!outcome.failedLeftovers.contains(leftover->path)) {
                outcome.movedLeftovers.insert(leftover->path);
                movedLocations_.insert(leftover->path);
            }
    }
    // With the bundle and two of three leftovers moved, the run counts three items and still names
    // the application here.
    if (!outcome.fullyMoved())
        outcome_.notMovedNames.append(current->item.app->name);
    Q_EMIT appHandled(outcome);
    ++index_;
    handleNext();
}

void UninstallRemovalStore::finish()
{
    // The run's end comes back posted, with its result, as every removal's does.
    const std::shared_ptr<QPromise<RunOutcome>> ending = std::move(ending_);
    recorder_ = {};
    ending->addResult(outcome_);
    ending->finish();
}
