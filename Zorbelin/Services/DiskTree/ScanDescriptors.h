#pragma once

#include <QtGlobal>

#include <atomic>
#include <memory>
#include <string_view>

#include <sys/types.h>

// How the disk tree's walk holds and opens folders with few descriptors to spare: each open
// counted, waiting out a passing shortage of descriptors, one name handed to the kernel at a
// time however deep the folder, and a budget of folders kept open for their subfolders.
namespace ScanDescriptors
{

// A folder's descriptor, closed with its last user. One kept for subfolders counts against
// the walk's budget; a worker's own (its cursor, a step on its way) does not.
struct DirHandle {
    DirHandle(int descriptor, std::atomic<int>* budgeted)
        : fd(descriptor)
        , openCount(budgeted)
    {
    }
    ~DirHandle();
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    int fd;
    std::atomic<int>* openCount;
};

// Folder descriptors kept open for their subfolders, beyond those the process already
// holds and those the workers need for their own listings (two each: the one a worker
// keeps, and one more on its way to the next folder). A folder beyond the budget is reached
// again from its worker's last folder or from its nearest ancestor still open, whichever
// is nearer, else from the root.
int budget(int workers);

// Each open below adds one to `opens`. A shortage of descriptors is waited out for up to
// about ten seconds before an open fails.
class Opener
{
public:
    explicit Opener(std::shared_ptr<std::atomic<quint64>> opens)
        : opens_(std::move(opens))
    {
    }

    // The root may be a link the user chose; nothing below it is followed.
    int openRoot(const char* path) const;
    int openAt(int folder, const char* name) const;
    // Opens the folder at relative ("a/b/c", or "../.." to go up) below base one name at a
    // time, never following a link and never handing the kernel more than one name, so depth
    // alone never fails an open (a full path stops at PATH_MAX). The base is let go as soon
    // as the next folder is open, so at most two descriptors are held at a time.
    int openBelow(std::shared_ptr<DirHandle> base, std::string_view relative) const;
    // Goes `levels` folders up from `from` through "..", and gives the folder reached only
    // when it is known to be the one expected (the same device and inode): a folder moved
    // since it was listed leads elsewhere, and is then not used.
    int climb(
        std::shared_ptr<DirHandle> from, int levels, bool known, dev_t device, ino_t inode) const;

private:
    std::shared_ptr<std::atomic<quint64>> opens_;
};

} // namespace ScanDescriptors
