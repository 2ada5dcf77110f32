#pragma once

#include "Services/Core/ContentReader.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CancellationToken;
class QThreadPool;

// Reads files of one size side by side, a chunk of each in turn, and splits them wherever
// their contents part. Files still alike at their ends are byte-identical, proved by the
// comparison itself rather than by equal digests (which a crafted SHA-1 collision would
// share), and the SHA-1 of one stands for them all, taken along in the same read: each set
// keeps one digest of what its files share, forked where the set splits, so every file is
// read once and no byte of a file that has parted from the others is digested. A file that
// parts from every other is still read to its end, so a read error anywhere in it is seen,
// but it is neither compared nor digested further.
//
// It keeps one open file and one chunk-sized buffer per file still alike with another. Of
// more than `openAtMost` files, each is first opened on its own for its first `probe` bytes,
// which split them; the files of each part then go on side by side from there. A part still
// too large (so many files alike in their first bytes) has each file digested on its own and
// its files grouped by equal digest.
//
// A large pair, the usual shape of one very large file and its copy, is cut into ranges read
// on several threads at once, each range compared on its own; files alike in every range are
// alike. Then nothing is digested while comparing: the digest is taken from one of the files
// once they are known to be alike, so a pair that parts, however late, is never digested.
struct SameSizeComparison {
    static constexpr std::size_t openAtMost = 128;
    static constexpr qint64 probe = 4096;

    struct Alike {
        // Indices into the paths given, in their order.
        std::vector<std::size_t> members;
        QString digest;
    };
    // Each set of two or more byte-identical files, in the order of their first members.
    std::vector<Alike> alike;
    // The files that could not be opened or read, in the order given; none when the token was
    // cancelled, as then nothing is known of the files not read to their ends.
    std::vector<std::size_t> unreadable;

    // How the reading of a pair may be shared out: files of at least two `rangeAtLeast` are
    // cut into up to helpers + 1 ranges, the calling thread reading ranges too, so the
    // comparison ends even when the pool runs none of its helpers.
    struct Spread {
        QThreadPool* pool = nullptr;
        int helpers = 0;
        // The files' size as the walk found it; a file that has changed since is still read
        // to its end, by the last range.
        qint64 size = 0;
        qint64 rangeAtLeast = 64 * 1'048'576;
    };

    // Empty when the token is cancelled before the files are read to their ends.
    static SameSizeComparison of(const std::vector<QByteArray>& paths,
        const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read = {});
    static SameSizeComparison of(const std::vector<QByteArray>& paths,
        const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read,
        const Spread& spread);
};
