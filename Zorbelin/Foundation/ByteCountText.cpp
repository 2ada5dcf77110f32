/*
 * Writes byte counts as text in decimal units, where 1 KB is 1000 bytes. Counts below a kilobyte
 * are handled first and written as whole bytes; the rest go through measure(), which picks the
 * unit and rounds, and then through a number formatter. The public functions differ in the
 * fraction digits they show: trimmed, fixed per unit, or shared among the sizes of a list that
 * have the same unit.
 */
#include "Foundation/ByteCountText.h"

#include "Foundation/OV3Plural.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace OV3::Format
{

namespace
{

struct Unit {
    const char* name;
    double scale;
    int fractionDigits;
};

// The order must stay ascending, because measure() climbs the table one step at a time.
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

// The fraction digits left once trailing zeros are dropped: "2,50" has one, "3,00" none.
int shownDigits(const QString& number, const QLocale& locale)
{
    const qsizetype point = number.indexOf(locale.decimalPoint());
    return point < 0 ? 0 : int(number.size() - point - locale.decimalPoint().size());
}

QString numberText(double value, int digits, const QLocale& locale)
{
    QString text = locale.toString(value, 'f', digits);
    // The guard protects whole numbers: without it "100" would lose its zeros and become "1".
    if (digits > 0) {
        // Drop trailing zeros and a separator left alone: "2,50" is "2,5", "3,00" is "3".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

// A size of a kilobyte or more in its unit, rounded as the unit writes it.
struct Measure {
    std::size_t unit;
    double value;
};

Measure measure(qint64 bytes)
{
    // Pick the largest unit the size reaches, then move up when rounding reaches 1000 of
    // it ("999,96 MB" is written as "1 GB").
    const double magnitude = std::fabs(double(bytes));
    std::size_t index = 0;
    while (index + 1 < kUnits.size() && magnitude >= kUnits[index + 1].scale)
        ++index;
    double value = roundTo(double(bytes) / kUnits[index].scale, kUnits[index].fractionDigits);
    // For 999,960,000 bytes the first rounding gives 1000.0 MB, so the size is worked out again
    // from the bytes as 1.00 GB. Terabytes have no larger unit and may pass 1000.
    if (std::fabs(value) >= 1000.0 && index + 1 < kUnits.size()) {
        ++index;
        value = roundTo(double(bytes) / kUnits[index].scale, kUnits[index].fractionDigits);
    }
    return { index, value };
}

std::optional<QString> belowKilobyte(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("0 KB");
    // Taking the magnitude as a double also works for the lowest qint64, whose positive
    // counterpart does not fit the type.
    if (std::fabs(double(bytes)) < 1000.0)
        return ov3Plural(
            bytes, QStringLiteral("bajt"), QStringLiteral("bajty"), QStringLiteral("bajtów"));
    return std::nullopt;
}

QString withUnit(const QString& number, const Measure& size)
{
    return number + u' ' + QLatin1String(kUnits[size.unit].name);
}

} // namespace

QString fileSize(qint64 bytes, const QLocale& locale)
{
    if (const auto small = belowKilobyte(bytes))
        return *small;
    const Measure size = measure(bytes);
    return withUnit(numberText(size.value, kUnits[size.unit].fractionDigits, locale), size);
}

QString fileSizeFixed(qint64 bytes, const QLocale& locale)
{
    // Trailing zeros stay here: 2,500,000,000 bytes give "2,50 GB" with a decimal comma, where
    // fileSize() gives "2,5 GB".
    if (const auto small = belowKilobyte(bytes))
        return *small;
    const Measure size = measure(bytes);
    return withUnit(locale.toString(size.value, 'f', kUnits[size.unit].fractionDigits), size);
}

QStringList fileSizes(const QList<qint64>& sizes, const QLocale& locale)
{
    // The most fraction digits any size of a unit shows, per unit.
    std::array<int, kUnits.size()> shared {};
    for (const qint64 bytes : sizes) {
        if (belowKilobyte(bytes))
            continue;
        const Measure size = measure(bytes);
        const int digits = kUnits[size.unit].fractionDigits;
        // With 1.5 GB and 2.25 GB the trimmed texts show one and two digits, so two are kept and
        // the second pass writes "1,50 GB" and "2,25 GB". Sizes in MB keep their own count.
        shared[size.unit] = std::max(
            shared[size.unit], shownDigits(numberText(size.value, digits, locale), locale));
    }
    QStringList texts;
    for (const qint64 bytes : sizes) {
        if (const auto small = belowKilobyte(bytes)) {
            texts << *small;
            continue;
        }
        const Measure size = measure(bytes);
        texts << withUnit(locale.toString(size.value, 'f', shared[size.unit]), size);
    }
    return texts;
}

std::pair<QString, QString> fileSizes(qint64 first, qint64 second, const QLocale& locale)
{
    const QStringList texts = fileSizes(QList<qint64> { first, second }, locale);
    return { texts[0], texts[1] };
}

} // namespace OV3::Format
