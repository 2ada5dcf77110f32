#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>

namespace OV3::Format
{

// A size as file managers write it: decimal units (1 KB = 1000 bytes) from bytes up to
// terabytes, larger sizes staying in terabytes; whole kilobytes, one fraction digit for
// megabytes, two for gigabytes and terabytes, trailing zeros dropped. Zero is "0 KB",
// sizes under a kilobyte count bytes in Polish ("1 bajt", "3 bajty", "5 bajtów"). The
// decimal separator follows the given locale (the user's by default).
QString fileSize(qint64 bytes, const QLocale& locale = QLocale());
// As fileSize() writes it, but keeping every fraction digit of its unit ("5,40 GB",
// "13,0 MB"), for a screen whose sizes of all sorts stand together in one precision.
QString fileSizeFixed(qint64 bytes, const QLocale& locale = QLocale());

// Sizes shown together ("68,30 GB wolne z 270,55 GB"), each as fileSize() writes it but
// sharing the number of fraction digits with the others of its unit, so one does not read
// as another format for the zero it dropped.
QStringList fileSizes(const QList<qint64>& sizes, const QLocale& locale = QLocale());
std::pair<QString, QString> fileSizes(
    qint64 first, qint64 second, const QLocale& locale = QLocale());

} // namespace OV3::Format
