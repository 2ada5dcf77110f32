#pragma once

#include "App/TrashRun.h"
#include "Models/CleanupEntry.h"
#include "Models/SafeTrashCleanResult.h"
#include "Services/Junk/SafeTrashCleaner.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class AppLogger;
class CleanupJournal;

// The junk clean: the chosen targets' items handed by the cleaner to the store's run, which
// writes down each move before it makes it, then the log lines and the journal entry. The run
// belongs to the application, not to the screen that started it: a screen made anew sees it under
// way and cannot start a second one. Main thread only.
class JunkCleanStore : public QObject
{
    Q_OBJECT
public:
    using CleanRun = std::function<QFuture<SafeTrashCleanResult>(QSet<QString> targetPaths,
        SafeTrashCleaner::MoveCallback move, SafeTrashCleaner::CleanProgressCallback onProgress)>;

    struct Services {
        // The cleaner's own clean when empty.
        CleanRun clean;
        SafeTrashCleaner cleaner;
        // The application's journal and log when none.
        CleanupJournal* journal = nullptr;
        AppLogger* logger = nullptr;
    };

    struct Outcome {
        SafeTrashCleanResult result;
        // The journal entry written, when anything was moved.
        std::optional<CleanupEntry> entry;
        // Why the moves could not be written down for an undo, when the clean stopped so.
        std::optional<QString> notRecorded;
    };
    using Done = std::function<void(const Outcome&)>;

    explicit JunkCleanStore(Services services, QObject* parent = nullptr);

    bool cleaning() const { return run_.running(); }
    CleanupJournal& journal() const { return *run_.journal(); }

    // Cleans these targets; onProgress comes on the cleaning thread, `done` on the main
    // thread once the journal is written. False (and nothing done) while a clean runs.
    bool clean(
        QSet<QString> targets, SafeTrashCleaner::CleanProgressCallback onProgress, Done done);

    // The failures' line for the log, with the cause the Trash gave when it is known.
    static QString failedLine(const QString& verb, const SafeTrashCleanResult& result);

Q_SIGNALS:
    void changed();

private:
    Services services_;
    TrashRun run_;
};
