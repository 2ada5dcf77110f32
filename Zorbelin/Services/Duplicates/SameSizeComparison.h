#pragma once

#include "Services/Core/ContentReader.h"

#include <QByteArray>
#include <QString>

#include <vector>

class CancellationToken;

// Reads files of one size side by side, a chunk of each in turn, and splits them wherever
// their contents part. Files still alike at their ends are byte-identical, proved by the
// comparison itself rather than by equal digests (which a crafted SHA-1 collision would
// share), and the SHA-1 of one stands for them all. A file that parts from every other is
// still read to its end, so a read error anywhere in it is seen, but it is neither compared
// nor digested further.
//
// It keeps one open file and one chunk-sized buffer per file, so it is meant for the few
// files of one size that a home usually holds.
struct SameSizeComparison {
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

    // Empty when the token is cancelled before the files are read to their ends.
    static SameSizeComparison of(const std::vector<QByteArray>& paths,
        const CancellationToken& token, qint64 chunk, const ContentReader::ReadChunk& read = {});
};
