#pragma once

#include "Services/FileWalk/TreeWalk.h"

#include <QByteArray>

class QThreadPool;

namespace FileWalk
{

// The walk of walkBelow with the root's folders walked side by side: the root's own entries
// are visited first, then each of its folders is walked whole as one piece, up to `helpers`
// pieces at a time on the pool besides the one the calling thread takes. Visits (and
// onUnreadable) never overlap, so a visitor needs no lock of its own, but pieces interleave:
// only the order inside one folder's subtree is pre-order. The calling thread works through
// pieces too and returns once every piece is done, so the walk ends even when the pool runs
// none of its helpers. A stop from the visitor ends every piece at its next entry.
bool walkBelowInParallel(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, QThreadPool& pool, int helpers);

} // namespace FileWalk
