#include "Services/Shredder/ShredRemoval.h"

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderStack.h"
#include "Services/Shredder/ShredShares.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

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
    TreeRun(dev_t device, ShredShares& shares)
        : device_(device)
        , shares_(shares)
    {
    }

    // Unlinks a non-folder the walk has described. A link is removed as itself and frees
    // nothing it points to; its own blocks count only where it was chosen, as it was
    // measured.
    bool unlinkEntry(
        int folder, const char* name, const FileWalk::EntryFacts& facts, bool chosen = false)
    {
        if (facts.linkCount > 1) {
            // The other worker may be at another name of the file: look again under the
            // lock, so whichever removes its last name counts it.
            const std::lock_guard lock(shares_.namesLock());
            const FileWalk::EntryFacts now = FileWalk::factsAt(folder, name);
            return now.readable ? unlinkLooked(folder, name, now, chosen) : failed(errno);
        }
        return unlinkLooked(folder, name, facts, chosen);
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
        const bool emptied = empty(stack, 2);
        const QByteArray emptiedName = stack.top().name;
        stack.pop();
        removal.gone = emptied
            && (::unlinkat(parent, emptiedName.constData(), AT_REMOVEDIR) == 0 || failed(errno));
    }

    // Removes what a share holds (its folder stays its giver's).
    void removeShare(ShredShare& share)
    {
        FileWalk::FolderStack stack(16);
        if (!stack.pushRoot(share.folder.get(), 0, false)) {
            failed(errno);
        } else {
            stack.top().listing = std::move(share.entries);
            listed(stack);
            removal.gone = empty(stack, 1);
        }
        share.removal = removal;
    }

    // Pushes a folder of the tree.
    bool enter(FileWalk::FolderStack& stack, const char* name, const FileWalk::EntryFacts& facts)
    {
        if (!stack.push(name, facts.device, facts.inode, 0))
            return false;
        listed(stack);
        return true;
    }

    Removal removal;

private:
    // What was handed over from each level of the stack, and where its last entry that may
    // be a folder lies: a share is given only with one in it, so the other worker soon has a
    // folder of its own to go into, and the two mostly remove files of different folders.
    struct Given {
        std::vector<std::shared_ptr<ShredShare>> shares;
        qsizetype lastFolder = -1;
    };

    bool unlinkLooked(int folder, const char* name, const FileWalk::EntryFacts& facts, bool chosen)
    {
        if (::unlinkat(folder, name, 0) != 0)
            return failed(errno);
        if ((chosen || !facts.isSymlink) && facts.linkCount <= 1)
            removal.bytesFreed += facts.allocatedSize;
        return true;
    }

    // Goes through the stack until its level `floor` has been gone through, the folders above
    // it removed depth first; whether all of that level went. The level stays on the stack.
    bool empty(FileWalk::FolderStack& stack, int floor)
    {
        for (;;) {
            FileWalk::FolderStack::Level& level = stack.top();
            if (level.lost || level.next >= level.listing.size()) {
                collect(stack.depth(), level);
                const bool emptied = !level.lost && !level.failed;
                if (stack.depth() == floor)
                    return emptied;
                const QByteArray emptiedName = level.name;
                const bool reached = stack.pop();
                offerFrom_ = std::min(offerFrom_, stack.depth());
                if (!reached) {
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
            if (shares_.wanted())
                offer(stack);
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

    // Notes where the top level's folders end, for handing part of it over.
    void listed(FileWalk::FolderStack& stack)
    {
        const int depth = stack.depth();
        if (given_.size() < std::size_t(depth))
            given_.resize(std::size_t(depth));
        given_[std::size_t(depth - 1)].lastFolder = lastFolderOf(stack.top().listing);
        offerFrom_ = std::min(offerFrom_, depth);
    }

    static qsizetype lastFolderOf(const FileWalk::FolderListing& listing)
    {
        for (qsizetype i = listing.size() - 1; i >= 0; --i)
            if (listing.type(i) == DT_DIR || listing.type(i) == DT_UNKNOWN)
                return i;
        return -1;
    }

    // Hands the later half of the shallowest level that still holds a folder after its next
    // entry to the other worker: the largest piece of work there is.
    void offer(FileWalk::FolderStack& stack)
    {
        const int top = std::min(stack.depth(), int(given_.size()));
        for (int depth = offerFrom_; depth <= top; ++depth) {
            FileWalk::FolderStack::Level& level = stack.at(depth);
            Given& given = given_[std::size_t(depth - 1)];
            const int fd = stack.descriptorOf(level);
            if (level.lost || given.lastFolder <= level.next || fd < 0) {
                // Levels only lose entries until they are left, so one passed over stays
                // passed over (one whose descriptor was given up is looked at again on return).
                if (depth == offerFrom_)
                    ++offerFrom_;
                continue;
            }
            const qsizetype size = level.listing.size();
            const qsizetype half = level.next + (size - level.next) / 2;
            const qsizetype from = std::clamp(half, level.next + 1, given.lastFolder);
            auto share = std::make_shared<ShredShare>();
            share->folder = Platform::Descriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
            if (!share->folder)
                return;
            share->entries = level.listing.part(from, size);
            level.listing = level.listing.part(level.next, from);
            level.next = 0;
            given.lastFolder = lastFolderOf(level.listing);
            given.shares.push_back(share);
            shares_.give(std::move(share));
            return;
        }
    }

    // Waits for what the level handed over and takes in what it did.
    void collect(int depth, FileWalk::FolderStack::Level& level)
    {
        if (given_.size() < std::size_t(depth))
            return;
        Given& given = given_[std::size_t(depth - 1)];
        for (const std::shared_ptr<ShredShare>& share : given.shares) {
            shares_.await(share);
            removal.bytesFreed += share->removal.bytesFreed;
            if (!share->removal.gone) {
                failed(share->removal.error);
                level.failed = true;
            }
        }
        given.shares.clear();
    }

    dev_t device_;
    ShredShares& shares_;
    std::vector<Given> given_;
    int offerFrom_ = 1;
};

} // namespace

Removal removeMeasured(int parent, const char* name, const ShredIdentity& expected)
{
    const FileWalk::EntryFacts facts = FileWalk::factsAt(parent, name);
    const int lookError = errno;
    ShredShares shares([device = facts.device, &shares](
                           ShredShare& share) { TreeRun(device, shares).removeShare(share); });
    TreeRun run(facts.device, shares);
    if (!facts.readable) {
        run.failed(lookError);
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
