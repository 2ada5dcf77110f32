#include "Services/Core/ContentReader.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ContentReader
{

namespace
{

qint64 systemRead(int fd, char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, std::size_t(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

} // namespace

Platform::Descriptor open(const QByteArray& nativePath)
{
    return openAt(AT_FDCWD, nativePath.constData());
}

Platform::Descriptor openAt(int folder, const char* name)
{
    Platform::Descriptor file(
        ::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {
    };
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

std::optional<QByteArray> readWhole(const QByteArray& nativePath, qint64 limit)
{
    const Platform::Descriptor file = open(nativePath);
    if (!file)
        return std::nullopt;
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = systemRead(file.get(), chunk, qint64(sizeof chunk));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (got > limit - bytes.size())
            return std::nullopt;
        bytes.append(chunk, qsizetype(got));
    }
}

qint64 readFull(
    int fd, char* buffer, qint64 size, const QByteArray& nativePath, const ReadChunk& read)
{
    qint64 filled = 0;
    while (filled < size) {
        const qint64 got = read ? read(fd, buffer + filled, size - filled, nativePath)
                                : systemRead(fd, buffer + filled, size - filled);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        filled += got;
    }
    return filled;
}

char* threadBuffer(std::size_t slot, qint64 size)
{
    struct Buffer {
        std::unique_ptr<char[]> bytes;
        qint64 capacity = 0;
    };
    thread_local std::vector<Buffer> buffers;
    if (buffers.size() <= slot)
        buffers.resize(slot + 1);
    Buffer& buffer = buffers[slot];
    if (buffer.capacity < size) {
        buffer.bytes = std::make_unique_for_overwrite<char[]>(std::size_t(size));
        buffer.capacity = size;
    }
    return buffer.bytes.get();
}

} // namespace ContentReader
