#pragma once

#include "Services/Core/ContentReader.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CancellationToken;

namespace FileDigest
{

// The SHA-1 digest of a regular file's whole content as 40 lower-case hexadecimal digits,
// read in chunks of `chunk` bytes through one buffer. None when the file cannot be opened,
// is not a regular file (a link or a FIFO swapped in is neither followed nor waited on),
// fails while being read, or the token is cancelled before the end. A short read is not the
// end of the file; only a read of nothing is.
std::optional<QString> sha1(const QByteArray& nativePath, const CancellationToken& token,
    qint64 chunk, const ContentReader::ReadChunk& read = {});

} // namespace FileDigest
