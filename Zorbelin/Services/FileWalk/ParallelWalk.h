#pragma once

#include "Services/FileWalk/TreeWalk.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QThreadPool;

namespace FileWalk
{

// Where a side-by-side walk met an entry: the thread that visited it (0 for the calling
// thread, then 1 … helpers), the piece of the tree it belongs to and its rank in that piece.
struct WalkPlace {
    int worker = 0;
    std::size_t piece = 0;
    std::uint64_t rank = 0;
};

// The order the sequential walk would have met the places of one side-by-side walk in. Filled
// by the walk; asked once it has ended (or from its visits, for places already met).
class WalkOrder
{
public:
    // Keys compare as the sequential walk's order: a lexicographic comparison, a key
    // before every key it begins.
    std::vector<std::uint64_t> keyOf(const WalkPlace& place) const;

    // Internal to the walk: the piece number of a folder met at `at`, handed to a thread.
    std::size_t addPiece(const WalkPlace& at);

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<const std::vector<std::uint64_t>>> keys_ {
        std::make_shared<const std::vector<std::uint64_t>>()
    };
};

using PlacedVisitor = std::function<WalkStep(const WalkEntry&, const WalkPlace&)>;

// The walk of walkBelow with its folders walked side by side: whenever a thread waits for
// work, or none is queued for the next thread to end its piece, the next folder met that has
// subfolders (or a folder without, once a few were passed over) is queued whole instead of
// being entered, however deep it is, so a tree whose files sit mostly in one folder is shared
// out too. Up to `helpers`
// threads of the pool take part besides the calling thread, which works through pieces too
// and returns once every piece is done, so the walk ends even when the pool runs none of its
// helpers. Visits from different threads overlap (onUnreadable calls do not); inside one
// piece they are in pre-order, and `order` (when given) tells where each place falls in the
// sequential walk's order. A stop from the visitor ends every piece at its next entry.
bool walkBelowSideBySide(int root, const QByteArray& rootPath, const WalkOptions& options,
    const PlacedVisitor& visit, QThreadPool& pool, int helpers, WalkOrder* order = nullptr);

// The same with visits that never overlap, so a visitor needs no lock of its own.
bool walkBelowInParallel(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, QThreadPool& pool, int helpers);

} // namespace FileWalk
