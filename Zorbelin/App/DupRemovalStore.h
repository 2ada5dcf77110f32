#pragma once

#include "App/ResultsRemovalStore.h"
#include "Models/CleanupEntry.h"
#include "Models/DuplicateGroup.h"
#include "Services/Core/FileOperations.h"

#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

// Moving chosen duplicate copies to the Trash. The copies are checked, compared and moved on
// a worker over a snapshot of the groups, so the window never freezes while large files are
// compared: a window that seems hung invites a kill, which would leave moved files with no
// journal entry to bring them back. The log line, the journal entry and the trimmed groups
// follow on the main thread also when the screen that asked is gone. While it runs a new
// scan or removal is refused, also from a screen made anew. Main thread only.
class DupRemovalStore : public ResultsRemovalStore
{
    Q_OBJECT
public:
    struct Outcome {
        FileOperations::DuplicateDeletion deletion;
        // The journal entry written, when anything was moved.
        std::optional<CleanupEntry> entry;
        // The groups left in the store.
        QSet<QUuid> keptGroupIDs;
        // Why the moves could not be written down for an undo, when the removal stopped so.
        std::optional<QString> notRecorded;
    };
    using Done = std::function<void(const Outcome&)>;

    DupRemovalStore(WynikiSkanow& results, Services services, QObject* parent = nullptr);

    // Moves these files of the store's groups, each only while the copy that stays is
    // unchanged and byte-identical. `done` runs on the main thread once the store is
    // updated. Nothing happens with no file, or while a removal runs.
    void remove(const QList<DuplicateFilePtr>& files, Done done);
};
