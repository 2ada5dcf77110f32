#pragma once

#include "Platform/Descriptor.h"
#include "Platform/FolderListing.h"

#include <QByteArray>

#include <vector>

#include <sys/types.h>

namespace Platform::FileSystem
{

// The chain of folders from a root down to the one being worked on, for walks that go
// depth first. Each level keeps its listing and its identity (device and inode); at most
// `budget` of them keep a descriptor. A folder whose descriptor was given up is opened
// again through ".." of its child, and used only when it is still the same folder; failing
// that, through the names from the nearest open ancestor, again checked. So however deep a
// tree is, every folder is reached or its failure is told, and none is reached by a path
// that a link could redirect.
class FolderStack
{
public:
    struct Level {
        Descriptor fd;
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray name;
        FolderListing listing;
        qsizetype next = 0;
        // Where the level's path ends in the caller's path buffer.
        qsizetype pathLength = 0;
        // It could not be opened again: what is left of it is abandoned.
        bool lost = false;
        // Something in it could not be removed (kept for the removal's answer).
        bool failed = false;
    };

    explicit FolderStack(int budget);

    // The root is borrowed: the caller keeps it open for the stack's life. False when it
    // cannot be read; a root that is only a base for push() is not listed.
    bool pushRoot(int root, qsizetype pathLength, bool list = true);
    // Opens the entry `name` of the top level (never through a link), checks it is the item
    // `expected` described and lists it. False when it cannot be (nothing is pushed; errno
    // tells why, ESTALE for a folder that is no longer the one described).
    bool push(const char* name, dev_t device, ino_t inode, qsizetype pathLength);
    // The same for the entry `name` of the top level that the caller has opened already and
    // described as `device` and `inode` from that very descriptor. False when it cannot be
    // listed.
    bool adopt(Descriptor child, const char* name, dev_t device, ino_t inode, qsizetype pathLength);
    // Leaves the top level. False when the new top could not be opened again as the same
    // folder: it is then marked lost.
    bool pop();

    Level& top() { return levels_[std::size_t(depth_ - 1)]; }
    // The level at `depth` (1 is the root), below the top or the top itself.
    Level& at(int depth) { return levels_[std::size_t(depth - 1)]; }
    int descriptorOf(const Level& level) const
    {
        return &level == &levels_.front() ? root_ : level.fd.get();
    }
    int topDescriptor() { return descriptorOf(top()); }
    int depth() const { return depth_; }

private:
    bool reopen(int index);
    void closeShallowest();

    std::vector<Level> levels_;
    int depth_ = 0;
    int root_ = -1;
    int budget_;
    int open_ = 0;
    int shallowestOpen_ = 1;
};

} // namespace Platform::FileSystem
