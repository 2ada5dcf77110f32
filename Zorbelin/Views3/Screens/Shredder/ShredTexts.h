#pragma once

#include <QString>
#include <QStringList>

class ShredItem;

// What the shredder's rows, banners and sheet write, from the item or the figures alone.
namespace ShredTexts
{

// The file or folder name, as the file system spells it made readable.
QString name(const ShredItem& item);
// The folder the item lies in, the home folder as "~".
QString location(const ShredItem& item, const QString& home);
// The extension after the last dot of the name; a name that only begins with a dot has none.
QString extension(const ShredItem& item);
// The tile's label: the extension's first four characters in capitals.
QString tileLabel(const QString& extension);
QString size(qint64 bytes);
// "3 pliki" and the like: the item noun, whatever the items are.
QString fileCount(qint64 count);

// The result's two lines speak of one file or of several as the count asks, and the second
// names what was no longer there to remove.
QString resultTitle(qint64 count, qint64 bytes);
QString resultDetail(qint64 count, const QStringList& vanished);
QString sheetTitle(qint64 count, qint64 bytes);
// The sheet's line under its first five names; empty when there are no more.
QString sheetMoreLine(qint64 count);

} // namespace ShredTexts
