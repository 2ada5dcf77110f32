/*
 * Adds up allocated sizes below an open folder, or for a single item given by path. ofItem answers
 * for anything that is no folder by itself and passes a folder on to below, which walks it and
 * skips protected places.
 */
#include "Services/Uninstaller/SpaceOnDisk.h"

#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/TreeWalk.h"

namespace SpaceOnDisk
{

qint64 below(int folder, const QByteArray& path, const Options& options)
{
    const TCCPromptGuard::ProtectedBelow guarded(path);
    FileWalk::WalkOptions walk;
    walk.leaveOut = [&guarded](QByteArrayView entry) { return guarded.contains(entry); };
    walk.readFacts = options.readFacts;
    qint64 bytes = 0;
    qint64 entries = 0;
    FileWalk::walkBelow(folder, path, walk, [&](const FileWalk::WalkEntry& entry) {
        ++entries;
        // Entries are counted from 1, so the default first asks at entry 512. A checkEvery of 0 or
        // less turns the question off and keeps the remainder from dividing by zero.
        if (options.shouldStop && options.checkEvery > 0 && entries % options.checkEvery == 0
            && options.shouldStop())
            return FileWalk::WalkStep::stop;
        if (!entry.facts.isDirectory && !entry.facts.isSymlink)
            bytes += entry.facts.itemSize();
        return FileWalk::WalkStep::next;
    });
    return bytes;
}

qint64 ofItem(const QByteArray& path, const Options& options)
{
    const FileWalk::EntryFacts facts = FileWalk::factsOf(path);
    if (!facts.isDirectory)
        return facts.itemSize();
    const FileWalk::Descriptor folder = FileWalk::openFolder(path, FileWalk::RootLink::refuse);
    return folder ? below(folder.get(), path, options) : 0;
}

} // namespace SpaceOnDisk
