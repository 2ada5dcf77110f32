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
// The permission bits (st_mode & 07777), or -1 when the file is missing.
int permissions(const QString& path);

} // namespace TestFiles
