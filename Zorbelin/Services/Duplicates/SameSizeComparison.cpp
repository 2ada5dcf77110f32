#include "Services/Duplicates/SameSizeComparison.h"

#include "Foundation/CancellationToken.h"
#include "Services/Duplicates/FileDigest.h"
#include "Services/Duplicates/Sha1.h"

#include <QThreadPool>

#include <algorithm>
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

constexpr qint64 kToTheEnd = std::numeric_limits<qint64>::max();

struct Reader {
    QByteArray path;
    Platform::Descriptor file;
    std::unique_ptr<char[]> buffer;
    qint64 got = 0;
    // Where the range ends for this file, less what was read of it so far.
    qint64 left = 0;
    bool failed = false;
};

// Files alike so far, and the digest of what they share when one is kept along.
struct Alikes {
    std::vector<std::size_t> members;
    std::optional<Sha1> digest;
};

bool sameChunk(const Reader& a, const Reader& b)
{
    return a.got == b.got && std::memcmp(a.buffer.get(), b.buffer.get(), std::size_t(a.got)) == 0;
}

// One range [start, start + length) of every file, compared side by side. With a digest kept
// along (a single range from the start) the sets found carry their digest.
class RangeComparison
{
public:
    struct Result {
        // Sets of two or more alike in the range, with their digests when kept along.
        std::vector<SameSizeComparison::Alike> alike;
        std::vector<bool> failed;
        bool cancelled = false;
    };

    RangeComparison(const std::vector<QByteArray>& paths, const CancellationToken& token,
        qint64 chunk, const ContentReader::ReadChunk& read, qint64 start, qint64 length,
        bool digest)
        : token_(token)
        , chunk_(chunk)
        , read_(read)
    {
        readers_.resize(paths.size());
        Alikes all;
        if (digest)
            all.digest.emplace();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Reader& reader = readers_[i];
            reader.path = paths[i];
            reader.file = ContentReader::open(reader.path);
            reader.left = length;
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
    // Fills the reader's buffer with its next chunk of the range; nothing at the range's end.
    void readNext(Reader& reader)
    {
        const qint64 wanted = std::min(chunk_, reader.left);
        reader.got = wanted == 0 ? 0
                                 : ContentReader::readFull(reader.file.get(), reader.buffer.get(),
                                     wanted, reader.path, read_);
        reader.failed = reader.got < 0;
        if (reader.got > 0 && reader.left != kToTheEnd)
            reader.left -= reader.got;
        // A file ending inside the range has nothing more in it.
        if (reader.got >= 0 && reader.got < wanted && reader.left != kToTheEnd)
            reader.left = 0;
    }

    // Reads the next chunk of each file of a set and splits the set by what was read: parts
    // of two or more go on (each with the digest forked from the set's), a part ended at the
    // range's end is a result, and a file on its own is read to its range's end.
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
        for (std::size_t p = 0; p < parts.size(); ++p) {
            if (parts[p].size() < 2) {
                readToEnd(readers_[parts[p].front()]);
                continue;
            }
            Alikes part { std::move(parts[p]), std::nullopt };
            // The last part takes the set's own digest; the others fork it first.
            if (alikes.digest)
                part.digest.emplace(
                    p + 1 == parts.size() ? std::move(*alikes.digest) : alikes.digest->fork());
            const Reader& first = readers_[part.members.front()];
            if (first.got == 0)
                finish(part);
            else if (!part.digest || part.digest->add(first.buffer.get(), first.got))
                next.push_back(std::move(part));
            else
                for (std::size_t i : part.members)
                    readers_[i].failed = true;
        }
    }

    void finish(Alikes& alikes)
    {
        if (!alikes.digest) {
            result_.alike.push_back({ std::move(alikes.members), {} });
            return;
        }
        if (std::optional<QString> digest = alikes.digest->hex()) {
            result_.alike.push_back({ std::move(alikes.members), std::move(*digest) });
            return;
        }
        for (std::size_t i : alikes.members)
            readers_[i].failed = true;
    }

