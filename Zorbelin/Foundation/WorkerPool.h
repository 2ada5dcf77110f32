#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QThread>
#include <QThreadPool>

// Threads of its own for work that must not wait behind the global pool's walks, nor hold
// one of its few threads while it waits: a password prompt, a listing consumer, hashing,
// a page export. The global pool has as many threads as cores, two on a small machine.
//
// A pool is made on the first request for its name and lives as long as the process, so a
// task still running at exit never finds its pool destroyed under it.
class WorkerPool
{
public:
    struct Options {
        int maxThreads = 2;
        // Threads wait for work without expiring: for pools whose tasks wait on a person.
        bool keepThreads = false;
        // Background work that should give way to the interface.
        QThread::Priority priority = QThread::InheritPriority;
    };

    // The pool called `name`. The options of the first request make it; later requests
    // for the same name get the same pool whatever options they pass.
    static QThreadPool& named(const QString& name, const Options& options);

    // At the way out: waits until every pool made so far has no work queued or running, or
    // the deadline passes; true when all ended.
    static bool waitForAll(QDeadlineTimer deadline);
    // Whether no pool made so far runs anything at this moment.
    static bool allIdle();
};
