#include "Foundation/OV3Format.h"

#include <QLocale>

#include <cmath>

namespace OV3::Format
{

namespace
{

const QLocale& polish()
{
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}

} // namespace

QString count(qint64 value)
{
    // Qt's Polish rule leaves four-digit numbers ungrouped, so the grouping is done here.
    // The magnitude is taken unsigned so the most negative value has one too.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return value < 0 ? polish().negativeSign() + digits : digits;
}

QString percent(double fraction)
{
    const double rounded = std::round(fraction * 100.0);
    // 2^63 is exact in a double; anything at or beyond it does not fit a qint64.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(rounded) || rounded >= limit || rounded < -limit)
        return QStringLiteral("— %");
    return QString::number(qint64(rounded)) + QStringLiteral(" %");
}

QString time(const QDateTime& dateTime)
{
    return polish().toString(dateTime.toLocalTime(), QStringLiteral("H:mm"));
}

} // namespace OV3::Format
