/*
 * Sums the allocated size and the number of the non-folders that a walk visits, so a folder adds
 * nothing of its own to either figure.
 */
#include "Services/FileWalk/TreeMeasure.h"

namespace FileWalk
{

TreeSize measureBelow(int folder, const QByteArray& path, const WalkOptions& options)
{
    TreeSize size;
    walkBelow(folder, path, options, [&size](const WalkEntry& entry) {
        if (!entry.facts.isDirectory) {
            size.bytes += entry.facts.itemSize();
            ++size.items;
        }
        return WalkStep::next;
    });
    return size;
}

TreeSize measure(const QByteArray& path)
{
    const EntryFacts facts = factsOf(path);
    // An unreadable item counts as zero items, a readable file or link as one.
    if (!facts.isDirectory)
        return { facts.itemSize(), facts.readable ? 1 : 0 };
    const Descriptor folder = openFolder(path, RootLink::refuse);
    if (!folder)
        return {};
    return measureBelow(folder.get(), path);
}

} // namespace FileWalk
