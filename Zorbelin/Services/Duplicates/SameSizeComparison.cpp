#include "Services/Duplicates/SameSizeComparison.h"

#include "Foundation/CancellationToken.h"
#include "Platform/HandedOver.h"
#include "Platform/ReadThrough.h"
#include "Services/Duplicates/FileDigest.h"
#include "Services/Duplicates/Sha1.h"

#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include <unistd.h>

namespace
{

// What a file read on to its end, past what is compared, is read in between two looks at
// the token.
constexpr qint64 kReadOnAtOnce = 16 * 1'048'576;

// Reads on to the end of a file no longer compared: without a reader of its own, through the
// kernel without a copy out of it, as only a read error matters now. False on a read error
// or once the token is cancelled.
bool readOnToTheEnd(int fd, const QByteArray& path, const CancellationToken& token, qint64 chunk,
    const ContentReader::ReadChunk& read)
{
    char* const buffer = read ? ContentReader::threadBuffer(0, chunk) : nullptr;
    for (;;) {
        if (token.isCancelled())
            return false;
        const qint64 got = read ? ContentReader::readFull(fd, buffer, chunk, path, read)
                                : Platform::FileSystem::readThrough(fd, kReadOnAtOnce);
        if (got <= 0)
            return got == 0;
    }
}

struct Reader {
    QByteArray path;
    Platform::Descriptor file;
    std::unique_ptr<char[]> buffer;
    qint64 got = 0;
    bool failed = false;
};

// Files alike so far, and the digest of what they share.
struct Alikes {
    std::vector<std::size_t> members;
    Sha1 digest;
};

bool sameChunk(const Reader& a, const Reader& b)
{
    return a.got == b.got && std::memcmp(a.buffer.get(), b.buffer.get(), std::size_t(a.got)) == 0;
}

// Files read side by side from `start` to their ends, all of them sharing `before`, the bytes
// ahead of `start`, with which the digest begins.
class SideBySide
{
public:
    struct Result {
        // Sets of two or more alike files, indices into the paths given, with their digests.
        std::vector<SameSizeComparison::Alike> alike;
        std::vector<bool> failed;
        bool cancelled = false;
    };

    SideBySide(const std::vector<QByteArray>& paths, const CancellationToken& token, qint64 chunk,
        const ContentReader::ReadChunk& read, qint64 start, QByteArrayView before)
        : token_(token)
        , chunk_(chunk)
        , read_(read)
    {
        readers_.resize(paths.size());
        Alikes all;
        if (!before.isEmpty())
            all.digest.add(before.data(), before.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Reader& reader = readers_[i];
            reader.path = paths[i];
            reader.file = ContentReader::open(reader.path);
            reader.failed = !reader.file
                || (start > 0 && ::lseek(reader.file.get(), start, SEEK_SET) != start);
            if (reader.failed)
                continue;
            reader.buffer.reset(new char[std::size_t(chunk)]);
            all.members.push_back(i);
        }
        open_.push_back(std::move(all));
    }

    Result run()
    {
        while (!open_.empty()) {
            if (token_.isCancelled())
                return { {}, {}, true };
            std::vector<Alikes> next;
            for (Alikes& alikes : open_)
                step(alikes, next);
            open_ = std::move(next);
        }
        if (token_.isCancelled())
            return { {}, {}, true };
        result_.failed.resize(readers_.size());
        for (std::size_t i = 0; i < readers_.size(); ++i)
            result_.failed[i] = readers_[i].failed;
        return std::move(result_);
    }

private:
    void readNext(Reader& reader)
    {
        reader.got = ContentReader::readFull(
            reader.file.get(), reader.buffer.get(), chunk_, reader.path, read_);
        reader.failed = reader.got < 0;
    }

