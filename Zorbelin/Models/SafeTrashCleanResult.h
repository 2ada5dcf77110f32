#pragma once

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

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

    bool operator==(const SafeTrashCleanResult&) const = default;
};
