#include "Services/FileWalk/ParallelWalk.h"

#include "Platform/HandedOver.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileWalk
{

std::vector<std::uint64_t> WalkOrder::keyOf(const WalkPlace& place) const
{
    std::vector<std::uint64_t> key;
    {
        const std::lock_guard lock(mutex_);
        key = *keys_.at(place.piece);
    }
    key.push_back(place.rank);
    return key;
}

std::size_t WalkOrder::addPiece(const WalkPlace& at)
{
    const std::lock_guard lock(mutex_);
    auto key = std::make_shared<std::vector<std::uint64_t>>(*keys_.at(at.piece));
    key->push_back(at.rank);
    keys_.push_back(std::move(key));
    return keys_.size() - 1;
}

namespace
{

// Most folders of a tree are leaves of a few dozen files: one handed over costs its thread a
// wake-up and the giver an open for little work, and the thread soon wants another. A folder
// the file system says has subfolders is handed over at once, a leaf only after a few were
// passed over, so a tree made of leaves is still shared out.
constexpr int leavesKeptAtMost = 8;

bool worthHandingOver(const EntryFacts& folder, int& leavesKept)
{
    return folder.linkCount != 2 || ++leavesKept > leavesKeptAtMost;
}

// A folder of more entries than this (a mail store, a flattened photo library) would keep
// one thread describing them while the others wait: its listing is cut into slices of the
// second size, each a piece of its own.
constexpr qsizetype sharedListingAbove = 2048;
constexpr qsizetype sliceOfListing = 512;

struct Piece {
    // Empty for the root, which the caller keeps open.
    std::shared_ptr<const Descriptor> folder;
    QByteArray path;
    // The depth of the folder itself: 0 for the root.
    int depth = 0;
    std::size_t number = 0;
    // For a slice: the folder's whole listing, of which the piece walks [from, to).
    std::shared_ptr<const FolderListing> listing;
    qsizetype from = 0;
    qsizetype to = 0;
};

// What the calling thread and its helpers share. Helpers hold it by a shared pointer: one
// that starts after the walk has ended finds no piece left and touches nothing else, since
// the walk's own arguments are gone by then.
struct Walk {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Piece> queue;
    // Pieces being walked; the walk is over once none is and none waits.
    int active = 0;
    std::atomic<int> waiting { 0 };
    std::atomic<int> queued { 0 };
    std::atomic<bool> stopped { false };
    std::mutex telling;

    int root = -1;
    WalkOptions options;
    const PlacedVisitor* visit = nullptr;
    WalkOrder* order = nullptr;
    WalkOrder ownOrder;

    void tell(const QByteArray& path)
    {
        if (!options.onUnreadable)
            return;
        const std::lock_guard lock(telling);
        options.onUnreadable(path);
    }

    // Whether a folder met now should be handed over: one for each waiting thread and one
    // more, so that a thread ending its piece finds the next one queued instead of waiting
    // for another to meet a folder.
    bool wantsAPiece() const
    {
        return waiting.load(std::memory_order_relaxed) + 1 > queued.load(std::memory_order_relaxed);
    }

    // Opens the folder just visited and queues it for a waiting thread; it is checked to be
    // the folder the entry described, as the sequential walk checks before entering. A folder
    // the walk opened to describe it is that folder already, and is handed on as it is.
    void handOver(const WalkEntry& entry, const WalkPlace& at, int depth)
    {
        Descriptor folder;
        if (entry.opened >= 0) {
            folder = Descriptor(::fcntl(entry.opened, F_DUPFD_CLOEXEC, 0));
        } else {
            folder = openChild(entry.folder, entry.name.toByteArray().constData());
            struct stat st;
            if (folder
                && (::fstat(folder.get(), &st) != 0 || !S_ISDIR(st.st_mode)
                    || st.st_dev != entry.facts.device || st.st_ino != entry.facts.inode))
                folder.reset();
        }
        if (!folder) {
            tell(entry.rawPath());
            return;
        }
        Piece piece { std::make_shared<const Descriptor>(std::move(folder)), entry.rawPath(), depth,
            order->addPiece(at), {}, 0, 0 };
        {
            const std::lock_guard lock(mutex);
            queue.push_back(std::move(piece));
            queued.fetch_add(1, std::memory_order_relaxed);
        }
        changed.notify_one();
    }

    // Queues the entries of a folder just listed at `at`, slice by slice: their places come
    // after `at` and before the next place of the piece that listed it, slices in turn.
    // False, with the listing left as it is, when the slices cannot have a descriptor of
    // their own (none left to the process): the folder is then walked where it was listed.
    bool shareOut(
        int folder, QByteArrayView path, int depth, FolderListing& listing, const WalkPlace& at)
    {
        Descriptor own(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
        if (!own)
            return false;
        const auto shared = std::make_shared<const Descriptor>(std::move(own));
        const auto whole = std::make_shared<const FolderListing>(std::move(listing));
        const std::size_t slices = order->addPiece(at);
        std::size_t slice = 0;
        {
            const std::lock_guard lock(mutex);
            for (qsizetype from = 0; from < whole->size(); from += sliceOfListing) {
                queue.push_back({ shared, path.toByteArray(), depth,
                    order->addPiece({ at.worker, slices, slice++ }), whole, from,
                    std::min(whole->size(), from + sliceOfListing) });
                queued.fetch_add(1, std::memory_order_relaxed);
            }
        }
        changed.notify_all();
        return true;
    }

    bool walkPiece(const Piece& piece, int worker)
    {
        WalkOptions own = options;
        own.onUnreadable = [this](const QByteArray& path) { tell(path); };
        WalkPlace place { worker, piece.number, 0 };
        const int fd = piece.folder ? piece.folder->get() : root;
        const ListingTaker take
            = [&](int folder, QByteArrayView path, int depth, FolderListing& listing) {
                  if (listing.size() <= sharedListingAbove
                      || !shareOut(folder, path, piece.depth + depth, listing, place))
                      return false;
                  ++place.rank;
                  return true;
              };
        // Folders without subfolders passed over while a thread waited.
        int leavesKept = 0;
        const WalkVisitor visitor = [&](const WalkEntry& entry) {
            if (stopped.load(std::memory_order_relaxed))
                return WalkStep::stop;
            WalkEntry below = entry;
            below.depth += piece.depth;
            const WalkStep step = (*visit)(below, place);
            if (step == WalkStep::stop) {
                stopped = true;
                return step;
            }
            if (wantsAPiece() && descendsInto(below, step, options)
                && worthHandingOver(below.facts, leavesKept)) {
                leavesKept = 0;
                handOver(below, place, below.depth);
                ++place.rank;
                return WalkStep::skipDescendants;
            }
            ++place.rank;
            return step;
        };
        if (piece.listing)
            return walkListing(
                fd, piece.path, piece.listing->part(piece.from, piece.to), own, visitor, take);
        return walkBelow(fd, piece.path, own, visitor, take);
    }

    // Takes pieces until none is left and none is being walked.
    void work(int worker)
    {
        std::unique_lock lock(mutex);
        for (;;) {
            waiting.fetch_add(1, std::memory_order_relaxed);
            changed.wait(lock, [&] { return !queue.empty() || active == 0; });
            waiting.fetch_sub(1, std::memory_order_relaxed);
            if (queue.empty())
                return;
            Piece piece = std::move(queue.front());
            queue.pop_front();
            queued.fetch_sub(1, std::memory_order_relaxed);
            ++active;
            lock.unlock();
            if (!stopped)
                walkPiece(piece, worker);
            piece = {};
            lock.lock();
            if (--active == 0 && queue.empty())
                changed.notify_all();
        }
    }
};

} // namespace

bool walkBelowSideBySide(int root, const QByteArray& rootPath, const WalkOptions& options,
    const PlacedVisitor& visit, QThreadPool& pool, int helpers, WalkOrder* order)
{
    QByteArray path = rootPath;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    auto walk = std::make_shared<Walk>();
    walk->root = root;
    walk->options = options;
    // Each piece keeps its own chain of folders open: the budget is shared among them.
    walk->options.descriptorBudget = std::max(4, options.descriptorBudget / (helpers + 1));
    walk->visit = &visit;
    walk->order = order ? order : &walk->ownOrder;
    walk->active = 1;

    for (int i = 0; i < helpers; ++i)
        pool.start(HandedOver([walk, worker = i + 1] { walk->work(worker); }));
    const bool read = walk->walkPiece({ {}, path, 0, 0, {}, 0, 0 }, 0);
    {
        const std::lock_guard lock(walk->mutex);
        --walk->active;
    }
    walk->work(0);
    // Helpers still waiting see the end and leave.
    walk->changed.notify_all();
    return read;
}

bool walkBelowInParallel(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, QThreadPool& pool, int helpers)
{
    std::mutex visiting;
    std::atomic<bool> stopped { false };
    return walkBelowSideBySide(
        root, rootPath, options,
        [&](const WalkEntry& entry, const WalkPlace&) {
            const std::lock_guard lock(visiting);
            if (stopped)
                return WalkStep::stop;
            const WalkStep step = visit(entry);
            if (step == WalkStep::stop)
                stopped = true;
            return step;
        },
        pool, helpers);
}

} // namespace FileWalk
