#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Paths as the file system spells them: bytes, which need not be valid UTF-8. They are
// decoded only to be shown, never to be used again as a path.
namespace FileWalk::RawPath
{

QByteArray join(const QByteArray& folder, QByteArrayView name);
// The last component, trailing slashes ignored.
QByteArray lastComponent(const QByteArray& path);
// Everything before the last component ("/" for an item of the root folder).
QByteArray parentOf(const QByteArray& path);
// Text to show: what cannot be decoded shows as a replacement character.
QString display(const QByteArray& path);
// Text that came from our own tables (valid Unicode) as a path.
QByteArray fromText(const QString& path);
// Whether the path lies inside a Trash folder: a home's ".Trash" or a volume's ".Trashes".
bool insideTrash(QByteArrayView path);

} // namespace FileWalk::RawPath