    // Reads the next chunk of each file of a set and splits the set by what was read: parts
    // of two or more go on (each with the digest forked from the set's), a part at its end is
    // a result, and a file on its own is read to its end.
    void step(Alikes& alikes, std::vector<Alikes>& next)
    {
        std::vector<std::size_t> members;
        for (std::size_t i : alikes.members) {
            readNext(readers_[i]);
            if (!readers_[i].failed)
                members.push_back(i);
        }
        std::vector<std::vector<std::size_t>> parts;
        for (std::size_t i : members) {
            auto part = std::find_if(parts.begin(), parts.end(),
                [&](const auto& p) { return sameChunk(readers_[p.front()], readers_[i]); });
            if (part == parts.end())
                parts.push_back({ i });
            else
                part->push_back(i);
        }
        // The last part of two or more takes the set's own digest; the others fork it first.
        const auto lastShared = std::find_if(
            parts.rbegin(), parts.rend(), [](const auto& p) { return p.size() >= 2; });
        for (auto p = parts.begin(); p != parts.end(); ++p) {
            if (p->size() < 2) {
                readToEnd(readers_[p->front()]);
                continue;
            }
            const bool last = lastShared != parts.rend() && &*lastShared == &*p;
            Alikes part { std::move(*p), last ? std::move(alikes.digest) : alikes.digest.fork() };
            const Reader& first = readers_[part.members.front()];
            if (first.got == 0)
                finish(part);
            else if (part.digest.add(first.buffer.get(), first.got))
                next.push_back(std::move(part));
            else
                for (std::size_t i : part.members)
                    readers_[i].failed = true;
        }
    }

    void finish(Alikes& alikes)
    {
        if (std::optional<QString> digest = alikes.digest.hex()) {
            result_.alike.push_back({ std::move(alikes.members), std::move(*digest) });
            return;
        }
        for (std::size_t i : alikes.members)
            readers_[i].failed = true;
    }

    void readToEnd(Reader& reader)
    {
        if (reader.got > 0)
            reader.failed = !readOnToTheEnd(reader.file.get(), reader.path, token_, chunk_, read_)
                && !token_.isCancelled();
        reader.file.reset();
        reader.buffer.reset();
    }

    const CancellationToken& token_;
    const qint64 chunk_;
    const ContentReader::ReadChunk& read_;
    std::vector<Reader> readers_;
    std::vector<Alikes> open_;
    Result result_;
};

// One comparison's reading, of all the files given or of some of them at a time; false once
// the token is cancelled.
class Comparing
{
public:
    Comparing(const std::vector<QByteArray>& paths, const CancellationToken& token, qint64 chunk,
        const ContentReader::ReadChunk& read)
        : paths_(paths)
        , token_(token)
        , chunk_(chunk)
        , read_(read)
        , failed_(paths.size())
    {
    }

    bool all()
    {
        std::vector<std::size_t> every(paths_.size());
        for (std::size_t i = 0; i < every.size(); ++i)
            every[i] = i;
        return every.size() <= SameSizeComparison::openAtMost ? sideBySide(every, 0, {})
                                                              : splitByProbe();
    }

    SameSizeComparison result()
    {
        SameSizeComparison comparison;
        comparison.alike = std::move(alike_);
        std::sort(comparison.alike.begin(), comparison.alike.end(),
            [](const auto& a, const auto& b) { return a.members.front() < b.members.front(); });
        for (std::size_t i = 0; i < paths_.size(); ++i)
            if (failed_[i])
                comparison.unreadable.push_back(i);
        return comparison;
    }

private:
    bool sideBySide(const std::vector<std::size_t>& which, qint64 start, QByteArrayView before)
    {
        std::vector<QByteArray> paths;
        for (std::size_t i : which)
            paths.push_back(paths_[i]);
        SideBySide::Result result = SideBySide(paths, token_, chunk_, read_, start, before).run();
        if (result.cancelled)
            return false;
        for (std::size_t i = 0; i < which.size(); ++i)
            failed_[which[i]] = failed_[which[i]] || result.failed[i];
        for (SameSizeComparison::Alike& set : result.alike) {
            for (std::size_t& member : set.members)
                member = which[member];
            alike_.push_back(std::move(set));
        }
        return true;
    }

