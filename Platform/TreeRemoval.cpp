/*
 * Deletes one entry or a whole folder tree without recursion. A non-folder is unlinked at once;
 * for a folder, removeTreeAt() walks a FolderStack, pushing each subfolder, unlinking other
 * entries, and removing a folder through its parent once its listing is used up. A failure marks
 * its level and passes up to the parents, while siblings are still tried.
 */
#include "Platform/TreeRemoval.h"

#include "Platform/EntryFacts.h"
#include "Platform/FolderStack.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

// Keeps the errno of the first failure only: later ones are mostly its consequences (a
// folder that could not be emptied cannot be removed either).
class FirstError
{
public:
    explicit FirstError(int* out)
        : out_(out)
    {
        if (out_)
            *out_ = 0;
    }
    bool failed()
    {
        // An errno of 0 is stored as EIO, so that zero in the output keeps meaning that nothing
        // has failed yet.
        if (out_ && *out_ == 0)
            *out_ = errno != 0 ? errno : EIO;
        return false;
    }
    bool check(bool succeeded) { return succeeded || failed(); }

private:
    int* out_;
};

} // namespace

bool removeTreeAt(int folder, const char* name, int descriptorBudget, int* firstError)
{
    FirstError error(firstError);
    errno = 0;
    const EntryFacts facts = factsAt(folder, name);
    if (!facts.readable)
        return error.failed();
    if (!facts.isDirectory)
        return error.check(::unlinkat(folder, name, 0) == 0);
    FolderStack stack(descriptorBudget);
    // The caller's folder is level 1 and the tree to remove is level 2, so a depth of 2 below
    // means the tree's own folder is finished.
    if (!stack.pushRoot(folder, 0, false) || !stack.push(name, facts.device, facts.inode, 0))
        return error.failed();
    for (;;) {
        FolderStack::Level& level = stack.top();
        if (level.lost || level.next >= level.listing.size()) {
            const bool emptied = !level.lost && !level.failed;
            const QByteArray emptiedName = level.name;
            if (stack.depth() == 2) {
                stack.pop();
                if (!emptied)
                    return false;
                return error.check(::unlinkat(folder, emptiedName.constData(), AT_REMOVEDIR) == 0);
            }
            if (!stack.pop()) {
                errno = ESTALE;
                error.failed();
                continue;
            }
            if (!emptied
                || !error.check(
                    ::unlinkat(stack.topDescriptor(), emptiedName.constData(), AT_REMOVEDIR) == 0))
                stack.top().failed = true;
            continue;
        }
        // Advancing first means a failed entry is not tried again, and the walk resumes at the
        // next one after a pushed subfolder is done.
        const qsizetype index = level.next++;
        const int at = stack.descriptorOf(level);
        const char* entry = level.listing.cName(index);
        errno = 0;
        const EntryFacts child = factsAt(at, entry);
        bool done = child.readable;
        if (done && child.isDirectory)
            done = stack.push(entry, child.device, child.inode, 0);
        else if (done)
            done = ::unlinkat(at, entry, 0) == 0;
        if (!done) {
            error.failed();
            level.failed = true;
        }
    }
}

} // namespace Platform::FileSystem
