#include "Foundation/OV3Format.h"

#include "Foundation/OV3Plural.h"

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

struct UnitForms {
    const char16_t* one;
    const char16_t* few;
    const char16_t* many;
};

constexpr UnitForms years { u"rok", u"lata", u"lat" };
constexpr UnitForms months { u"miesiąc", u"miesiące", u"miesięcy" };
constexpr UnitForms weeks { u"tydzień", u"tygodnie", u"tygodni" };
constexpr UnitForms days { u"dzień", u"dni", u"dni" };
constexpr UnitForms hours { u"godzinę", u"godziny", u"godzin" };
constexpr UnitForms minutes { u"minutę", u"minuty", u"minut" };
constexpr UnitForms seconds { u"sekundę", u"sekundy", u"sekund" };

// Whole months from `from` to `to` (from <= to), a month added as the calendar adds it:
// the 31st of January plus one month is the last day of February.
qint64 wholeMonths(const QDateTime& from, const QDateTime& to)
{
    const QDate start = from.date();
    const QDate end = to.date();
    qint64 months = qint64(end.year() - start.year()) * 12 + (end.month() - start.month());
    while (months > 0 && from.addMonths(int(months)) > to)
        --months;
    return months;
}

// The largest unit in which the span from `from` to `to` (from <= to) is whole, and how
// many of it.
std::pair<qint64, UnitForms> largestWholeUnit(const QDateTime& from, const QDateTime& to)
{
    const qint64 monthCount = wholeMonths(from, to);
    if (monthCount >= 12)
        return { monthCount / 12, years };
    if (monthCount > 0)
        return { monthCount, months };
    qint64 dayCount = from.daysTo(to);
    while (dayCount > 0 && from.addDays(dayCount) > to)
        --dayCount;
    if (dayCount >= 7)
        return { dayCount / 7, weeks };
    if (dayCount > 0)
        return { dayCount, days };
    const qint64 secondCount = from.secsTo(to);
    if (secondCount >= 3600)
        return { secondCount / 3600, hours };
    if (secondCount >= 60)
        return { secondCount / 60, minutes };
    return { secondCount, seconds };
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

QString relativeDate(const QDateTime& date, const QDateTime& now)
{
    const QDateTime there = date.toLocalTime();
    const QDateTime here = now.toLocalTime();
    const bool past = there < here;
    const auto [amount, unit]
        = past ? largestWholeUnit(there, here) : largestWholeUnit(here, there);
    const QString counted = ov3Plural(amount, QString::fromUtf16(unit.one),
        QString::fromUtf16(unit.few), QString::fromUtf16(unit.many));
    if (past)
        return counted + QStringLiteral(" temu");
    QString future = QStringLiteral("za ");
    future += counted;
    return future;
}

} // namespace OV3::Format