    // Each file's first bytes, read with one file open at a time, split the files; a file
    // alone in its part is read on to its end, and each part goes on from there.
    bool splitByProbe()
    {
        std::vector<QByteArray> probes(paths_.size());
        std::vector<std::size_t> probed;
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            if (token_.isCancelled())
                return false;
            const Platform::Descriptor file = ContentReader::open(paths_[i]);
            QByteArray& bytes = probes[i];
            bytes.resize(SameSizeComparison::probe);
            const qint64 got = file ? ContentReader::readFull(file.get(), bytes.data(),
                                   SameSizeComparison::probe, paths_[i], read_)
                                    : -1;
            failed_[i] = got < 0;
            if (failed_[i])
                continue;
            bytes.truncate(got);
            probed.push_back(i);
        }
        std::stable_sort(probed.begin(), probed.end(),
            [&](std::size_t a, std::size_t b) { return probes[a] < probes[b]; });
        for (auto first = probed.begin(); first != probed.end();) {
            const QByteArray& bytes = probes[*first];
            const auto end = std::find_if(
                first, probed.end(), [&](std::size_t i) { return probes[i] != bytes; });
            std::vector<std::size_t> part(first, end);
            first = end;
            std::sort(part.begin(), part.end());
            if (!goOn(part, bytes))
                return false;
        }
        return true;
    }

    bool goOn(const std::vector<std::size_t>& part, const QByteArray& before)
    {
        const qint64 start = before.size();
        if (part.size() == 1)
            return readOn(part.front(), start);
        if (start < SameSizeComparison::probe) {
            // Their ends came within the first bytes.
            Sha1 digest;
            digest.add(before.constData(), start);
            if (std::optional<QString> hex = digest.hex())
                alike_.push_back({ part, std::move(*hex) });
            else
                for (std::size_t i : part)
                    failed_[i] = true;
            return true;
        }
        if (part.size() <= SameSizeComparison::openAtMost)
            return sideBySide(part, start, before);
        return byDigest(part);
    }

    bool readOn(std::size_t index, qint64 start)
    {
        const Platform::Descriptor file = ContentReader::open(paths_[index]);
        failed_[index] = !file || ::lseek(file.get(), start, SEEK_SET) != start
            || !readOnToTheEnd(file.get(), paths_[index], token_, chunk_, read_);
        return !token_.isCancelled();
    }

    bool byDigest(const std::vector<std::size_t>& part)
    {
        std::map<QString, std::vector<std::size_t>> files;
        for (std::size_t i : part) {
            const std::optional<QString> digest
                = FileDigest::sha1(paths_[i], token_, chunk_, read_);
            if (token_.isCancelled())
                return false;
            if (digest)
                files[*digest].push_back(i);
            else
                failed_[i] = true;
        }
        for (auto& [digest, members] : files)
            if (members.size() >= 2)
                alike_.push_back({ std::move(members), digest });
        return true;
    }

    const std::vector<QByteArray>& paths_;
    const CancellationToken& token_;
    const qint64 chunk_;
    const ContentReader::ReadChunk& read_;
    std::vector<bool> failed_;
    std::vector<SameSizeComparison::Alike> alike_;
};

// One range [start, start + length) of a pair of files, both read to the range's end even
// once they have parted, so a read error anywhere in it is seen. The last range reads on to
// the files' ends, so a file grown since the walk is still read whole.
struct PairRange {
    bool alike = false;
    std::array<bool, 2> failed {};
    bool cancelled = false;
};

PairRange comparePairRange(const std::array<QByteArray, 2>& paths, const CancellationToken& token,
    qint64 chunk, const ContentReader::ReadChunk& read, qint64 start, qint64 length)
{
    PairRange range;
    std::array<Platform::Descriptor, 2> files;
    std::array<char*, 2> buffers {};
    for (std::size_t i = 0; i < 2; ++i) {
        files[i] = ContentReader::open(paths[i]);
        range.failed[i] = !files[i] || ::lseek(files[i].get(), start, SEEK_SET) != start;
        buffers[i] = ContentReader::threadBuffer(i, chunk);
    }
    range.alike = !range.failed[0] && !range.failed[1];
    std::array<qint64, 2> left { length, length };
    std::array<bool, 2> ended { range.failed[0], range.failed[1] };
    while (!ended[0] || !ended[1]) {
        if (token.isCancelled()) {
            range.cancelled = true;
            return range;
        }
        std::array<qint64, 2> got {};
        for (std::size_t i = 0; i < 2; ++i) {
            if (ended[i])
                continue;
            const qint64 wanted = std::min(chunk, left[i]);
            got[i] = wanted == 0
                ? 0
                : ContentReader::readFull(files[i].get(), buffers[i], wanted, paths[i], read);
            range.failed[i] = got[i] < 0;
            left[i] -= std::max<qint64>(got[i], 0);
            ended[i] = got[i] < wanted || left[i] == 0;
        }
        range.alike = range.alike && !range.failed[0] && !range.failed[1] && got[0] == got[1]
            && std::memcmp(buffers[0], buffers[1], std::size_t(got[0])) == 0;
        // A file that ended before the other cannot be alike with it.
        range.alike = range.alike && ended[0] == ended[1];
    }
    return range;
}

