#pragma once

#include "Platform/Trash.h"

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

#include <optional>

// What a clean really did: only items that left their place count, and their bytes are
// measured where they went (or, for a permanent deletion, just before it), never taken from
// the estimate. An item listed for the clean that stayed (refused, vanished, a folder on
// its way swapped for a link, a name that would not move) is counted as failed.
struct SafeTrashCleanResult {
    int removed = 0;
    qint64 bytes = 0;
    int failed = 0;
    // The estimate's files (its counted units) inside what left, so a screen tells the same
    // unit before and after.
    qint64 files = 0;
    // For each item moved to the Trash, by its place there, the files it holds: an undo
    // tells how many files came back.
    QHash<QByteArray, qint64> filesByTrashed {};
    // Why items stayed, when the user can do something about it: the first refusal of a
    // Trash folder, else the first denied access. None when the causes were other ones
    // (an item gone since the listing, a folder swapped on the way).
    std::optional<Platform::TrashResult> knownCause = std::nullopt;
    // The clean was stopped before its next move (by the one it handed its moves to).
    bool stopped = false;

    // Keeps the more telling of two causes: a refused Trash explains every failed move.
    void noteFailure(const Platform::TrashResult& failure)
    {
        using Platform::TrashFailure;
        if (failure.failure == TrashFailure::trashFolderRefused
            && (!knownCause || knownCause->failure != TrashFailure::trashFolderRefused))
            knownCause = failure;
        else if (failure.failure == TrashFailure::accessDenied && !knownCause)
            knownCause = failure;
    }

    bool operator==(const SafeTrashCleanResult&) const = default;
};
