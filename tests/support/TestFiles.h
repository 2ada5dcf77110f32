#pragma once

#include <QByteArray>
#include <QString>

// Small reads and writes of real files for assertions.
namespace TestFiles
{

// The whole file, or an empty array when it cannot be read.
QByteArray read(const QString& path);
// Replaces the file's contents, creating parent folders.
void write(const QString& path, const QByteArray& contents);
// A chain of `levels` folders named "d" below folder, each holding a one-byte file "f": a
// tree deeper than any path can name, made one level at a time from the one above.
void writeDeepChain(const QString& folder, int levels);
// Whether anything is at a path given as the file system's bytes (a link included).
bool existsRaw(const QByteArray& path);
// The bytes the file system gives a path (a link's own), or -1 when nothing is there.
qint64 occupied(const QByteArray& path);
qint64 occupied(const QString& path);
// The permission bits (st_mode & 07777), or -1 when the file is missing.
int permissions(const QString& path);

} // namespace TestFiles
