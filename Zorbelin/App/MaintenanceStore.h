#pragma once

#include "Models/DiagnozaInternetu.h"
#include "Models/MaintenanceOutcome.h"
#include "Models/MaintenanceTask.h"
#include "Models/TimeMachineSnapshot.h"
#include "Models/WynikNaprawy.h"
#include "Services/Maintenance/MaintenanceService.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancellableWait;
class QThreadPool;

// The maintenance tasks, the local snapshots and the internet check and repair of the
// maintenance screen. A run outlives the screen that started it: a screen made meanwhile
// shows it running, cannot start a second one over it, and receives its outcome. A screen
// made while nothing runs starts from nothing, as a fresh look at the Mac. Main thread only.
class MaintenanceStore : public QObject
{
    Q_OBJECT
public:
    using Czekaj = std::function<void(std::chrono::milliseconds)>;

    // The engines; each blocking one runs on a worker.
    struct Engines {
        std::function<MaintenanceService::RunResult(const QList<MaintenanceTask>&)> run;
        std::function<QList<TimeMachineSnapshot>()> listSnapshots;
        // Whether the task's tool is here; cheap, asked on the main thread.
        std::function<bool(MaintenanceTask)> toolPresent;
        std::function<DiagnozaInternetu()> diagnoza;
        // The repair spends its settling pause with `czekaj`, which the store ends early
        // when it goes.
        std::function<WynikNaprawy(const QList<KrokNaprawy>&, const std::optional<QString>& usluga,
            const std::optional<QString>& urzadzenie, const Czekaj& czekaj)>
            napraw;
        std::function<void()> otworzStroneLogowania;
        // Where the tasks and the internet work run; pools of their own when none.
        QThreadPool* maintenancePool = nullptr;
        QThreadPool* internetPool = nullptr;
        // The moment a run's outcome arrives; the real clock when none.
        std::function<QDateTime()> now;

        // The system's tools, shell and administrator prompt, and the application log.
        static Engines system();
    };

    struct RowOutcome {
        MaintenanceOutcome outcome;
        // When the run's result arrived; one moment for all tasks of a run.
        QDateTime date;
        bool operator==(const RowOutcome&) const = default;
    };

    explicit MaintenanceStore(Engines engines, QObject* parent = nullptr);
    // Ends a repair's settling pause, so quitting does not wait for it.
    ~MaintenanceStore() override;

    const QList<TimeMachineSnapshot>& snapshots() const { return snapshots_; }
    // A listing has ended since the screen was opened.
    bool snapshotsLoaded() const { return snapshotsLoaded_; }
    bool listingSnapshots() const { return listing_; }
    // The tasks of the run under way; empty when none runs.
    const QList<MaintenanceTask>& running() const { return running_; }
    const QMap<MaintenanceTask, RowOutcome>& outcomes() const { return outcomes_; }
    bool toolPresent(MaintenanceTask task) const;

    const std::optional<DiagnozaInternetu>& diagnoza() const { return diagnoza_; }
    bool sprawdzamInternet() const { return sprawdzam_; }
    // Also while the check after a repair runs.
    bool naprawiamInternet() const { return naprawiam_; }
    const std::optional<WynikNaprawy>& wynikNaprawy() const { return wynik_; }

    // Whether any task, check or repair is under way.
    bool busy() const { return !running_.isEmpty() || sprawdzam_ || naprawiam_; }

    // A maintenance screen was built: with nothing under way it starts from nothing and the
    // snapshots are listed again; otherwise it shows what runs.
    void screenOpened();
    void loadSnapshots();
    // False, and nothing starts, with no task or while a run is under way.
    bool run(const QList<MaintenanceTask>& tasks);
    void dismissOutcome(MaintenanceTask task);
    // False while a check or a repair runs.
    bool sprawdzInternet();
    // On the connection of the diagnosis shown. False with no diagnosis, no step, or while a
    // check or a repair runs.
    bool naprawInternet(const QList<KrokNaprawy>& kroki);
    void otworzStroneLogowania() const;

Q_SIGNALS:
    void changed();

private:
    QDateTime now() const;

    Engines engines_;
    std::shared_ptr<CancellableWait> pause_;
    QList<TimeMachineSnapshot> snapshots_;
    bool snapshotsLoaded_ = false;
    bool listing_ = false;
    bool listAgain_ = false;
    QList<MaintenanceTask> running_;
    QMap<MaintenanceTask, RowOutcome> outcomes_;
    std::optional<DiagnozaInternetu> diagnoza_;
    bool sprawdzam_ = false;
    bool naprawiam_ = false;
    std::optional<WynikNaprawy> wynik_;
};
