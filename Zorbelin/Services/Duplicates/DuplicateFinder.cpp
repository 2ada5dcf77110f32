#include "Services/Duplicates/DuplicateFinder.h"

#include "Foundation/CancellationToken.h"
#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Services/Core/FileStamp.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/Duplicates/FileDigest.h"
#include "Services/Duplicates/InstalledExtensions.h"
#include "Services/Duplicates/SameSizeComparison.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/ParallelWalk.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"

#include <QCoreApplication>
#include <QHash>
#include <QSemaphore>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace
{

using FileWalk::RawPath::display;
using Step = DuplicateProgress::Step;

constexpr qint64 kPauseEvery = 200;
constexpr qint64 kReportScannedEvery = 250;
constexpr qint64 kReportAdmittedEvery = 200;
// What files compared side by side read at a time. Each file still alike with another holds a
// buffer of it while its bucket runs. The kernel's copy out of the page cache is what reading
// costs, and it runs about four times faster into a pair of buffers that stays in the core's
// own cache: a pair of 64 KiB does, a pair of 128 KiB or more does not.
constexpr qint64 kCompareChunk = DuplicateFinder::readChunk;

qint64 reclaimable(const DuplicateGroup& group)
{
    return group.size() * (qint64(group.files().size()) - 1);
}

QList<DuplicateGroupPtr> sortedByReclaimable(QList<DuplicateGroupPtr> groups)
{
    std::stable_sort(
        groups.begin(), groups.end(), [](const DuplicateGroupPtr& a, const DuplicateGroupPtr& b) {
            return reclaimable(*a) > reclaimable(*b);
        });
    return groups;
}

// What hashing one file gave: its digest and the size and date read right after it.
struct Hashed {
    std::optional<QString> digest;
    qint64 size = 0;
    std::optional<QDateTime> modificationDate;
    // It could not be read, and not because the run was cancelled meanwhile.
    bool unreadable = false;
    // The set of byte-identical files the comparison put it in.
    int alike = -1;
};

void readStamp(const QByteArray& path, Hashed& hashed)
{
    if (const auto stamp = readFileStamp(path)) {
        hashed.size = stamp->size;
        hashed.modificationDate = stamp->modificationDate;
    }
}

// A bucket's files compared side by side: each file in a set of alike files gets the set's
// digest and its own size and date; a file that could not be read is marked so.
std::vector<Hashed> compareFiles(const std::vector<QByteArray>& paths,
    const CancellationToken& token, const DuplicateFinder::ReadChunk& read,
    const SameSizeComparison::Spread& spread)
{
    std::vector<Hashed> results(paths.size());
    const SameSizeComparison compared
        = SameSizeComparison::of(paths, token, kCompareChunk, read, spread);
    for (std::size_t i : compared.unreadable)
        results[i].unreadable = true;
    for (std::size_t set = 0; set < compared.alike.size(); ++set)
        for (std::size_t i : compared.alike[set].members) {
            results[i].digest = compared.alike[set].digest;
            results[i].alike = int(set);
            readStamp(paths[i], results[i]);
        }
    return results;
}

} // namespace

// The working values one run shares among the walks of its roots. A root's folders may be
// walked side by side: the counts are atomic, and what only files of the smallest size taken
// and unreadable entries touch is kept under one lock that an ordinary entry never takes.
struct DuplicateFinder::Walk {
    // A file of the smallest size taken or larger, with where the walk met it.
    struct Met {
        std::size_t root;
        std::vector<std::uint64_t> order;
        qint64 size;
        std::pair<dev_t, ino_t> identifier;
        QByteArray path;
    };

    // Largest size first, the order in which the buckets are hashed.
    std::map<qint64, QList<QByteArray>, std::greater<>> sizeMap;
    // The other names met of each file admitted, by the name admitted: removing a copy
    // frees its bytes only when every name of it goes.
    std::map<QByteArray, QList<QByteArray>> otherNames;
    std::atomic<qint64> scanned { 0 };
    qint64 candidates = 0;
    std::set<std::pair<dev_t, ino_t>> seenIdentifiers;

    std::mutex mutex;
    std::vector<Met> met;

    // Admits the files met in the order one thread walking alone would have met them, so
    // of a file reached twice the first met is the one kept.
    void admit()
    {
        std::stable_sort(met.begin(), met.end(), [](const Met& a, const Met& b) {
            return a.root != b.root ? a.root < b.root : a.order < b.order;
        });
        std::map<std::pair<dev_t, ino_t>, QByteArray> admitted;
        for (Met& file : met) {
            const auto [first, isNew] = admitted.try_emplace(file.identifier, file.path);
            if (isNew)
                sizeMap[file.size].append(std::move(file.path));
            else if (first->second != file.path) {
                // A name met again through a folder given twice is still one name.
                QList<QByteArray>& names = otherNames[first->second];
                if (!names.contains(file.path))
                    names.append(std::move(file.path));
            }
        }
        met.clear();
    }
};

