/*
 * Opens folders by descriptor for the walk and works out how many may stay open. Opens go through
 * retryingOpen, which waits while descriptors are short, and openBelow and climb are built from
 * single openAt steps. The caller owns each descriptor returned, and -1 means failure.
 */
#include "Services/DiskTree/ScanDescriptors.h"

#include "Platform/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kScanFolderFlags = Platform::FileSystem::folderFlags | O_NOFOLLOW;

int openDescriptors()
{
    int count = 0;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
        // The entries "." and ".." and the descriptor of this listing are counted too, so the
        // result errs on the high side. Where the folder can't be opened, the count is 0.
        while (::readdir(fds))
            ++count;
        ::closedir(fds);
    }
    return count;
}

// Running out of descriptors is someone's passing peak, not a reason to lose a subtree.
template <typename Open> int retryingOpen(Open open)
{
    for (int attempt = 0;; ++attempt) {
        const int fd = open();
        // Any other error returns at once, with errno still set for the caller.
        if (fd >= 0 || (errno != EMFILE && errno != ENFILE) || attempt >= 5000)
            return fd;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

namespace ScanDescriptors
{

DirHandle::~DirHandle()
{
    ::close(fd);
    if (openCount)
        openCount->fetch_sub(1, std::memory_order_relaxed);
}

int budget(int workers)
{
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const long available = limit.rlim_cur == RLIM_INFINITY ? 4096 : long(limit.rlim_cur);
    // With a limit of 1024, 24 entries counted and 8 workers, (1024 - 24 - 16) / 2 gives 492. A
    // negative result becomes 0, and no limit yields at most 1024.
    return static_cast<int>(
        std::clamp<long>((available - openDescriptors() - 2L * workers) / 2, 0, 1024));
}

int Opener::openRoot(const char* path) const
{
    opens_->fetch_add(1, std::memory_order_relaxed);
    return retryingOpen([&] { return ::open(path, kScanFolderFlags & ~O_NOFOLLOW); });
}

int Opener::openAt(int folder, const char* name) const
{
    opens_->fetch_add(1, std::memory_order_relaxed);
    return retryingOpen([&] { return ::openat(folder, name, kScanFolderFlags); });
}

int Opener::openBelow(std::shared_ptr<DirHandle> base, std::string_view relative) const
{
    // Separated by NULs, so each name goes to openat in place.
    std::string names(relative);
    std::replace(names.begin(), names.end(), '/', '\0');
    int current = -1;
    for (std::size_t from = 0; from < names.size(); from += std::strlen(names.c_str() + from) + 1) {
        const char* name = names.c_str() + from;
        // A doubled or trailing slash leaves an empty name, which is skipped.
        if (!*name)
            continue;
        const int next = openAt(current >= 0 ? current : base->fd, name);
        // Saved because closing the previous folder may overwrite errno.
        const int error = errno;
        if (current >= 0)
            ::close(current);
        else
            base.reset();
        if (next < 0) {
            errno = error;
            return -1;
        }
        current = next;
    }
    // With no names to follow, the base is duplicated, so the caller can close the result without
    // closing the base's own descriptor.
    return current >= 0 ? current : ::fcntl(base->fd, F_DUPFD_CLOEXEC, 0);
}

int Opener::climb(
    std::shared_ptr<DirHandle> from, int levels, bool known, dev_t device, ino_t inode) const
{
    std::string up;
    for (int level = 0; level < levels; ++level)
        up += "../";
    const int fd = openBelow(std::move(from), up);
    if (fd < 0)
        return -1;
    struct stat status;
    if (!known || ::fstat(fd, &status) != 0 || status.st_dev != device || status.st_ino != inode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace ScanDescriptors
