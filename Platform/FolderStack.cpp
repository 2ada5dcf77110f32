/*
 * Holds the chain of folders of a depth-first walk while giving up descriptors of the upper
 * levels. push opens and checks a child, adopt lists it and makes it the top, and pop returns to
 * the parent, opening it again where its descriptor was given up. Slots in levels_ are reused, and
 * depth_ tells how many are live. The borrowed root has no descriptor in its level and is not
 * counted in open_.
 */
#include "Platform/FolderStack.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace Platform::FileSystem
{

namespace
{

// Device and inode are compared together, since an inode number is unique only within one file
// system.
bool isFolder(int fd, dev_t device, ino_t inode)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == device
        && st.st_ino == inode;
}

} // namespace

FolderStack::FolderStack(int budget)
    : budget_(std::max(budget, 1))
{
}

bool FolderStack::pushRoot(int root, qsizetype pathLength, bool list)
{
    struct stat st;
    if (::fstat(root, &st) != 0)
        return false;
    if (levels_.empty())
        levels_.emplace_back();
    Level& level = levels_.front();
    level.device = st.st_dev;
    level.inode = st.st_ino;
    level.next = 0;
    level.pathLength = pathLength;
    level.lost = level.failed = false;
    root_ = root;
    depth_ = 1;
    if (!list) {
        // The slot may still hold the listing of an earlier root.
        level.listing = {};
        return true;
    }
    return level.listing.read(root);
}

bool FolderStack::push(const char* name, dev_t device, ino_t inode, qsizetype pathLength)
{
    Descriptor child = openChild(topDescriptor(), name);
    // A process limit below the budget: give up an ancestor's descriptor and try again.
    while (!child && (errno == EMFILE || errno == ENFILE)) {
        const int before = open_;
        closeShallowest();
        // Nothing was given up, so another try would fail the same way; this ends the loop.
        if (open_ == before)
            break;
        child = openChild(topDescriptor(), name);
    }
    if (!child)
        return false;
    if (!isFolder(child.get(), device, inode)) {
        // Swapped since it was described: not the folder the caller meant.
        errno = ESTALE;
        return false;
    }
    return adopt(std::move(child), name, device, inode, pathLength);
}

bool FolderStack::adopt(
    Descriptor child, const char* name, dev_t device, ino_t inode, qsizetype pathLength)
{
    // Copied before the levels may move: the name is often the top level's own entry.
    QByteArray ownName(name);
    if (std::size_t(depth_) == levels_.size())
        levels_.emplace_back();
    Level& level = levels_[std::size_t(depth_)];
    // Listing comes before any change to the counters, so a folder that cannot be read leaves the
    // stack at its old depth.
    if (!level.listing.read(child.get()))
        return false;
    if (open_ >= budget_)
        closeShallowest();
    level.fd = std::move(child);
    level.device = device;
    level.inode = inode;
    level.name = std::move(ownName);
    level.next = 0;
    level.pathLength = pathLength;
    level.lost = level.failed = false;
    ++open_;
    ++depth_;
    return true;
}

// Gives up the open descriptor nearest the root, as the walk needs it again last. With a budget of
// 3 and levels 1 to 3 open, adopting a fourth closes level 1 and leaves shallowestOpen_ at 2.
void FolderStack::closeShallowest()
{
    // Levels above shallowestOpen_ have all given their descriptor up already; the top
    // keeps its own, which the next step opens from.
    const int top = depth_ - 1;
    while (shallowestOpen_ < top && !levels_[std::size_t(shallowestOpen_)].fd)
        ++shallowestOpen_;
    if (shallowestOpen_ >= top)
        return;
    levels_[std::size_t(shallowestOpen_)].fd.reset();
    --open_;
    ++shallowestOpen_;
}

bool FolderStack::pop()
{
    Level& leaving = top();
    const int index = depth_ - 2;
    bool reached = true;
    // The parent is opened before the leaving level closes, because reopen goes through that
    // level's "..". Index 0 is the root, which the caller keeps open, and a level already lost is
    // not tried again.
    if (index > 0 && !levels_[std::size_t(index)].fd && !levels_[std::size_t(index)].lost)
        reached = reopen(index);
    if (leaving.fd) {
        leaving.fd.reset();
        --open_;
    }
    --depth_;
    if (!reached)
        levels_[std::size_t(index)].lost = true;
    return reached;
}

bool FolderStack::reopen(int index)
{
    Level& level = levels_[std::size_t(index)];
    const Level& child = levels_[std::size_t(index + 1)];
    if (child.fd) {
        Descriptor up(::openat(child.fd.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        // A child that was moved has another parent, so ".." counts only when device and inode
        // match.
        if (up && isFolder(up.get(), level.device, level.inode)) {
            level.fd = std::move(up);
            ++open_;
            // closeShallowest searches only downwards from here, so without this step it would
            // pass over the level just opened.
            shallowestOpen_ = std::min(shallowestOpen_, index);
            return true;
        }
    }
    // The child was moved away meanwhile: down again from the nearest open ancestor.
    int from = index - 1;
    while (from > 0 && !levels_[std::size_t(from)].fd)
        --from;
    Descriptor at;
    int fd = descriptorOf(levels_[std::size_t(from)]);
    // Each folder is opened from the one before and checked, and only the last descriptor is kept.
    // With index 4 and level 2 the nearest open one, level 3 is opened just to reach level 4 and
    // stays without a descriptor.
    for (int i = from + 1; i <= index; ++i) {
        const Level& step = levels_[std::size_t(i)];
        Descriptor next = openChild(fd, step.name.constData());
        if (!next || !isFolder(next.get(), step.device, step.inode))
            return false;
        at = std::move(next);
        fd = at.get();
    }
    level.fd = std::move(at);
    ++open_;
    shallowestOpen_ = std::min(shallowestOpen_, index);
    return true;
}

} // namespace Platform::FileSystem