// The ranges of a pair, taken in turn by the calling thread and its helpers. Helpers hold it
// by a shared pointer: one that starts after the comparison has ended finds no range left.
struct PairRanges {
    std::array<QByteArray, 2> paths;
    const CancellationToken* token = nullptr;
    qint64 chunk = 0;
    ContentReader::ReadChunk read;
    qint64 length = 0;
    std::vector<PairRange> results;
    std::atomic<std::size_t> next { 0 };
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t done = 0;

    void work()
    {
        for (;;) {
            const std::size_t index = next.fetch_add(1);
            if (index >= results.size())
                return;
            const bool last = index + 1 == results.size();
            PairRange result = comparePairRange(paths, *token, chunk, read, qint64(index) * length,
                last ? std::numeric_limits<qint64>::max() : length);
            const std::lock_guard lock(mutex);
            results[index] = result;
            if (++done == results.size())
                allDone.notify_all();
        }
    }
};

// A large pair read in ranges on several threads: nothing is digested while comparing, so a
// pair that parts, however late, is never digested; a pair alike in every range gets the
// digest of one of its files, read again once it is known.
std::optional<SameSizeComparison> pairInRanges(const std::vector<QByteArray>& paths,
    const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read,
    const SameSizeComparison::Spread& spread, int count)
{
    auto ranges = std::make_shared<PairRanges>();
    ranges->paths = { paths[0], paths[1] };
    ranges->token = &token;
    ranges->chunk = chunk;
    ranges->read = read;
    // Whole chunks per range, so every range but the last reads full chunks.
    ranges->length = (spread.size / count + chunk - 1) / chunk * chunk;
    ranges->results.resize(std::size_t(count));
    for (int i = 1; i < count; ++i)
        spread.pool->start(HandedOver([ranges] { ranges->work(); }));
    ranges->work();
    std::unique_lock lock(ranges->mutex);
    ranges->allDone.wait(lock, [&] { return ranges->done == ranges->results.size(); });
    std::array<bool, 2> failed {};
    bool alike = true;
    for (const PairRange& range : ranges->results) {
        if (range.cancelled)
            return std::nullopt;
        failed[0] = failed[0] || range.failed[0];
        failed[1] = failed[1] || range.failed[1];
        alike = alike && range.alike;
    }
    SameSizeComparison comparison;
    if (alike && !failed[0] && !failed[1]) {
        std::optional<QString> digest = FileDigest::sha1(paths[0], token, chunk, read);
        if (token.isCancelled())
            return std::nullopt;
        if (digest)
            comparison.alike.push_back({ { 0, 1 }, std::move(*digest) });
        else
            failed[0] = true;
    }
    for (std::size_t i = 0; i < 2; ++i)
        if (failed[i])
            comparison.unreadable.push_back(i);
    return comparison;
}

} // namespace

SameSizeComparison SameSizeComparison::of(const std::vector<QByteArray>& paths,
    const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read)
{
    return of(paths, token, chunk, read, Spread {});
}

SameSizeComparison SameSizeComparison::of(const std::vector<QByteArray>& paths,
    const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read,
    const Spread& spread)
{
    // Only a pair is cut into ranges: of more files, most part early, and each part of a
    // larger bucket would need its ranges' sets matched up again.
    const qint64 size = spread.pool && spread.helpers > 0 && paths.size() == 2 ? spread.size : 0;
    const qint64 rangeAtLeast = std::max(spread.rangeAtLeast, chunk);
    const int count = int(std::min<qint64>(spread.helpers + 1, size / rangeAtLeast));
    if (count >= 2) {
        std::optional<SameSizeComparison> ranged
            = pairInRanges(paths, token, chunk, read, spread, count);
        return ranged ? std::move(*ranged) : SameSizeComparison {};
    }
    Comparing comparing(paths, token, chunk, read);
    if (!comparing.all())
        return {};
    return comparing.result();
}