    void readToEnd(Reader& reader)
    {
        while (reader.got > 0 && !token_.isCancelled())
            readNext(reader);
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

// The ranges, taken in turn by the calling thread and its helpers. Helpers hold it by a shared
// pointer: one that starts after the comparison has ended finds no range left.
struct Ranges {
    std::vector<QByteArray> paths;
    const CancellationToken* token = nullptr;
    qint64 chunk = 0;
    ContentReader::ReadChunk read;
    qint64 length = 0;
    std::vector<RangeComparison::Result> results;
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
            RangeComparison::Result result = RangeComparison(paths, *token, chunk, read,
                qint64(index) * length, last ? kToTheEnd : length, false)
                                                 .run();
            const std::lock_guard lock(mutex);
            results[index] = std::move(result);
            if (++done == results.size())
                allDone.notify_all();
        }
    }
};

// Files alike in every range, with the digest of one file of each set, read again once the
// set is known.
SameSizeComparison combined(const std::vector<QByteArray>& paths,
    const std::vector<RangeComparison::Result>& results, const CancellationToken& token,
    qint64 chunk, const ContentReader::ReadChunk& read)
{
    SameSizeComparison comparison;
    std::vector<bool> failed(paths.size());
    // Each file's set in every range; a file in no set of a range stands alone.
    std::vector<std::vector<int>> labels(paths.size());
    for (const RangeComparison::Result& result : results) {
        if (result.cancelled)
            return {};
        std::vector<int> label(paths.size(), -1);
        for (std::size_t set = 0; set < result.alike.size(); ++set)
            for (std::size_t i : result.alike[set].members)
                label[i] = int(set);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            failed[i] = failed[i] || result.failed[i];
            labels[i].push_back(label[i] < 0 ? -1 - int(i) : label[i]);
        }
    }
    std::map<std::vector<int>, std::vector<std::size_t>> byLabels;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!failed[i])
            byLabels[labels[i]].push_back(i);
    for (auto& [key, members] : byLabels) {
        if (members.size() < 2)
            continue;
        std::vector<std::size_t> left = members;
        std::optional<QString> digest;
        while (!left.empty() && !digest) {
            digest = FileDigest::sha1(paths[left.front()], token, chunk, read);
            if (token.isCancelled())
                return {};
            if (!digest) {
                failed[left.front()] = true;
                left.erase(left.begin());
            }
        }
        if (digest && left.size() >= 2)
            comparison.alike.push_back({ std::move(left), std::move(*digest) });
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (failed[i])
            comparison.unreadable.push_back(i);
    std::sort(comparison.alike.begin(), comparison.alike.end(),
        [](const auto& a, const auto& b) { return a.members.front() < b.members.front(); });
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
    const qint64 size = spread.pool && spread.helpers > 0 ? spread.size : 0;
    const qint64 rangeAtLeast = std::max(spread.rangeAtLeast, chunk);
    const int count = int(std::min<qint64>(spread.helpers + 1, size / rangeAtLeast));
    if (count < 2) {
        RangeComparison::Result result
            = RangeComparison(paths, token, chunk, read, 0, kToTheEnd, true).run();
        if (result.cancelled)
            return {};
        SameSizeComparison comparison;
        comparison.alike = std::move(result.alike);
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (result.failed[i])
                comparison.unreadable.push_back(i);
        std::sort(comparison.alike.begin(), comparison.alike.end(),
            [](const auto& a, const auto& b) { return a.members.front() < b.members.front(); });
        return comparison;
    }
    auto ranges = std::make_shared<Ranges>();
    ranges->paths = paths;
    ranges->token = &token;
    ranges->chunk = chunk;
    ranges->read = read;
    // Whole chunks per range, so every range but the last reads full chunks.
    ranges->length = (size / count + chunk - 1) / chunk * chunk;
    ranges->results.resize(std::size_t(count));
    for (int i = 1; i < count; ++i)
        spread.pool->start([ranges] { ranges->work(); });
    ranges->work();
    std::unique_lock lock(ranges->mutex);
    ranges->allDone.wait(lock, [&] { return ranges->done == ranges->results.size(); });
    return combined(paths, ranges->results, token, chunk, read);
}
