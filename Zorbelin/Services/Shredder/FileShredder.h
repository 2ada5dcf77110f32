#pragma once

#include "Models/ShredItem.h"
#include "Models/ShredProgress.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class AppLogger;

// Permanent removal of what the user chose: no Trash, no journal, no undo. Files are
// unlinked, not overwritten.
namespace FileShredder
{

struct Verdict {
    bool ok = true;
    // One of the refusal texts, present exactly when refused.
    std::optional<QString> reason;
    bool operator==(const Verdict&) const = default;
};

struct Result {
    // Items wholly gone.
    int shredded = 0;
    // What the disk got back, of partly removed items too.
    qint64 bytesFreed = 0;
    // Items that were no longer there to remove (gone since they were chosen), as the file
    // system spells their paths, in run order.
    std::vector<QByteArray> vanished;
    bool operator==(const Result&) const = default;
};

struct RunOptions {
    // The application's log when none.
    AppLogger* logger = nullptr;
    // Called after an item has passed its check, right before it is removed: where a test
    // changes the disk under the run.
    std::function<void(const ShredTarget&)> beforeRemoval;
};

// Whether a location may be shredded, judged on its real path: system locations, protected
// system trees, volume roots and what holds a volume, the home folder and its ancestors, and
// the home's standard folders (also where the path as written names one) are refused with
// their reason. Any thread.
Verdict isSafeToShred(const QByteArray& path);

struct MeasureOptions {
    // Called once the item and its folder have been looked at, before a folder is walked:
    // where a test changes the disk under the measure.
    std::function<void()> afterLook;
};

// Measures what removing the path would give back and makes a selected item of it; none
// when nothing answers there (a link to nothing included). Long for big folders: off the
// main thread. The item is handed to the main thread's care. It does not check safety
// (but tells of a volume mounted below).
ShredItemPtr makeItem(const QByteArray& path, const MeasureOptions& options = {});

// Checks each item again and removes it, in order, provided it is still the item measured;
// every failure is logged and the run goes on. What is reported is what went. `onProgress`
// follows every item, on the calling thread.
Result shred(const std::vector<ShredTarget>& items,
    const std::function<void(const ShredProgress&)>& onProgress, const RunOptions& options = {});

} // namespace FileShredder
