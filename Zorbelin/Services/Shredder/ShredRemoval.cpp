#include "Services/Shredder/ShredRemoval.h"

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderStack.h"

#include <cerrno>

#include <dirent.h>

#include <fcntl.h>
#include <unistd.h>

namespace FileShredder
{

namespace
{

quint32 typeOf(const FileWalk::EntryFacts& facts)
{
    if (facts.isDirectory)
        return S_IFDIR;
    if (facts.isSymlink)
        return S_IFLNK;
    return facts.isRegular ? S_IFREG : 0;
}

bool isExpected(const FileWalk::EntryFacts& facts, const ShredIdentity& expected)
{
    // Only folders, files and links are told apart: the other kinds measure nothing.
    const quint32 type
        = expected.type == S_IFDIR || expected.type == S_IFLNK || expected.type == S_IFREG
        ? expected.type
        : 0;
    return expected.known && facts.readable && quint64(facts.device) == expected.device
        && quint64(facts.inode) == expected.inode && typeOf(facts) == type;
}

class TreeRun
{
public:
    explicit TreeRun(dev_t device)
        : device_(device)
    {
    }

    // Unlinks a non-folder the walk has described. A link is removed as itself and frees
    // nothing it points to; its own blocks count only where it was chosen, as it was
    // measured.
    bool unlinkEntry(
        int folder, const char* name, const FileWalk::EntryFacts& facts, bool chosen = false)
    {
        if (::unlinkat(folder, name, 0) != 0)
            return failed(errno);
        if ((chosen || !facts.isSymlink) && facts.linkCount <= 1)
            removal.bytesFreed += facts.allocatedSize;
        return true;
    }

    bool failed(int error)
    {
        if (removal.error == 0)
            removal.error = error != 0 ? error : EIO;
        return false;
    }

    // Removes the folder the stack's second level holds, depth first.
    void emptyAndRemove(int parent, FileWalk::FolderStack& stack)
    {
        for (;;) {
            FileWalk::FolderStack::Level& level = stack.top();
            if (level.lost || level.next >= level.listing.size()) {
                const bool emptied = !level.lost && !level.failed;
                const QByteArray emptiedName = level.name;
                if (stack.depth() == 2) {
                    stack.pop();
                    removal.gone = emptied
                        && (::unlinkat(parent, emptiedName.constData(), AT_REMOVEDIR) == 0
                            || failed(errno));
                    return;
                }
                if (!stack.pop()) {
                    failed(ESTALE);
                    continue;
                }
                if (!emptied
                    || (::unlinkat(stack.topDescriptor(), emptiedName.constData(), AT_REMOVEDIR)
                            != 0
                        && !failed(errno)))
                    stack.top().failed = true;
                continue;
            }
            const qsizetype index = level.next++;
            const int at = stack.descriptorOf(level);
            const char* entry = level.listing.cName(index);
            // Every entry is looked at before it goes, however the folder looks: a file may
            // have grown in place, and names may come and go within one tick of the folder's
            // clock, so only the look tells what the disk gets back.
            const FileWalk::EntryFacts child = FileWalk::factsAt(at, entry);
            bool done = child.readable || failed(errno);
            // A folder of another file system is a mount point: neither entered nor removed.
            if (done && child.isDirectory)
                done = child.device == device_ ? enter(stack, entry, child) || failed(errno)
                                               : failed(EXDEV);
            else if (done)
                done = unlinkEntry(at, entry, child);
            if (!done)
                level.failed = true;
        }
    }

    // Pushes a folder of the tree.
    bool enter(FileWalk::FolderStack& stack, const char* name, const FileWalk::EntryFacts& facts)
    {
        return stack.push(name, facts.device, facts.inode, 0);
    }

    Removal removal;

private:
    dev_t device_;
};

} // namespace

Removal removeMeasured(int parent, const char* name, const ShredIdentity& expected)
{
    const FileWalk::EntryFacts facts = FileWalk::factsAt(parent, name);
    TreeRun run(facts.device);
    if (!facts.readable) {
        run.failed(errno);
        return run.removal;
    }
    if (!isExpected(facts, expected)) {
        run.failed(ESTALE);
        return run.removal;
    }
    if (!facts.isDirectory) {
        run.removal.gone = run.unlinkEntry(parent, name, facts, true);
        return run.removal;
    }
    FileWalk::FolderStack stack(64);
    if (!stack.pushRoot(parent, 0, false) || !run.enter(stack, name, facts)) {
        run.failed(errno);
        return run.removal;
    }
    run.emptyAndRemove(parent, stack);
    return run.removal;
}

} // namespace FileShredder
