#pragma once

#include <QtGlobal>

// What a clean really did: only items that left their place count, and their bytes are
// measured where they went (or, for a permanent deletion, just before it), never taken from
// the estimate. An item listed for the clean that stayed (refused, vanished, a folder on
// its way swapped for a link, a name that would not move) is counted as failed.
struct SafeTrashCleanResult {
    int removed = 0;
    qint64 bytes = 0;
    int failed = 0;

    bool operator==(const SafeTrashCleanResult&) const = default;
};
