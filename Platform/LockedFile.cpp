/*
 * Makes a file, locks it and then links it to its path, in that order and on one descriptor, so
 * the returned descriptor is the one that carries the lock. Linking rather than renaming is what
 * makes an occupied path fail instead of being replaced.
 */
#include "Platform/LockedFile.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

bool lockNow(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Gives the unnamed file its name. Linking by the descriptor itself needs a privilege most
// users lack; through /proc it needs none.
bool linkUnnamed(int fd, const QByteArray& path)
{
    if (::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)
        return true;
    // The path is taken, so the second way would fail too; errno stays EEXIST for the caller.
    if (errno == EEXIST)
        return false;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
}

Descriptor createThroughPassingName(const QByteArray& path, mode_t mode)
{
    const qsizetype slash = path.lastIndexOf('/');
    // "/run/a.lock" gives "/run/.making-a.lock-XXXXXX", in the same folder because a hard link
    // cannot cross file systems.
    QByteArray passing = path.left(slash + 1) + ".making-" + path.mid(slash + 1) + "-XXXXXX";
    Descriptor file(::mkostemp(passing.data(), O_CLOEXEC));
    if (!file)
        return {};
    const bool placed = ::fchmod(file.get(), mode) == 0 && lockNow(file.get())
        && ::link(passing.constData(), path.constData()) == 0;
    // unlink() may overwrite errno, which has to tell the caller why the link failed.
    const int error = errno;
    ::unlink(passing.constData());
    errno = error;
    return placed ? std::move(file) : Descriptor();
}

} // namespace

Descriptor createLocked(const QByteArray& path, mode_t mode)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    Descriptor file(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (!file) {
        // These mean that unnamed files are not supported here; other errors, such as a missing
        // folder, are final.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return createThroughPassingName(path, mode);
        return {};
    }
    if (!lockNow(file.get()) || !linkUnnamed(file.get(), path))
        return {};
    return file;
}

} // namespace Platform::FileSystem
