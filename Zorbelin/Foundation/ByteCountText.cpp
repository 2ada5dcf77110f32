#include "Foundation/ByteCountText.h"

#include "Foundation/OV3Plural.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace OV3::Format
{

namespace
{

struct Unit {
    const char* name;
    double scale;
    int fractionDigits;
};

constexpr std::array<Unit, 4> kUnits { {
    { "KB", 1e3, 0 },
    { "MB", 1e6, 1 },
    { "GB", 1e9, 2 },
    { "TB", 1e12, 2 },
} };

double roundTo(double value, int digits)
{
    const double factor = std::pow(10.0, digits);
    return std::round(value * factor) / factor;
}

QString numberText(double value, int digits, const QLocale& locale)
{
    QString text = locale.toString(value, 'f', digits);
    if (digits > 0) {
        // Drop trailing zeros and a separator left alone: "2,50" is "2,5", "3,00" is "3".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

} // namespace

QString fileSize(qint64 bytes, const QLocale& locale)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const double magnitude = std::fabs(double(bytes));
    if (magnitude < 1000.0)
        return ov3Plural(
            bytes, QStringLiteral("bajt"), QStringLiteral("bajty"), QStringLiteral("bajtów"));

    // Pick the largest unit the size reaches, then move up when rounding reaches 1000 of
    // it ("999,96 MB" is written as "1 GB").
    std::size_t index = 0;
    while (index + 1 < kUnits.size() && magnitude >= kUnits[index + 1].scale)
        ++index;
    double value = roundTo(double(bytes) / kUnits[index].scale, kUnits[index].fractionDigits);
    if (std::fabs(value) >= 1000.0 && index + 1 < kUnits.size()) {
        ++index;
        value = roundTo(double(bytes) / kUnits[index].scale, kUnits[index].fractionDigits);
    }
    return numberText(value, kUnits[index].fractionDigits, locale) + u' '
        + QLatin1String(kUnits[index].name);
}

} // namespace OV3::Format
