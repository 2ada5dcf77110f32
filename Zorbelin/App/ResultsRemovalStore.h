#pragma once

#include "App/TrashRun.h"

#include <QObject>
#include <QString>

class AppLogger;
class CleanupJournal;
class QThreadPool;
class WynikiSkanow;

// What the removals from the scan results share: one journaled run to the Trash at a time,
// the pool its moves are made on, and the results store they trim. Main thread only.
class ResultsRemovalStore : public QObject
{
    Q_OBJECT
public:
    struct Services {
        AppLogger* logger = nullptr;
        // The application's journal when none.
        CleanupJournal* journal = nullptr;
        // Where the moves are made; a pool of the module's own when none.
        QThreadPool* pool = nullptr;
    };

    bool removing() const { return run_.running(); }
    CleanupJournal& journal() const { return *run_.journal(); }

Q_SIGNALS:
    void changed();

protected:
    // The module's names: of its journal entries, its log lines and its own pool.
    struct Module {
        QString name;
        QString logCategory;
        QString poolName;
        int poolThreads = 1;
    };

    ResultsRemovalStore(
        WynikiSkanow& results, Services services, const Module& module, QObject* parent);

    WynikiSkanow& results_;
    Services services_;
    TrashRun run_;
};
