#include "Platform/ReadThrough.h"

#include "Platform/Descriptor.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/sendfile.h>

namespace Platform::FileSystem
{

namespace
{

constexpr qint64 kCopyBuffer = 65'536;

qint64 readThroughByCopy(int fd, qint64 atMost)
{
    const std::unique_ptr<char[]> buffer(new char[kCopyBuffer]);
    qint64 done = 0;
    while (done < atMost) {
        const ssize_t got
            = ::read(fd, buffer.get(), std::size_t(std::min(kCopyBuffer, atMost - done)));
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        done += got;
    }
    return done;
}

} // namespace

qint64 readThrough(int fd, qint64 atMost)
{
    // The kernel hands the pages to the null device by reference: they are read into the page
    // cache as any read would read them, and only the copy into a buffer is spared.
    const Descriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    qint64 done = 0;
    bool byCopy = !null;
    while (!byCopy && done < atMost) {
        const ssize_t sent = ::sendfile(null.get(), fd, nullptr, std::size_t(atMost - done));
        if (sent == 0)
            return done;
        if (sent > 0) {
            done += sent;
            continue;
        }
        if (errno == EINTR)
            continue;
        // A file the kernel cannot send from is read the ordinary way.
        if (done == 0 && (errno == EINVAL || errno == ENOSYS)) {
            byCopy = true;
            break;
        }
        return -1;
    }
    return byCopy ? readThroughByCopy(fd, atMost) : done;
}

} // namespace Platform::FileSystem
