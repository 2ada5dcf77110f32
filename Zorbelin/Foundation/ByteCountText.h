#pragma once

#include <QLocale>
#include <QString>

#include <utility>

namespace OV3::Format
{

// A size as file managers write it: decimal units (1 KB = 1000 bytes) from bytes up to
// terabytes, larger sizes staying in terabytes; whole kilobytes, one fraction digit for
// megabytes, two for gigabytes and terabytes, trailing zeros dropped. Zero is "0 KB",
// sizes under a kilobyte count bytes in Polish ("1 bajt", "3 bajty", "5 bajtów"). The
// decimal separator follows the given locale (the user's by default).
QString fileSize(qint64 bytes, const QLocale& locale = QLocale());

// Two sizes shown side by side ("68,30 GB wolne z 270,55 GB"), each as fileSize() writes it
// but sharing their number of fraction digits when they share a unit, so one does not read
// as another format for the zero it dropped.
std::pair<QString, QString> fileSizes(
    qint64 first, qint64 second, const QLocale& locale = QLocale());

} // namespace OV3::Format
