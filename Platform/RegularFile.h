#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Platform::FileSystem
{

// How a file that another program could have placed is opened: never with a wait (a FIFO or
// a device where a file is expected would hold the opening reader for ever) and only when
// it is a regular file. A link is followed unless `followLinks` is false.
Descriptor openRegularFile(int folder, const char* name, bool followLinks = true);
Descriptor openRegularFile(const QByteArray& nativePath, bool followLinks = true);

// The whole file opened as above, or nothing when it cannot be, a read fails or it holds
// more than `limit` bytes. Only one byte past the limit is ever read.
std::optional<QByteArray> readRegularFile(
    const QByteArray& nativePath, qint64 limit, bool followLinks = true);
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);
// The rest of a file opened as above, from its offset on, likewise.
std::optional<QByteArray> readRegularFile(int fd, qint64 limit);

// Up to `limit` bytes from the end of the file, the same way; `cut` says whether anything
// before them was left out.
struct FileTail {
    QByteArray bytes;
    bool cut = false;
};
std::optional<FileTail> readRegularFileTail(const QString& path, qint64 limit);

} // namespace Platform::FileSystem
