/*
 * Opens regular files and reads them piece by piece into buffers each thread keeps for itself. A
 * caller can open with open or openAt, take memory from threadBuffer and fill it through readFull,
 * or get a small file in one call from readWhole.
 */
#include "Services/Core/ContentReader.h"

#include "Platform/RegularFile.h"

#include <cerrno>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace ContentReader
{

namespace
{

qint64 systemRead(int fd, char* buffer, qint64 size)
{
    // EINTR means a signal came before any byte was read, not that the file failed, so the read is
    // repeated.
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
    Platform::Descriptor file = Platform::FileSystem::openRegularFile(folder, name, false);
    if (!file)
        return {};
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return file;
}

std::optional<QByteArray> readWhole(const QByteArray& nativePath, qint64 limit)
{
    return Platform::FileSystem::readRegularFile(nativePath, limit, false);
}

qint64 readFull(
    int fd, char* buffer, qint64 size, const QByteArray& nativePath, const ReadChunk& read)
{
    qint64 filled = 0;
    while (filled < size) {
        // With size 100 and a first read of 60, the next asks for 40 bytes at buffer + 60.
        const qint64 got = read ? read(fd, buffer + filled, size - filled, nativePath)
                                : systemRead(fd, buffer + filled, size - filled);
        // Bytes already filled in by this call are not reported: the caller sees only the error.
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
    // Growing frees the slot's old memory and its content, so an earlier pointer to this slot is
    // invalid after a larger request. Other slots keep their addresses.
    if (buffer.capacity < size) {
        buffer.bytes = std::make_unique_for_overwrite<char[]>(std::size_t(size));
        buffer.capacity = size;
    }
    return buffer.bytes.get();
}

} // namespace ContentReader
