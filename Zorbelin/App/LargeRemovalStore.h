#pragma once

#include "App/ResultsRemovalStore.h"
#include "Models/CleanupEntry.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class LargeFile;

// Moving chosen large files to the Trash. Sizes are read and files moved on a worker, so a
// slow volume never freezes the window; the log line, the journal entry and the trimmed
// store follow on the main thread also when the screen that asked is gone. While it runs no
// other removal starts. Main thread only.
class LargeRemovalStore : public ResultsRemovalStore
{
    Q_OBJECT
public:
    struct Outcome {
        // Each moved file, before and in the Trash, in the order asked.
        QList<TrashRun::Pair> moved;
        // The space the moved files occupied, each read just before its move (0 where none
        // could be read).
        qint64 bytes = 0;
        qint64 failed = 0;
        // Files no longer there when their turn came (deleted outside the program): not
        // failures, and never handed to the Trash.
        qint64 missing = 0;
        // The journal entry written, when anything was moved.
        std::optional<CleanupEntry> entry;
        // The files taken out of the store: asked for and no longer there.
        QSet<QUuid> gone;
        // Why the moves could not be written down for an undo, when the removal stopped so.
        std::optional<QString> notRecorded;
    };
    using Done = std::function<void(const Outcome&)>;

    LargeRemovalStore(WynikiSkanow& results, Services services, QObject* parent = nullptr);

    // Moves these files to the Trash in this order; `done` runs on the main thread once the
    // store is trimmed and the journal written. Nothing happens with no file, or while a
    // removal runs.
    void remove(const QList<std::shared_ptr<LargeFile>>& files, Done done);
};
