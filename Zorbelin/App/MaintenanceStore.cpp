/*
 * Runs maintenance tasks, snapshot listings and the internet check and repair on worker pools, and
 * brings each result back to the main thread. Every job follows one pattern: a flag or list marks
 * it as under way, the engine runs on a worker, and the callback stores the result, clears the
 * mark and signals `changed`. The marks also refuse a second job of the same kind, and a check and
 * a repair exclude each other. Callbacks hold a guarded pointer, so a result that arrives after
 * the store is gone is dropped.
 */
#include "App/MaintenanceStore.h"

#include "Foundation/CancellableWait.h"
#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Platform/ProcessRunner.h"
#include "Platform/Seam.h"
#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/LocalSnapshots.h"
#include "Services/Maintenance/NaprawaInternetu.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

MaintenanceStore::Engines MaintenanceStore::Engines::system()
{
    Engines engines;
    engines.run = [](const QList<MaintenanceTask>& tasks) {
        return MaintenanceService::run(tasks, MaintenanceService::Services::system());
    };
    // The runner, the tool paths and the log are fetched at each call, so a seam replaced later is
    // picked up by the next listing.
    engines.listSnapshots = [] {
        return MaintenanceService::listLocalSnapshots(
            Platform::Seam<Platform::ProcessRunner>::get(),
            Platform::Seam<Platform::ToolPaths>::get(), &AppLogger::shared());
    };
    engines.toolPresent = [](MaintenanceTask task) {
        return MaintenanceService::isRunnable(task, Platform::Seam<Platform::ToolPaths>::get());
    };
    engines.diagnoza = [] { return NaprawaInternetu::diagnoza(SrodowiskoInternetu::systemowe()); };
    engines.napraw = [](const QList<KrokNaprawy>& kroki, const std::optional<QString>& usluga,
                         const std::optional<QString>& urzadzenie, const Czekaj& czekaj) {
        // A fresh environment for this repair, with its wait replaced so that the store can cut
        // the pause short.
        SrodowiskoInternetu srodowisko = SrodowiskoInternetu::systemowe();
        srodowisko.czekaj = czekaj;
        return NaprawaInternetu::napraw(kroki, usluga, urzadzenie, srodowisko);
    };
    engines.otworzStroneLogowania
        = [] { NaprawaInternetu::otworzStroneLogowania(SrodowiskoInternetu::systemowe()); };
    return engines;
}

MaintenanceStore::MaintenanceStore(Engines engines, QObject* parent)
    : QObject(parent)
    , engines_(std::move(engines))
    , pause_(std::make_shared<CancellableWait>())
{
    // The tasks wait on a person at the prompt; the check and the listing block on the
    // shell for up to half a minute. Neither may hold a thread of the global pool.
    if (!engines_.maintenancePool)
        engines_.maintenancePool = &WorkerPool::named(
            QStringLiteral("maintenance"), { .maxThreads = 1, .keepThreads = true });
    // More than one thread, because a snapshot listing can run beside a check or a repair.
    if (!engines_.internetPool)
        engines_.internetPool = &WorkerPool::named(QStringLiteral("internet"), { .maxThreads = 3 });
}

MaintenanceStore::~MaintenanceStore()
{
    // The worker shares ownership of the wait, so a repair still running can use it after the
    // store is gone.
    pause_->cancel();
}

QDateTime MaintenanceStore::now() const
{
    return engines_.now ? engines_.now() : QDateTime::currentDateTime();
}

bool MaintenanceStore::toolPresent(MaintenanceTask task) const
{
    // Without this engine the tool counts as absent.
    return engines_.toolPresent && engines_.toolPresent(task);
}

void MaintenanceStore::screenOpened()
{
    // A listing does not make the store busy. If one is still running here, its snapshots are
    // cleared as well, and the call below only asks for another listing after it.
    if (!busy()) {
        outcomes_.clear();
        diagnoza_.reset();
        wynik_.reset();
        snapshots_.clear();
        snapshotsLoaded_ = false;
        Q_EMIT changed();
    }
    if (!snapshotsLoaded_)
        loadSnapshots();
}

void MaintenanceStore::loadSnapshots()
{
    if (listing_) {
        // The listing under way may have started before the change to be seen.
        listAgain_ = true;
        return;
    }
    listing_ = true;
    Q_EMIT changed();
    QPointer<MaintenanceStore> self(this);
    thenOnMainThread(QtConcurrent::run(engines_.internetPool, engines_.listSnapshots),
        [self](QList<TimeMachineSnapshot> found) {
            if (!self)
                return;
            self->snapshots_ = std::move(found);
            self->snapshotsLoaded_ = true;
            self->listing_ = false;
            Q_EMIT self->changed();
            // The flag is reset as it is read, so the repeat happens once. `listing_` has to be
            // false by now, or loadSnapshots() would only set the flag again and start nothing.
            if (std::exchange(self->listAgain_, false))
                self->loadSnapshots();
        });
}

