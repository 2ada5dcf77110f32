/*
 * Wraps the Linux file calls for lookups, moves and folder opens that do not follow links. Text
 * paths are encoded to bytes first. The move by paths is the move by descriptors run from the
 * working directory, and openParentWithoutLinks splits a path at its trusted part and hands the
 * rest to openFolderBelow. Moves and opens tell their failures through errno, so several steps
 * exist only to leave the right value in it.
 */
#include "Platform/FileSystem.h"

#include "Platform/FolderListing.h"

#include <QFile>
#include <QList>

#include <optional>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

// The components of path after `trusted`, or none when path does not begin with it.
std::optional<QList<QByteArray>> componentsAfter(const QByteArray& path, const QByteArray& trusted)
{
    // Trailing slashes go so that the test below compares whole components: "/home/a/" becomes
    // "/home/a", which accepts "/home/a/x" but not "/home/ab/x". A base of "/" becomes empty, and
    // then any absolute path matches.
    QByteArray base = trusted;
    while (base.endsWith('/'))
        base.chop(1);
    if (!path.startsWith(base + '/'))
        return std::nullopt;
    QList<QByteArray> parts;
    for (const QByteArray& part : path.mid(base.size()).split('/'))
        if (!part.isEmpty() && part != ".")
            parts.append(part);
    return parts;
}

} // namespace

bool exists(const QString& path)
{
    return exists(QFile::encodeName(path));
}

bool exists(const QByteArray& nativePath)
{
    struct stat info;
    return !nativePath.isEmpty() && ::lstat(nativePath.constData(), &info) == 0;
}

QByteArray pathOf(int descriptor)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(descriptor);
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), buffer.data(), std::size_t(buffer.size()));
    // A result that fills the buffer may have been cut short, so it counts as none. So does a
    // target without a leading slash, which is what a pipe or socket gives.
    if (length <= 0 || length >= buffer.size() || buffer.front() != '/')
        return {};
    buffer.truncate(length);
    return buffer;
}

bool resolves(const QByteArray& nativePath)
{
    struct stat info;
    return !nativePath.isEmpty() && ::stat(nativePath.constData(), &info) == 0;
}

bool moveWithoutReplacing(const QString& from, const QString& to)
{
    return moveWithoutReplacingAt(
        AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData());
}

bool moveWithoutReplacingAt(int fromFolder, const char* fromName, int toFolder, const char* toName)
{
    if (::renameat2(fromFolder, fromName, toFolder, toName, RENAME_NOREPLACE) == 0)
        return true;
    // Some file systems cannot refuse atomically; there a look before the move must do.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat info;
    if (::fstatat(toFolder, toName, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        // Set by hand: a call that succeeds leaves errno as the refused rename set it.
        errno = EEXIST;
        return false;
    }
    return ::renameat(fromFolder, fromName, toFolder, toName) == 0;
}

bool exchangeAt(int folder, const char* first, const char* second)
{
    if (::renameat2(folder, first, folder, second, RENAME_EXCHANGE) == 0)
        return true;
    // An older kernel without the call answers as a file system without the flag does.
    if (errno == ENOSYS)
        errno = EINVAL;
    return false;
}

Descriptor openFolderBelow(int base, QByteArrayView relative, MissingFolders missing)
{
    // Opening "." gives the result a descriptor of its own, so the caller's base stays open and an
    // empty path still yields a folder.
    Descriptor current(::openat(base, ".", folderFlags));
    for (const QByteArray& part : relative.toByteArray().split('/')) {
        if (!current)
            break;
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            errno = EINVAL;
            return {};
        }
        int next = ::openat(current.get(), part.constData(), folderFlags | O_NOFOLLOW);
        // EEXIST means that somebody else made the entry after the first open. The second open
        // then decides, and still refuses a link or a plain file.
        if (next < 0 && errno == ENOENT && missing == MissingFolders::make
            && (::mkdirat(current.get(), part.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(current.get(), part.constData(), folderFlags | O_NOFOLLOW);
        // Giving up the parent folder may overwrite errno, and the caller needs the value from the
        // failed open.
        const int error = errno;
        current.reset(next);
        errno = error;
    }
    return current;
}

Descriptor openParentWithoutLinks(const QByteArray& path, const QByteArray& trusted)
{
    const std::optional<QList<QByteArray>> parts = componentsAfter(path, trusted);
    // An empty list means that path names the trusted folder itself, whose parent lies outside it.
    if (!parts || parts->isEmpty() || parts->contains("..")) {
        errno = EINVAL;
        return {};
    }
    const Descriptor base(::open(trusted.isEmpty() ? "/" : trusted.constData(), folderFlags));
    if (!base)
        return {};
    // The last component is left off: "/home/a/Data/x" below "/home/a" opens "Data", and
    // "/home/a/x" gives an empty path, which opens the base again.
    return openFolderBelow(base.get(), parts->mid(0, parts->size() - 1).join('/'));
}

} // namespace Platform::FileSystem
