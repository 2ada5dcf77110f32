#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>

#include <functional>
#include <limits>
#include <optional>

// Reading the content of a file found by a walk, for hashing or comparing it.
namespace ContentReader
{

// Reads from an open file as read(2) does; the path lets a fake pick its file.
using ReadChunk = std::function<qint64(int fd, char* buffer, qint64 size, const QByteArray&)>;

// The file opened for reading from its start, or an invalid descriptor when it cannot be
// opened or is not a regular file: a link is not followed, and a FIFO swapped in for the file
// is neither waited on at opening nor read.
Platform::Descriptor open(const QByteArray& nativePath);
// The same for the entry `name` of an open folder, as a walk meets it.
Platform::Descriptor openAt(int folder, const char* name);

// The whole content of the file `open` gives, or nothing when that cannot be opened, a read
// fails or the file holds more than `limit` bytes.
std::optional<QByteArray> readWhole(
    const QByteArray& nativePath, qint64 limit = std::numeric_limits<qint64>::max());

// Fills `buffer` with up to `size` bytes: fewer only at the end of the file, none at its end,
// negative on a read error. Short reads are read on from, so two files read side by side stay
// at the same offset.
qint64 readFull(
    int fd, char* buffer, qint64 size, const QByteArray& nativePath, const ReadChunk& read = {});

// The calling thread's read buffer number `slot` of `size` bytes, kept for the thread's next
// file: a fresh buffer per file would be cleared and faulted in page by page before its
// first read, a cost near that of hashing a mebibyte. Every byte used is written by a read
// first.
char* threadBuffer(std::size_t slot, qint64 size);

} // namespace ContentReader
