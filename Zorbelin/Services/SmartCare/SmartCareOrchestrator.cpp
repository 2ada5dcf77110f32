/*
 * Runs the check's tile scans on a thread pool and folds their answers into one result on the main
 * thread. scanAll() creates a Run and startTile() sends off each category, the heavy ones through
 * the run's gate; each scan posts back to tileReturned(), which applies the tile and calls
 * finish() after the last one. Stopping works on two levels: the token lets scans end early, while
 * a changed generation makes answers already on their way count for nothing. refresh() rescans a
 * single tile outside a run and is put off while one is active.
 */
#include "Services/SmartCare/SmartCareOrchestrator.h"

#include "Foundation/Clock.h"
#include "Foundation/MainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Services/SmartCare/ConcurrencyGate.h"
#include "Services/SmartCare/SmartCareTiles.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <utility>

namespace
{

// The full run's categories, in the order of its tiles.
const QList<SmartCareCategory> runCategories {
    SmartCareCategory::smieci,
    SmartCareCategory::prywatnosc,
    SmartCareCategory::autostart,
    SmartCareCategory::kondycjaDysku,
    SmartCareCategory::analizaMiejsca,
};

bool isHeavy(SmartCareCategory category)
{
    return category == SmartCareCategory::smieci || category == SmartCareCategory::prywatnosc;
}

// The engine's long call is not given the token: the flag is read before and after it.
template <typename Call, typename Judge>
SmartCareTile scanWith(SmartCareCategory category, const CancellationToken& token, const Call& call,
    const Judge& judge)
{
    // Looked at first because the scan may have waited for a thread or a gate slot while the run
    // was stopped.
    if (token.isCancelled())
        return SmartCareTile::cancelled(category);
    const auto answer = call();
    if (token.isCancelled())
        return SmartCareTile::cancelled(category);
    return judge(answer);
}

SmartCareTile scanTile(
    const SmartCareEngines& engines, SmartCareCategory category, const CancellationToken& token)
{
    switch (category) {
    case SmartCareCategory::smieci:
        return scanWith(category, token, engines.junkEstimate, &SmartCareTiles::junk);
    case SmartCareCategory::prywatnosc:
        return scanWith(category, token, engines.privacyList, &SmartCareTiles::privacy);
    case SmartCareCategory::autostart:
        return scanWith(category, token, engines.startupList, &SmartCareTiles::startup);
    case SmartCareCategory::kondycjaDysku:
        return scanWith(category, token, engines.diskScan, &SmartCareTiles::diskHealth);
    case SmartCareCategory::analizaMiejsca:
        // A short read: the flag is looked at once, before it.
        if (token.isCancelled())
            return SmartCareTile::cancelled(category);
        return SmartCareTiles::space(engines.diskSpace());
    // No engine answers for these and runCategories leaves them out, yet a refresh() made during a
    // run can still bring one here.
    case SmartCareCategory::duplikaty:
    case SmartCareCategory::duzePliki:
        break;
    }
    return SmartCareTile::cancelled(category);
}

} // namespace

// What a run needs even after the orchestrator has let go of it. Scans and their posted answers
// share ownership, so the gate is still there when they release their slots after a cancel(). Pool
// threads read the token; the other fields belong to the main thread.
struct SmartCareOrchestrator::Run {
    QUuid generation;
    std::shared_ptr<CancellationToken> token;
    ConcurrencyGate gate { heavyConcurrency };
    qsizetype pending = 0;
    bool cancelled = false;
};

SmartCareOrchestrator::SmartCareOrchestrator(QObject* parent)
    : SmartCareOrchestrator(Setup {}, Clock::system(), parent)
{
}

SmartCareOrchestrator::SmartCareOrchestrator(Setup setup, Clock& clock, QObject* parent)
    : QObject(parent)
    , setup_(std::move(setup))
    , clock_(clock)
{
}

// Answers that come back later find their QPointer null and touch only their Run.
SmartCareOrchestrator::~SmartCareOrchestrator()
{
    // The walks are not awaited; the flag lets them end at their next look.
    token_->cancel();
}

QThreadPool& SmartCareOrchestrator::tilePool()
{
    // Five tiles a run, and the walks of runs stopped earlier may still hold theirs.
    return WorkerPool::named(QStringLiteral("smartcare-tiles"), { .maxThreads = 32 });
}