// The hashing pass: files are taken up in order, each reported as it is, and each bucket,
// once all of its files are taken up, is one task that compares them side by side, run on the
// pool with at most `hashesAtOnce` tasks in flight. A bucket is grouped once its task has
// ended, buckets in the order they were taken up. A place in flight is free as soon as any
// task ends, so one large bucket never keeps the pool's other threads waiting.
struct DuplicateFinder::Hashing {
    struct Bucket {
        qint64 size = 0;
        std::vector<QByteArray> paths;
        std::vector<Hashed> results;
        qsizetype taken = 0;
        qsizetype finished = 0;
        bool closed = false;
    };
    struct Pending {
        std::size_t bucket;
        QFuture<std::vector<Hashed>> future;
    };

    DuplicateFinder& finder;
    const GroupsCallback& onGroups;
    std::vector<Bucket> buckets;
    std::size_t nextToGroup = 0;
    std::deque<Pending> pending;
    QList<DuplicateGroupPtr> groups;
    const std::map<QByteArray, QList<QByteArray>>* otherNames = nullptr;
    // The places in flight not taken; a task gives its place back as it ends.
    QSemaphore freePlaces { 0 };

    void takeUp(std::size_t bucketIndex, qsizetype index)
    {
        buckets[bucketIndex].taken = index + 1;
    }

    void close(std::size_t bucketIndex)
    {
        Bucket& bucket = buckets[bucketIndex];
        bucket.closed = true;
        // A bucket cut short to one file by cancellation has nothing to compare.
        if (bucket.taken >= 2) {
            std::vector<QByteArray> paths(
                bucket.paths.begin(), bucket.paths.begin() + bucket.taken);
            const CancellationToken& token = *finder.token_;
            const ReadChunk& read = finder.options_.read;
            SameSizeComparison::Spread spread;
            spread.pool = finder.options_.hashPool;
            spread.helpers = std::max(0, finder.options_.hashesAtOnce - 1);
            spread.size = bucket.size;
            start(bucketIndex, [paths = std::move(paths), &token, read, spread] {
                return compareFiles(paths, token, read, spread);
            });
        } else {
            bucket.finished = bucket.taken;
        }
        groupReady();
    }

    // Runs the work at once without a pool, else on it once a place is free. The token and
    // the places outlive the task: find() waits for every task it started.
    template <typename Work> void start(std::size_t bucketIndex, Work work)
    {
        if (!finder.options_.hashPool) {
            store(bucketIndex, work());
            return;
        }
        freePlaces.acquire();
        finishEnded();
        QSemaphore& places = freePlaces;
        pending.push_back({ bucketIndex,
            QtConcurrent::run(
                finder.options_.hashPool, HandedOver([work = std::move(work), &places] {
                    std::vector<Hashed> hashed = work();
                    places.release();
                    return hashed;
                })) });
    }

    void store(std::size_t bucketIndex, std::vector<Hashed> hashed)
    {
        Bucket& bucket = buckets[bucketIndex];
        for (std::size_t i = 0; i < hashed.size(); ++i)
            bucket.results[i] = std::move(hashed[i]);
        bucket.finished += qsizetype(hashed.size());
        groupReady();
    }

    void finish(Pending& done) { store(done.bucket, done.future.result()); }

    // Takes in the tasks that have ended, in whatever order they ended.
    void finishEnded()
    {
        for (auto it = pending.begin(); it != pending.end();) {
            if (!it->future.isFinished()) {
                ++it;
                continue;
            }
            finish(*it);
            it = pending.erase(it);
        }
    }

    void finishAll()
    {
        for (Pending& running : pending)
            finish(running);
        pending.clear();
    }

    void groupReady()
    {
        while (nextToGroup < buckets.size()) {
            Bucket& bucket = buckets[nextToGroup];
            if (!bucket.closed || bucket.finished < bucket.taken)
                return;
            ++nextToGroup;
            group(bucket);
        }
    }

