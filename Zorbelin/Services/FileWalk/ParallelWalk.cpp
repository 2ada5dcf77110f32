#include "Services/FileWalk/ParallelWalk.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>

namespace FileWalk
{

namespace
{

struct Piece {
    QByteArray name;
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
};

// What the calling thread and its helpers share. Helpers hold it by a shared pointer: one
// that starts after the walk has ended finds no piece left and touches nothing else, since
// the walk's own arguments are gone by then.
struct Walk {
    std::vector<Piece> pieces;
    std::atomic<std::size_t> next { 0 };
    std::atomic<bool> stopped { false };
    std::mutex visiting;
    std::mutex finishing;
    std::condition_variable allDone;
    std::size_t done = 0;

    int root = -1;
    WalkOptions options;
    const WalkVisitor* visit = nullptr;

    void tell(const QByteArray& path)
    {
        if (!options.onUnreadable)
            return;
        const std::lock_guard lock(visiting);
        options.onUnreadable(path);
    }

    WalkStep visitOnce(const WalkEntry& entry)
    {
        const std::lock_guard lock(visiting);
        if (stopped)
            return WalkStep::stop;
        const WalkStep step = (*visit)(entry);
        if (step == WalkStep::stop)
            stopped = true;
        return step;
    }

    void walkPiece(const Piece& piece)
    {
        const Descriptor folder = openChild(root, piece.name.constData());
        struct stat st;
        if (!folder || ::fstat(folder.get(), &st) != 0 || st.st_dev != piece.device
            || st.st_ino != piece.inode) {
            tell(piece.path);
            return;
        }
        WalkOptions own = options;
        own.onUnreadable = [this](const QByteArray& path) { tell(path); };
        walkBelow(folder.get(), piece.path, own, [this](const WalkEntry& entry) {
            if (stopped)
                return WalkStep::stop;
            WalkEntry below = entry;
            ++below.depth;
            return visitOnce(below);
        });
    }

    void work()
    {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= pieces.size())
                return;
            if (!stopped)
                walkPiece(pieces[index]);
            const std::lock_guard lock(finishing);
            if (++done == pieces.size())
                allDone.notify_all();
        }
    }
};

} // namespace

bool walkBelowInParallel(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, QThreadPool& pool, int helpers)
{
    QByteArray path = rootPath;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    FolderListing listing;
    if (!listing.read(root)) {
        if (options.onUnreadable)
            options.onUnreadable(path);
        return false;
    }
    auto walk = std::make_shared<Walk>();
    walk->root = root;
    walk->options = options;
    // Each piece keeps its own chain of folders open: the budget is shared among them.
    walk->options.descriptorBudget = std::max(4, options.descriptorBudget / (helpers + 1));
    walk->visit = &visit;

    const QByteArray prefix = path.endsWith('/') ? path : path + '/';
    WalkEntry entry;
    entry.folder = root;
    entry.depth = 1;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        QByteArray entryPath = prefix;
        entryPath.append(listing.name(i));
        if (options.leaveOut && options.leaveOut(entryPath))
            continue;
        entry.path = entryPath;
        entry.name = QByteArrayView(entryPath).sliced(prefix.size());
        entry.facts = describe(options, root, listing.cName(i));
        const WalkStep step = visit(entry);
        if (step == WalkStep::stop)
            return true;
        if (!descendsInto(entry, step, options))
            continue;
        walk->pieces.push_back(
            { listing.name(i).toByteArray(), entryPath, entry.facts.device, entry.facts.inode });
    }
    if (walk->pieces.empty())
        return true;

    const int started = std::min(helpers, int(walk->pieces.size()) - 1);
    for (int i = 0; i < started; ++i)
        pool.start([walk] { walk->work(); });
    walk->work();
    std::unique_lock lock(walk->finishing);
    walk->allDone.wait(lock, [&] { return walk->done == walk->pieces.size(); });
    return true;
}

} // namespace FileWalk