bool MaintenanceStore::run(const QList<MaintenanceTask>& tasks)
{
    if (tasks.isEmpty() || !running_.isEmpty())
        return false;
    running_ = tasks;
    // Only the rows of these tasks lose their old outcome; other rows keep theirs. After a
    // cancelled run the removed ones do not come back.
    for (const MaintenanceTask task : tasks)
        outcomes_.remove(task);
    Q_EMIT changed();
    QPointer<MaintenanceStore> self(this);
    thenOnMainThread(QtConcurrent::run(engines_.maintenancePool, engines_.run, tasks),
        [self, tasks](MaintenanceService::RunResult result) {
            if (!self)
                return;
            if (!result.cancelled) {
                // Read once before the loop, so that every task of the run gets the same date.
                const QDateTime at = self->now();
                for (auto it = result.outcomes.cbegin(); it != result.outcomes.cend(); ++it)
                    self->outcomes_.insert(it.key(), { it.value(), at });
            }
            // Cleared before the signal, so a slot can already start the next run.
            self->running_.clear();
            Q_EMIT self->changed();
            // Also after a cancelled run. The captured `tasks` is used because `running_` is empty
            // by now.
            if (tasks.contains(MaintenanceTask::snapshots))
                self->loadSnapshots();
        });
    return true;
}

void MaintenanceStore::dismissOutcome(MaintenanceTask task)
{
    if (outcomes_.remove(task) > 0)
        Q_EMIT changed();
}

bool MaintenanceStore::sprawdzInternet()
{
    if (sprawdzam_ || naprawiam_)
        return false;
    sprawdzam_ = true;
    // The last repair's result goes at once, but the old diagnosis stays readable until the new
    // one replaces it.
    wynik_.reset();
    Q_EMIT changed();
    QPointer<MaintenanceStore> self(this);
    thenOnMainThread(QtConcurrent::run(engines_.internetPool, engines_.diagnoza),
        [self](DiagnozaInternetu found) {
            if (!self)
                return;
            self->diagnoza_ = std::move(found);
            self->sprawdzam_ = false;
            Q_EMIT self->changed();
        });
    return true;
}

bool MaintenanceStore::naprawInternet(const QList<KrokNaprawy>& kroki)
{
    // A diagnosis is required because the repair takes its service name and device from it.
    if (!diagnoza_ || kroki.isEmpty() || sprawdzam_ || naprawiam_)
        return false;
    naprawiam_ = true;
    Q_EMIT changed();

    // Carries the repair's result and the check made after it back in one step.
    struct Po {
        WynikNaprawy wynik;
        std::optional<DiagnozaInternetu> nowa;
    };
    // Copied on the main thread, so the worker reads nothing from the store, which may change or
    // be destroyed meanwhile.
    const std::optional<QString> usluga = diagnoza_->nazwaUslugi;
    const std::optional<QString> urzadzenie = diagnoza_->urzadzenie;
    const Engines engines = engines_;
    // Held by the run itself: once the store has cancelled it, a pause that starts later
    // ends at once too.
    const std::shared_ptr<CancellableWait> pause = pause_;
    const Czekaj czekaj = [pause](std::chrono::milliseconds duration) { pause->wait(duration); };
    QPointer<MaintenanceStore> self(this);
    QFuture<Po> naprawiono = QtConcurrent::run(
        engines_.internetPool, HandedOver([engines, kroki, usluga, urzadzenie, czekaj] {
            Po po { engines.napraw(kroki, usluga, urzadzenie, czekaj), std::nullopt };
            // The check after the repair belongs to the same job, so `naprawiam_` stays true until
            // both are done. A cancelled repair skips it and leaves `nowa` empty.
            if (!po.wynik.anulowano)
                po.nowa = engines.diagnoza();
            return po;
        }));
    thenOnMainThread(std::move(naprawiono), [self](Po po) {
        if (!self)
            return;
        // After a cancelled repair the earlier diagnosis and result stay as they were. Otherwise
        // `nowa` is filled, since the worker tested the same flag, so the diagnosis is replaced
        // and not lost.
        if (!po.wynik.anulowano) {
            self->wynik_ = po.wynik;
            self->diagnoza_ = po.nowa;
        }
        self->naprawiam_ = false;
        Q_EMIT self->changed();
    });
    return true;
}

void MaintenanceStore::otworzStroneLogowania() const
{
    // Called directly on the caller's thread, unlike the check and the repair; without the engine
    // nothing happens.
    if (engines_.otworzStroneLogowania)
        engines_.otworzStroneLogowania();
}
