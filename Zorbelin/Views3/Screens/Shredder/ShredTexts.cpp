/*
 * Turns items, counts and byte totals into the Polish wording of the shredder's rows, banners and
 * confirmation sheet. The functions keep no state. Paths are cut up in their native form before
 * being turned into display text, and the sheet's and result's titles share fileCount and size, so
 * the same figures read alike in both.
 */
#include "Views3/Screens/Shredder/ShredTexts.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/HomeTilde.h"
#include "Foundation/OV3Plural.h"
#include "Models/ShredItem.h"
#include "Services/FileWalk/PackageRule.h"
#include "Services/FileWalk/RawPath.h"

using FileWalk::RawPath::display;
using FileWalk::RawPath::lastComponent;

namespace ShredTexts
{

QString name(const ShredItem& item)
{
    return display(lastComponent(item.nativePath()));
}

QString location(const ShredItem& item, const QString& home)
{
    return withHomeAsTilde(display(FileWalk::RawPath::parentOf(item.nativePath())), home);
}

QString extension(const ShredItem& item)
{
    const QByteArray last = lastComponent(item.nativePath());
    return display(FileWalk::pathExtension(last).toByteArray());
}

// Shorter extensions keep their length: "pdf" gives "PDF", while "sqlite" is cut to "SQLI".
QString tileLabel(const QString& extension)
{
    return extension.left(4).toUpper();
}

QString size(qint64 bytes)
{
    return OV3::Format::fileSize(bytes);
}

QString fileCount(qint64 count)
{
    return ov3Plural(count, OV3Nouns::files);
}

QString resultTitle(qint64 count, qint64 bytes)
{
    return QStringLiteral("Usunięto ") + fileCount(count) + QStringLiteral(" (") + size(bytes)
        + (count == 1 ? QStringLiteral(") na stałe. Nie ma go w Koszu.")
                      : QStringLiteral(") na stałe. Nie ma ich w Koszu."));
}

// Builds up to two sentences: what was deleted, by number, then what was not found. A count of 0
// leaves the first empty, so with no vanished names the text says nothing was removed; a count of
// 2 with one vanished name gives the plural sentence, a space and "Nie znaleziono pliku: " with
// that name.
QString resultDetail(qint64 count, const QStringList& vanished)
{
    QString detail;
    if (count == 1)
        detail = QStringLiteral("Ten plik został usunięty trwale - nie ma go w Koszu i nie da się "
                                "go przywrócić przez Finder.");
    else if (count > 1)
        detail = QStringLiteral("Te pliki zostały usunięte trwale - nie ma ich w Koszu i nie da "
                                "się ich przywrócić przez Finder.");
    if (vanished.isEmpty())
        return detail.isEmpty() ? QStringLiteral("Nic nie zostało usunięte.") : detail;
    // The file was gone before its turn came, as a location that vanished before it was
    // measured is told.
    const QString named = vanished.size() == 1
        ? QStringLiteral("Nie znaleziono pliku: ") + vanished.first()
        : QStringLiteral("Nie znaleziono plików: ") + vanished.join(QStringLiteral(", "));
    return detail.isEmpty() ? named : detail + u' ' + named;
}

QString sheetTitle(qint64 count, qint64 bytes)
{
    return QStringLiteral("Usunąć ") + fileCount(count) + QStringLiteral(" (") + size(bytes)
        + QStringLiteral(") na stałe?");
}

QString sheetMoreLine(qint64 count)
{
    if (count <= 5)
        return {};
    const QString more = QStringLiteral("więcej");
    // The word is the same for every number, so it fills all three plural forms; a count of 7
    // passes 2.
    return QStringLiteral("i ") + ov3Plural(count - 5, more, more, more);
}

} // namespace ShredTexts