    void group(const Bucket& bucket)
    {
        // Set and digest to the files the comparison put in it, in the
        // order they were taken up; groups follow the order of their first files.
        using Key = std::pair<int, QString>;
        QList<Key> order;
        QHash<Key, QList<qsizetype>> byDigest;
        for (qsizetype i = 0; i < bucket.taken; ++i) {
            const Hashed& hashed = bucket.results[std::size_t(i)];
            if (!hashed.digest) {
                if (hashed.unreadable)
                    finder.readIssues_.record(display(bucket.paths[std::size_t(i)]));
                continue;
            }
            const Key key { hashed.alike, *hashed.digest };
            auto entry = byDigest.find(key);
            if (entry == byDigest.end()) {
                order.append(key);
                entry = byDigest.insert(key, {});
            }
            entry->append(i);
        }
        bool added = false;
        for (const Key& key : order) {
            const QList<qsizetype>& members = byDigest[key];
            if (members.size() < 2)
                continue;
            QList<DuplicateFilePtr> files;
            for (qsizetype i = 0; i < members.size(); ++i) {
                const Hashed& hashed = bucket.results[std::size_t(members[i])];
                const QByteArray& path = bucket.paths[std::size_t(members[i])];
                auto file = std::make_shared<DuplicateFile>(
                    path, hashed.size, hashed.modificationDate, i > 0);
                if (otherNames)
                    if (const auto names = otherNames->find(path); names != otherNames->end())
                        file->setOtherNames(names->second);
                files.append(std::move(file));
            }
            auto made = std::make_shared<DuplicateGroup>(key.second, std::move(files));
            handOver(*made);
            groups.append(std::move(made));
            added = true;
        }
        if (added && onGroups)
            onGroups(sortedByReclaimable(groups));
    }

    void handOver(DuplicateGroup& made) const
    {
        QThread* owner = finder.options_.ownerThread;
        if (!owner || owner == QThread::currentThread())
            return;
        for (const DuplicateFilePtr& file : made.files())
            file->moveToThread(owner);
        made.moveToThread(owner);
    }
};

DuplicateFinder::Options DuplicateFinder::Options::standard()
{
    Options options;
    const int threads = std::clamp(QThread::idealThreadCount(), 2, 4);
    options.hashPool = &WorkerPool::named(QStringLiteral("duplicate-hashing"),
        { .maxThreads = threads, .priority = QThread::LowPriority });
    options.hashesAtOnce = threads;
    if (QCoreApplication* application = QCoreApplication::instance())
        options.ownerThread = application->thread();
    return options;
}

DuplicateFinder::DuplicateFinder(std::shared_ptr<CancellationToken> token)
    : DuplicateFinder(std::move(token), Options {})
{
}

DuplicateFinder::DuplicateFinder(std::shared_ptr<CancellationToken> token, Options options)
    : token_(std::move(token))
    , options_(std::move(options))
{
}

ScanReadIssues DuplicateFinder::readIssues() const
{
    const std::lock_guard lock(run_);
    return readIssues_;
}

bool DuplicateFinder::pauseCheck() const
{
    return options_.waitWhilePaused ? options_.waitWhilePaused(*token_) : token_->waitWhilePaused();
}