void SmartCareOrchestrator::scanAll()
{
    if (run_)
        return;
    // A fresh token, as an earlier cancel() may have raised the old one for good, and a fresh
    // generation, so that a refresh() answer still on its way no longer matches.
    token_ = std::make_shared<CancellationToken>();
    generation_ = QUuid::createUuid();

    const bool sandboxed = setup_.engines.isSandboxed();
    QList<SmartCareCategory> shown;
    for (const SmartCareCategory category : runCategories) {
        // In a sandbox the disk health tile is left out, so four tiles are shown instead of five.
        if (!(sandboxed && category == SmartCareCategory::kondycjaDysku))
            shown.append(category);
    }
    result_.tiles.clear();
    for (const SmartCareCategory category : shown)
        result_.tiles.append(SmartCareTile::initial(category));
    result_.totalReclaimable = 0;
    result_.isScanning = true;

    auto run = std::make_shared<Run>();
    run->generation = generation_;
    run->token = token_;
    // Set before the signals, so a slot that calls scanAll() returns at once. A slot that calls
    // cancel() clears run_, but the local pointer keeps the run valid for the loop below.
    run_ = run;

    // An override stands in for every scan, the sandbox's disk tile included: the run
    // drops what has no tile to replace.
    const QList<SmartCareCategory>& scanned = setup_.scanOverride ? runCategories : shown;
    // Counts the scans, not the tiles: with an override in a sandbox 5 answers come back for 4
    // tiles, and the run ends only after the fifth.
    run->pending = scanned.size();
    Q_EMIT resultChanged();
    Q_EMIT scanStarted();
    for (const SmartCareCategory category : scanned)
        startTile(run, category);
}

void SmartCareOrchestrator::startTile(const std::shared_ptr<Run>& run, SmartCareCategory category)
{
    // Decides both acquire() and release(): an override takes no slot and so must not give one
    // back.
    const bool heavy = !setup_.scanOverride && isHeavy(category);
    QPointer<SmartCareOrchestrator> self(this);
    // A waiter in the gate holds its run weakly: a run nobody else holds any more is over.
    std::weak_ptr<Run> weakRun = run;
    // Holding the run strongly would close a circle of run, gate, waiter and run that keeps itself
    // alive until the waiter is granted. The engines and the override are copied in, so the pool
    // thread never reads members of an orchestrator that may be gone.
    auto launch = [self, weakRun, category, heavy, engines = setup_.engines,
                      scanOverride = setup_.scanOverride] {
        const std::shared_ptr<Run> run = weakRun.lock();
        if (!run)
            return;
        tilePool().start(HandedOver([self, run, category, heavy, engines, scanOverride] {
            const SmartCareTile tile = scanOverride ? scanOverride(category, run->token)
                                                    : scanTile(engines, category, *run->token);
            // Posted to the application object, which does not depend on the orchestrator's life;
            // self is tested on the main thread, where the orchestrator is also used.
            postTo(QCoreApplication::instance(), [self, run, tile, heavy] {
                // The slot belongs to the run, so it is given back even when the run was cancelled
                // or self is gone; otherwise a waiter would never start.
                if (heavy)
                    run->gate.release();
                if (self)
                    self->tileReturned(run, tile);
            });
        }));
    };
    // runCategories holds two heavy categories and heavyConcurrency is 2, so both are granted at
    // once; a third would wait here.
    if (heavy)
        run->gate.acquire(std::move(launch));
    else
        launch();
}

bool SmartCareOrchestrator::isCurrent(const Run& run) const
{
    return !run.cancelled && run.generation == generation_;
}

void SmartCareOrchestrator::tileReturned(const std::shared_ptr<Run>& run, const SmartCareTile& tile)
{
    --run->pending;
    if (!isCurrent(*run))
        return;
    apply(tile);
    Q_EMIT resultChanged();
    if (run->pending == 0)
        finish();
}

void SmartCareOrchestrator::apply(const SmartCareTile& tile)
{
    for (SmartCareTile& shown : result_.tiles) {
        // Replaced in place, so the tiles keep their order whichever answer comes first.
        if (shown.id == tile.id) {
            shown = tile;
            break;
        }
    }
    recomputeTotal();
}

