/*
 * Opens files that another program could have placed and reads them into memory under a size
 * limit. The calls that take a path first go through openRegularFile, which checks the type on the
 * open descriptor, and then through readUpTo, the loop they share. The call that takes a
 * descriptor goes straight to that loop, so the caller must have opened it suitably. An empty file
 * gives an empty array; no value means a failure or too many bytes.
 */
#include "Platform/RegularFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

// Reads on from the descriptor's offset to its end; nothing when it holds more than `limit`
// bytes, or, for a tail, the first `limit` of them.
std::optional<QByteArray> readUpTo(int fd, qint64 limit, bool tail = false)
{
    QByteArray bytes;
    char buffer[65536];
    // A file of exactly the limit needs one more round to see its end: with a limit of 10, 10
    // bytes are returned when the next read gives 0, while 11 leave the loop.
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buffer, n);
    }
    if (!tail)
        return std::nullopt;
    bytes.truncate(qsizetype(limit));
    return bytes;
}

} // namespace

Descriptor openRegularFile(int folder, const char* name, bool followLinks)
{
    Descriptor file(::openat(folder, name,
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW)));
    struct stat facts {
    };
    if (!file || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return {};
    return file;
}

Descriptor openRegularFile(const QByteArray& nativePath, bool followLinks)
{
    return openRegularFile(AT_FDCWD, nativePath.constData(), followLinks);
}

std::optional<QByteArray> readRegularFile(
    const QByteArray& nativePath, qint64 limit, bool followLinks)
{
    const Descriptor file = openRegularFile(nativePath, followLinks);
    if (!file)
        return std::nullopt;
    return readUpTo(file.get(), limit);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit)
{
    return readRegularFile(QFile::encodeName(path), limit);
}

std::optional<QByteArray> readRegularFile(int fd, qint64 limit)
{
    return readUpTo(fd, limit);
}

std::optional<FileTail> readRegularFileTail(const QString& path, qint64 limit)
{
    const Descriptor file = openRegularFile(QFile::encodeName(path));
    struct stat facts {
    };
    if (!file || ::fstat(file.get(), &facts) != 0)
        return std::nullopt;
    // With 1000 bytes and a limit of 300 reading starts at 700 and `cut` is true; with 300 bytes
    // or fewer it starts at 0.
    const qint64 start = facts.st_size > limit ? facts.st_size - limit : 0;
    if (start > 0 && ::lseek(file.get(), off_t(start), SEEK_SET) != off_t(start))
        return std::nullopt;
    // A file still growing gives no more than the limit.
    auto bytes = readUpTo(file.get(), limit, true);
    if (!bytes)
        return std::nullopt;
    return FileTail { *bytes, start > 0 };
}

} // namespace Platform::FileSystem
