#include "Services/Duplicates/SameSizeComparison.h"

#include "Foundation/CancellationToken.h"
#include "Services/Duplicates/Sha1.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace
{

struct Reader {
    QByteArray path;
    Platform::Descriptor file;
    char* buffer = nullptr;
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
    return a.got == b.got && std::memcmp(a.buffer, b.buffer, std::size_t(a.got)) == 0;
}

class Comparison
{
public:
    Comparison(const std::vector<QByteArray>& paths, const CancellationToken& token, qint64 chunk,
        const ContentReader::ReadChunk& read)
        : token_(token)
        , chunk_(chunk)
        , read_(read)
    {
        readers_.resize(paths.size());
        Alikes all;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Reader& reader = readers_[i];
            reader.path = paths[i];
            reader.file = ContentReader::open(reader.path);
            reader.failed = !reader.file;
            reader.buffer = ContentReader::threadBuffer(i, chunk);
            if (!reader.failed)
                all.members.push_back(i);
        }
        open_.push_back(std::move(all));
    }

    SameSizeComparison run()
    {
        while (!open_.empty()) {
            if (token_.isCancelled())
                return {};
            std::vector<Alikes> next;
            for (Alikes& alikes : open_)
                step(alikes, next);
            open_ = std::move(next);
        }
        if (token_.isCancelled())
            return {};
        for (std::size_t i = 0; i < readers_.size(); ++i)
            if (readers_[i].failed)
                result_.unreadable.push_back(i);
        std::sort(result_.alike.begin(), result_.alike.end(),
            [](const auto& a, const auto& b) { return a.members.front() < b.members.front(); });
        return std::move(result_);
    }

private:
    // Reads the next chunk of each file of a set and splits the set by what was read: parts
    // of two or more go on, each with the digest forked from the set's, a part ended at the
    // files' end is a result, and a file on its own is read to its end.
    void step(Alikes& alikes, std::vector<Alikes>& next)
    {
        std::vector<std::size_t> members;
        for (std::size_t i : alikes.members) {
            Reader& reader = readers_[i];
            reader.got = ContentReader::readFull(
                reader.file.get(), reader.buffer, chunk_, reader.path, read_);
            reader.failed = reader.got < 0;
            if (!reader.failed)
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
            // The last part takes the set's own digest; the others fork it first.
            Alikes part { std::move(parts[p]),
                p + 1 == parts.size() ? std::move(alikes.digest) : alikes.digest.fork() };
            const Reader& first = readers_[part.members.front()];
            if (first.got == 0)
                finish(part);
            else if (part.digest.add(first.buffer, first.got))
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
        while (reader.got > 0 && !token_.isCancelled())
            reader.got = ContentReader::readFull(
                reader.file.get(), reader.buffer, chunk_, reader.path, read_);
        reader.failed = reader.got < 0;
        reader.file.reset();
    }

    const CancellationToken& token_;
    const qint64 chunk_;
    const ContentReader::ReadChunk& read_;
    std::vector<Reader> readers_;
    std::vector<Alikes> open_;
    SameSizeComparison result_;
};

} // namespace

SameSizeComparison SameSizeComparison::of(const std::vector<QByteArray>& paths,
    const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read)
{
    return Comparison(paths, token, chunk, read).run();
}
