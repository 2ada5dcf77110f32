#pragma once

#include "Services/FileWalk/TreeWalk.h"

#include <QByteArray>

namespace FileWalk
{

struct TreeSize {
    // Allocated bytes of every entry that is not a folder; a link counts as itself, and a
    // file with several names counts at each of them.
    qint64 bytes = 0;
    qint64 items = 0;
    bool operator==(const TreeSize&) const = default;
};

TreeSize measureBelow(int folder, const QByteArray& path, const WalkOptions& options = {});
// One item: a file or a link itself, a folder what lies below it (a link never followed).
TreeSize measure(const QByteArray& path);

} // namespace FileWalk
