/*
 * Feeds one file through an incremental SHA-1 a buffer at a time, giving no digest as soon as
 * opening, reading, hashing or the token stops it.
 */
#include "Services/Duplicates/FileDigest.h"

#include "Foundation/CancellationToken.h"
#include "Services/Duplicates/Sha1.h"

namespace FileDigest
{

std::optional<QString> sha1(const QByteArray& nativePath, const CancellationToken& token,
    qint64 chunk, const ContentReader::ReadChunk& read)
{
    const Platform::Descriptor file = ContentReader::open(nativePath);
    Sha1 digest;
    if (!file || !digest.isValid())
        return std::nullopt;
    char* const buffer = ContentReader::threadBuffer(0, chunk);
    if (token.isCancelled())
        return std::nullopt;
    for (;;) {
        const qint64 got = ContentReader::readFull(file.get(), buffer, chunk, nativePath, read);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        if (!digest.add(buffer, got))
            return std::nullopt;
        // Looked at after each chunk, so a cancel waits for one read at most; a cancel during the
        // final empty read still yields the digest.
        if (token.isCancelled())
            return std::nullopt;
    }
    return digest.hex();
}

} // namespace FileDigest
