#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class CancellationToken;

namespace FileDigest
{

using ReadChunk = std::function<qint64(int fd, char* buffer, qint64 size, const QByteArray&)>;

// The SHA-1 digest of a regular file's whole content as 40 lower-case hexadecimal digits,
// read in chunks of `chunk` bytes through one buffer. None when the file cannot be opened,
// is not a regular file (a link or a FIFO swapped in is neither followed nor waited on),
// fails while being read, or the token is cancelled before the end. A short read is not the
// end of the file; only a read of nothing is.
std::optional<QString> sha1(const QByteArray& nativePath, const CancellationToken& token,
    qint64 chunk, const ReadChunk& read = {});

} // namespace FileDigest
