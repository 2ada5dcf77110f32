#pragma once

#include <QDateTime>
#include <QString>

// The Polish formats every number shown to the user goes through.
namespace OV3::Format
{

// Whole numbers with a no-break space (U+00A0) between groups of three digits, four-digit
// numbers included ("1 000"); the Polish minus sign before the first digit.
QString count(qint64 value);

// A fraction (1.0 is 100 per cent) rounded to a whole per cent, halves away from zero,
// then " %". A fraction that is not finite, or too large to count, gives "— %".
QString percent(double fraction);

// The local clock time as "H:mm" (no leading zero on the hour, no seconds).
QString time(const QDateTime& dateTime);

// How far `date` lies from `now`, in the largest whole calendar unit of the two in local
// time (years, months, weeks, days, hours, minutes, seconds), in Polish: "3 dni temu",
// "1 tydzień temu", "za 1 godzinę"; the same instant is "za 0 sekund".
QString relativeDate(const QDateTime& date, const QDateTime& now);

} // namespace OV3::Format