void SmartCareOrchestrator::recomputeTotal()
{
    result_.totalReclaimable = SmartCareResult::reclaimableOf(result_.tiles);
}

void SmartCareOrchestrator::finish()
{
    result_.isScanning = false;
    recomputeTotal();
    // Cleared before the signals and the rescans below: refreshNow() drops its answer while run_
    // is set, and slots must see the run as over.
    run_.reset();
    lastScanDate_ = clock_.now();
    const BatteryReadResult battery = setup_.engines.battery();
    // Without a readable battery the old figure is removed, so that one from an earlier run is not
    // shown beside the new tiles.
    if (battery.kind == BatteryReadResult::Kind::available && battery.info)
        batteryPercent_ = int(battery.info->healthPercent());
    else
        batteryPercent_.reset();
    Q_EMIT resultChanged();
    Q_EMIT scanFinished();
    // The list is emptied as it is taken, so the next run starts with no leftovers.
    for (const SmartCareCategory category : std::exchange(staleDuringRun_, {}))
        refreshNow(category);
}

void SmartCareOrchestrator::refresh(SmartCareCategory category)
{
    // During a run the source may have been read before the change, whether its tile is done
    // or still scanning: it is read again once the run has ended.
    if (run_) {
        if (!staleDuringRun_.contains(category))
            staleDuringRun_.append(category);
        return;
    }
    const std::optional<SmartCareTile> shown = result_.tile(category);
    if (!shown || shown->status == TileStatus::scanning)
        return;
    refreshNow(category);
}

void SmartCareOrchestrator::refreshNow(SmartCareCategory category)
{
    // A stop with no run still raised the flag; the walks it stopped keep their token.
    if (token_->isCancelled())
        token_ = std::make_shared<CancellationToken>();
    QPointer<SmartCareOrchestrator> self(this);
    // A new run or a stop changes the generation: a late answer then replaces nothing.
    tilePool().start(HandedOver([self, category, generation = generation_, token = token_,
                                    engines = setup_.engines, scanOverride = setup_.scanOverride] {
        const SmartCareTile tile
            = scanOverride ? scanOverride(category, token) : scanTile(engines, category, *token);
        postTo(QCoreApplication::instance(), [self, generation, tile] {
            // An active run reads the source itself, so its own tile is the one to show.
            if (!self || self->run_ || generation != self->generation_)
                return;
            self->apply(tile);
            Q_EMIT self->resultChanged();
        });
    }));
}

void SmartCareOrchestrator::cancel()
{
    // Changed even when no run is active, so that a refresh() still on its way is dropped as well.
    // The signals further down are sent only when a run was stopped.
    generation_ = QUuid::createUuid();
    token_->cancel();
    const bool wasRunning = bool(run_);
    if (run_) {
        run_->cancelled = true;
        run_.reset();
    }
    result_.isScanning = false;
    staleDuringRun_.clear();
    if (!wasRunning)
        return;
    Q_EMIT resultChanged();
    Q_EMIT cancelled();
}

VerdictInput SmartCareOrchestrator::verdictInput(bool fda, qint64 diskFree, qint64 diskTotal) const
{
    VerdictInput input;
    input.fullDiskAccess = fda;
    input.freePercent = VerdictRule::freePercent(diskFree, diskTotal);
    // Two questions in one: is there a judgement, and what is it. A disk at warning level has
    // healthWarning true, so diskHealthy becomes false; an undetermined disk, a failed read or a
    // missing tile leaves diskHealthy at its default.
    if (const auto disk = tile(SmartCareCategory::kondycjaDysku);
        disk && disk->status == TileStatus::ready && disk->healthWarning)
        input.diskHealthy = !*disk->healthWarning;
    input.batteryPercent = batteryPercent_;
    if (const auto startup = tile(SmartCareCategory::autostart))
        input.userAgentCount = startup->detailCount.value_or(0);
    if (const auto privacy = tile(SmartCareCategory::prywatnosc))
        input.privacyTraceCount = privacy->detailCount.value_or(0);
    return input;
}

std::optional<Verdict> SmartCareOrchestrator::verdict(
    bool fda, qint64 diskFree, qint64 diskTotal) const
{
    return VerdictRule::homeVerdict(
        fda, hasResults() && !isScanning(), verdictInput(fda, diskFree, diskTotal));
}
