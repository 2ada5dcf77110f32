/*
 * Deletes a file, a link or a whole folder tree without recursion: a stack of levels is worked
 * through depth first, entries are unlinked relative to their open folder, and a folder is removed
 * once its contents are gone. A failure marks its level and then the levels above it, while the
 * remaining entries are still tried.
 */
#include "Services/FileWalk/TreeRemoval.h"

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderStack.h"

#include <fcntl.h>
#include <unistd.h>

namespace FileWalk
{

bool removeTreeAt(int folder, const char* name, int descriptorBudget)
{
    const EntryFacts facts = factsAt(folder, name);
    if (!facts.readable)
        return false;
    if (!facts.isDirectory)
        return ::unlinkat(folder, name, 0) == 0;
    FolderStack stack(descriptorBudget);
    if (!stack.pushRoot(folder, 0, false) || !stack.push(name, facts.device, facts.inode, 0))
        return false;
    for (;;) {
        FolderStack::Level& level = stack.top();
        if (level.lost || level.next >= level.listing.size()) {
            const bool emptied = !level.lost && !level.failed;
            // Copied first, because pop() drops the level that holds the name.
            const QByteArray emptiedName = level.name;
            // Depth 2 is the named folder itself; level 1 is the caller's folder, there only to
            // hold it, neither listed nor removed.
            if (stack.depth() == 2) {
                stack.pop();
                return emptied && ::unlinkat(folder, emptiedName.constData(), AT_REMOVEDIR) == 0;
            }
            if (!stack.pop())
                continue;
            if (!emptied
                || ::unlinkat(stack.topDescriptor(), emptiedName.constData(), AT_REMOVEDIR) != 0)
                stack.top().failed = true;
            continue;
        }
        const qsizetype index = level.next++;
        const int at = stack.descriptorOf(level);
        const char* entry = level.listing.cName(index);
        const EntryFacts child = factsAt(at, entry);
        if (!child.readable) {
            level.failed = true;
        } else if (child.isDirectory) {
            if (!stack.push(entry, child.device, child.inode, 0))
                level.failed = true;
        } else if (::unlinkat(at, entry, 0) != 0) {
            level.failed = true;
        }
    }
}

} // namespace FileWalk
