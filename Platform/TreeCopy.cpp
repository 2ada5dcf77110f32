#include "Platform/TreeCopy.h"

#include "Platform/Descriptor.h"
#include "Platform/FolderListing.h"

#include <QByteArray>
#include <QHash>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

// The files met with more than one name, by their identity: where the first name was
// copied to, relative to the folder the copy was made in.
struct CopiedLinks {
    int toRoot;
    QHash<std::pair<dev_t, ino_t>, QByteArray> firstCopies;
};

bool fail(int* firstError)
{
    if (firstError)
        *firstError = errno;
    return false;
}

bool keepTimes(int fd, const struct stat& facts)
{
    const struct timespec times[2] = { facts.st_atim, facts.st_mtim };
    return ::futimens(fd, times) == 0;
}

// The kernel copies between the two files where it can (on one volume, by sharing blocks);
// elsewhere the bytes go through a buffer.
bool copyBytes(int from, int to, off_t size)
{
    off_t left = size;
    while (left > 0) {
        const ssize_t moved = ::copy_file_range(from, nullptr, to, nullptr, std::size_t(left), 0);
        if (moved > 0) {
            left -= moved;
            continue;
        }
        if (moved == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    // What copy_file_range would not take (or a file that grew): read and write from where
    // the two files stand.
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(to, buffer + written, std::size_t(got - written));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            written += put;
        }
    }
}

bool copyFile(int fromFolder, const char* name, int toFolder, const char* toName)
{
    const Descriptor from(
        ::openat(fromFolder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat facts {
    };
    if (!from || ::fstat(from.get(), &facts) != 0)
        return false;
    if (!S_ISREG(facts.st_mode)) {
        errno = ENOTSUP;
        return false;
    }
    const Descriptor to(::openat(
        toFolder, toName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!to || !copyBytes(from.get(), to.get(), facts.st_size))
        return false;
    return ::fchmod(to.get(), facts.st_mode & 07777) == 0 && keepTimes(to.get(), facts);
}

bool copyLink(int fromFolder, const char* name, int toFolder, const char* toName, off_t length)
{
    QByteArray target(qsizetype(length) + 1, Qt::Uninitialized);
    const ssize_t read = ::readlinkat(fromFolder, name, target.data(), std::size_t(target.size()));
    if (read < 0)
        return false;
    // A link that changed length since it was looked at is no longer the one that was listed.
    if (read >= target.size()) {
        errno = EAGAIN;
        return false;
    }
    target.truncate(read);
    return ::symlinkat(target.constData(), toFolder, toName) == 0;
}

bool copyEntry(int fromFolder, const char* name, int toFolder, const char* toName,
    const QByteArray& toPath, CopiedLinks& links, int* firstError);

bool copyFolder(int fromFolder, const char* name, int toFolder, const char* toName,
    const QByteArray& toPath, const struct stat& facts, CopiedLinks& links, int* firstError)
{
    const Descriptor from(
        ::openat(fromFolder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!from)
        return fail(firstError);
    if (::mkdirat(toFolder, toName, S_IRWXU) != 0)
        return fail(firstError);
    const Descriptor to(
        ::openat(toFolder, toName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!to)
        return fail(firstError);
    FolderListing listing;
    if (!listing.read(from.get()))
        return fail(firstError);
    bool copied = true;
    for (qsizetype i = 0; copied && i < listing.size(); ++i)
        copied = copyEntry(from.get(), listing.cName(i), to.get(), listing.cName(i),
            toPath + '/' + listing.cName(i), links, firstError);
    // The folder's own mode last: a folder without write access for its owner still takes
    // what it holds.
    if (copied && (::fchmod(to.get(), facts.st_mode & 07777) != 0 || !keepTimes(to.get(), facts)))
        copied = fail(firstError);
    return copied;
}

// A further name of a file already copied becomes a further name of that copy, as the
// source has it; where the volume takes no link there, the file is copied again.
bool linkToFirstCopy(const struct stat& facts, int toFolder, const char* toName,
    const QByteArray& toPath, CopiedLinks& links)
{
    if (facts.st_nlink < 2)
        return false;
    const std::pair identity(facts.st_dev, facts.st_ino);
    const auto first = links.firstCopies.constFind(identity);
    if (first == links.firstCopies.cend()) {
        links.firstCopies.insert(identity, toPath);
        return false;
    }
    return ::linkat(links.toRoot, first->constData(), toFolder, toName, 0) == 0;
}

bool copyEntry(int fromFolder, const char* name, int toFolder, const char* toName,
    const QByteArray& toPath, CopiedLinks& links, int* firstError)
{
    struct stat facts {
    };
    if (::fstatat(fromFolder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0)
        return fail(firstError);
    if (S_ISDIR(facts.st_mode))
        return copyFolder(fromFolder, name, toFolder, toName, toPath, facts, links, firstError);
    if (!S_ISLNK(facts.st_mode) && !S_ISREG(facts.st_mode)) {
        errno = ENOTSUP;
        return fail(firstError);
    }
    if (S_ISREG(facts.st_mode) && linkToFirstCopy(facts, toFolder, toName, toPath, links))
        return true;
    const bool copied = S_ISLNK(facts.st_mode)
        ? copyLink(fromFolder, name, toFolder, toName, facts.st_size)
        : copyFile(fromFolder, name, toFolder, toName);
    return copied || fail(firstError);
}

} // namespace

bool copyTreeAt(int fromFolder, const char* name, int toFolder, const char* toName, int* firstError)
{
    CopiedLinks links { toFolder, {} };
    return copyEntry(fromFolder, name, toFolder, toName, QByteArray(toName), links, firstError);
}

} // namespace Platform::FileSystem