void DuplicateFinder::collect(
    const QByteArray& root, std::size_t rootIndex, Walk& walk, const ProgressCallback& onProgress)
{
    ScanReadIssues local;
    const FileWalk::Descriptor folder = FileWalk::openFolder(root, FileWalk::RootLink::follow);
    if (!folder) {
        local.record(display(root));
        readIssues_.merge(local);
        return;
    }
    const TCCPromptGuard::ProtectedBelow guarded(root);
    FileWalk::WalkOptions options;
    options.skipPackageContents = true;
    // Every folder is entered but packages, which the walk tells by name, and links are
    // never listed.
    options.openFoldersToDescribe = true;
    options.passOverLinks = true;
    options.onUnreadable = [&](const QByteArray& path) {
        const std::lock_guard lock(walk.mutex);
        local.record(display(path));
    };
    options.leaveOut = [&guarded](QByteArrayView path) { return guarded.contains(path); };
    // Under the walk's lock: reports never overlap.
    const auto report = [&](qint64 scanned, QByteArrayView path) {
        onProgress({ Step::scanning, scanned, 0, display(path.toByteArray()), std::nullopt,
            walk.candidates });
    };
    FileWalk::WalkOrder order;
    const bool sideBySide = options_.hashPool && options_.hashesAtOnce > 1;
    const FileWalk::PlacedVisitor visit = [&](const FileWalk::WalkEntry& entry,
                                              const FileWalk::WalkPlace& place) {
        if (token_->isCancelled())
            return FileWalk::WalkStep::stop;
        if (walk.scanned.load(std::memory_order_relaxed) % kPauseEvery == 0 && pauseCheck())
            return FileWalk::WalkStep::stop;
        const FileWalk::EntryFacts& facts = entry.facts;
        if (!facts.readable) {
            const std::lock_guard lock(walk.mutex);
            local.record(display(entry.path.toByteArray()));
            return FileWalk::WalkStep::next;
        }
        if (facts.isDirectory
            && InstalledExtensions::holdsInstalledExtensions(entry.folder, entry.name))
            return FileWalk::WalkStep::skipDescendants;
        if (facts.isSymlink || facts.isDirectory || FileWalk::RawPath::insideTrash(entry.path))
            return FileWalk::WalkStep::next;
        const qint64 scanned = walk.scanned.fetch_add(1, std::memory_order_relaxed) + 1;
        const bool reported = scanned == 1 || scanned % kReportScannedEvery == 0;
        if (facts.logicalSize < smallestFile) {
            if (reported) {
                const std::lock_guard lock(walk.mutex);
                report(scanned, entry.path);
            }
            return FileWalk::WalkStep::next;
        }
        const std::lock_guard lock(walk.mutex);
        if (reported)
            report(scanned, entry.path);
        walk.met.push_back({ rootIndex,
            sideBySide ? order.keyOf(place) : std::vector<std::uint64_t> { place.rank },
            facts.logicalSize, { facts.device, facts.inode }, entry.rawPath() });
        if (!walk.seenIdentifiers.emplace(facts.device, facts.inode).second)
            return FileWalk::WalkStep::next;
        ++walk.candidates;
        // The count as it stands now: another thread may have reported a higher one.
        if (walk.candidates % kReportAdmittedEvery == 0)
            report(walk.scanned.load(std::memory_order_relaxed), entry.path);
        return FileWalk::WalkStep::next;
    };
    if (sideBySide) {
        FileWalk::walkBelowSideBySide(folder.get(), root, options, visit, *options_.hashPool,
            options_.hashesAtOnce - 1, &order);
    } else {
        FileWalk::WalkPlace place;
        FileWalk::walkBelow(folder.get(), root, options, [&](const FileWalk::WalkEntry& entry) {
            const FileWalk::WalkStep step = visit(entry, place);
            ++place.rank;
            return step;
        });
    }
    readIssues_.merge(local);
}

QList<DuplicateGroupPtr> DuplicateFinder::find(const QList<QByteArray>& roots,
    const ProgressCallback& onProgress, const GroupsCallback& onGroups)
{
    const std::lock_guard lock(run_);
    readIssues_ = {};
    Walk walk;
    for (std::size_t r = 0; r < std::size_t(roots.size()); ++r) {
        if (token_->isCancelled())
            break;
        collect(roots[qsizetype(r)], r, walk, onProgress);
    }
    if (token_->isCancelled())
        return {};
    walk.admit();

    Hashing hashing { *this, onGroups, {}, 0, {}, {} };
    hashing.otherNames = &walk.otherNames;
    hashing.freePlaces.release(std::max(1, options_.hashesAtOnce));
    qint64 total = 0;
    for (auto& [size, paths] : walk.sizeMap) {
        if (paths.size() < 2)
            continue;
        total += paths.size();
        Hashing::Bucket bucket;
        bucket.size = size;
        bucket.paths.assign(paths.begin(), paths.end());
        bucket.results.resize(bucket.paths.size());
        hashing.buckets.push_back(std::move(bucket));
    }
    qint64 hashed = 0;
    for (std::size_t b = 0; b < hashing.buckets.size(); ++b) {
        if (token_->isCancelled() || pauseCheck())
            break;
        const std::vector<QByteArray>& paths = hashing.buckets[b].paths;
        for (qsizetype i = 0; i < qsizetype(paths.size()); ++i) {
            if (token_->isCancelled() || pauseCheck())
                break;
            ++hashed;
            onProgress({ Step::hashing, hashed, qint64(hashing.groups.size()),
                display(paths[std::size_t(i)]), total, walk.candidates });
            hashing.takeUp(b, i);
        }
        hashing.close(b);
    }
    // A bucket cut short by cancellation is grouped from what it got; later ones never ran.
    hashing.finishAll();

    QList<DuplicateGroupPtr> groups = sortedByReclaimable(hashing.groups);
    onProgress({ Step::done, hashed >= 1 ? hashed : walk.scanned.load(), qint64(groups.size()),
        roots.isEmpty() ? QString() : display(roots.first()),
        hashed >= 1 ? std::optional(total) : std::nullopt, walk.candidates });
    return groups;
}
