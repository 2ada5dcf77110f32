#include "Services/Shredder/ShredRemoval.h"

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderStack.h"

#include <cerrno>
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
    TreeRun(dev_t device, const ShredLedger* ledger)
        : device_(device)
        , ledger_(ledger)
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
                leave(level);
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
            if (figures_.back().measured && level.listing.type(index) != DT_DIR) {
                if (!unlinkMeasured(at, entry))
                    level.failed = true;
                continue;
            }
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

    // Pushes a folder of the tree and sees whether it is as it was measured.
    bool enter(FileWalk::FolderStack& stack, const char* name, const FileWalk::EntryFacts& facts)
    {
        if (!stack.push(name, facts.device, facts.inode, 0))
            return false;
        const FileWalk::FolderListing& listing = stack.top().listing;
        const ShredLedger::Folder* measured
            = ledger_ ? ledger_->find(quint64(facts.inode)) : nullptr;
        qint64 entries = 0;
        for (qsizetype i = 0; measured && i < listing.size(); ++i) {
            // A type the folder does not tell needs a look at the entry itself.
            if (listing.type(i) == DT_UNKNOWN)
                measured = nullptr;
            else if (listing.type(i) != DT_DIR)
                ++entries;
        }
        const bool asMeasured
            = measured && entries == measured->entries && facts.modifiedMs == measured->modifiedMs;
        figures_.push_back({ asMeasured ? measured : nullptr, 0 });
        return true;
    }

    // The root the tree's folder is pushed on, which removes nothing itself.
    void enterRoot() { figures_.push_back({}); }

    Removal removal;

private:
    // A folder's figure: what the measure found in it, while its entries have not changed
    // since and it holds as many that are no folder (else each is looked at), less what of
    // it stayed.
    struct Figure {
        const ShredLedger::Folder* measured = nullptr;
        qint64 kept = 0;
    };

    // Removes an entry of a folder as measured, without a look at it unless it stays.
    bool unlinkMeasured(int folder, const char* name)
    {
        if (::unlinkat(folder, name, 0) == 0)
            return true;
        failed(errno);
        const FileWalk::EntryFacts facts = FileWalk::factsAt(folder, name);
        if (facts.readable && !facts.isSymlink && !facts.isDirectory && facts.linkCount <= 1)
            figures_.back().kept += facts.allocatedSize;
        return false;
    }

    void leave(const FileWalk::FolderStack::Level& level)
    {
        const Figure figure = figures_.back();
        figures_.pop_back();
        if (figure.measured && !level.lost)
            removal.bytesFreed += qMax(qint64(0), figure.measured->bytes - figure.kept);
    }

    dev_t device_;
    const ShredLedger* ledger_;
    std::vector<Figure> figures_;
};

} // namespace

Removal removeMeasured(
    int parent, const char* name, const ShredIdentity& expected, const ShredLedger* ledger)
{
    const FileWalk::EntryFacts facts = FileWalk::factsAt(parent, name);
    TreeRun run(facts.device, ledger);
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
    run.enterRoot();
    if (!stack.pushRoot(parent, 0, false) || !run.enter(stack, name, facts)) {
        run.failed(errno);
        return run.removal;
    }
    run.emptyAndRemove(parent, stack);
    return run.removal;
}

} // namespace FileShredder
