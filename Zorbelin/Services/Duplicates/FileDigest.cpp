#include "Services/Duplicates/FileDigest.h"

#include "Foundation/CancellationToken.h"
#include "Services/FileWalk/Descriptor.h"

#include <openssl/evp.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileDigest
{

namespace
{

qint64 systemRead(int fd, char* buffer, qint64 size, const QByteArray&)
{
    for (;;) {
        const ssize_t got = ::read(fd, buffer, std::size_t(size));
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// The thread's read buffer, kept for its next file: a fresh one for each file would be
// cleared and faulted in page by page before the first read, a cost near that of hashing a
// mebibyte. Every byte hashed is written by a read first.
char* threadBuffer(qint64 size)
{
    thread_local std::unique_ptr<char[]> buffer;
    thread_local qint64 capacity = 0;
    if (capacity < size) {
        buffer = std::make_unique_for_overwrite<char[]>(std::size_t(size));
        capacity = size;
    }
    return buffer.get();
}

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

} // namespace

std::optional<QString> sha1(const QByteArray& nativePath, const CancellationToken& token,
    qint64 chunk, const ReadChunk& read)
{
    const FileWalk::Descriptor file(
        ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info {
    };
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    const std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        return std::nullopt;
    char* const buffer = threadBuffer(chunk);
    if (token.isCancelled())
        return std::nullopt;
    for (;;) {
        const qint64 got = read ? read(file.get(), buffer, chunk, nativePath)
                                : systemRead(file.get(), buffer, chunk, nativePath);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer, std::size_t(got)) != 1)
            return std::nullopt;
        if (token.isCancelled())
            return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::nullopt;
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

} // namespace FileDigest
