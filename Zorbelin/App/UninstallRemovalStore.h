#pragma once

#include "App/TrashRun.h"
#include "Models/AppLeftover.h"
#include "Models/InstalledApp.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>

class AppLogger;
class Clock;
class QThreadPool;

namespace Platform
{
class Workspace;
}

// The uninstaller's removal run: for each application of its plan in turn it quits the
// application, moves its bundle to the Trash and then its chosen leftovers, one item at a
// time, each handed to the run's recorder, which moves nothing once the process winds
// down. The run belongs to the application, not to the screen that started it: leaving the
// screen does not stop it, and a screen shown meanwhile sees it under way. It reports each
// application's outcome and the end through signals. It keeps no journal, so a run ended
// midway leaves nothing to fold in: what went to the Trash is there under its own name, as
// after a run that finished. Main thread only.
class UninstallRemovalStore : public QObject
{
    Q_OBJECT
public:
    struct PlanItem {
        InstalledAppPtr app;
        // The selected leftovers, in their cached order.
        QList<AppLeftoverPtr> leftovers;
    };

    // What became of one application.
    struct AppOutcome {
        QUuid app;
        bool bundleMoved = false;
        // Moved here or already moved before, so no longer to move.
        QSet<QByteArray> movedLeftovers;
        QSet<QByteArray> failedLeftovers;
        bool fullyMoved() const { return bundleMoved && failedLeftovers.isEmpty(); }
    };

    struct RunOutcome {
        int movedCount = 0;
        // What went to the Trash in this run, measured where it arrived.
        qint64 movedBytes = 0;
        QStringList notMovedNames;
    };

    struct Services {
        Platform::Workspace* workspace = nullptr;
        Clock* clock = nullptr;
        AppLogger* logger = nullptr;
        // The way of each item to the Trash, called off the main thread; the application's,
        // with the administrator's right for what the user may not move, when empty.
        TrashRun::TrashMove move;
        // Where the moves run; the removal runs' own pool when none.
        QThreadPool* pool = nullptr;
    };

    explicit UninstallRemovalStore(Services services, QObject* parent = nullptr);

    bool removing() const { return run_.running(); }
    QString progress() const { return progress_; }
    // Bundles this store has moved to the Trash, for runs still to come.
    const QSet<QUuid>& movedBundles() const { return movedBundles_; }

    // Starts a run over the plan; false (and nothing done) while one runs or when the plan
    // is empty. `alreadyMoved` are bundles an earlier run of the same screen moved.
    bool remove(QList<PlanItem> plan, QSet<QUuid> alreadyMoved);

Q_SIGNALS:
    void changed();
    void appHandled(const UninstallRemovalStore::AppOutcome& outcome);
    void finished(const UninstallRemovalStore::RunOutcome& outcome);

private:
    struct Current;

    void handleNext();
    void afterQuit();
    void moveLeftover(qsizetype index);
    void whenMoved(const QByteArray& path, std::function<void(bool, qint64)> then);
    void endApp(bool moved);
    void finish();

    Services services_;
    TrashRun run_;
    // The run under way makes every move through it.
    TrashRun::Recorder recorder_;
    // Fulfilled when the last application is handled: the end of the run's work.
    std::shared_ptr<QPromise<RunOutcome>> ending_;
    QString progress_;
    QList<PlanItem> plan_;
    qsizetype index_ = 0;
    QSet<QUuid> movedBundles_;
    QSet<QByteArray> movedLocations_;
    RunOutcome outcome_;
    std::shared_ptr<Current> current_;
};
