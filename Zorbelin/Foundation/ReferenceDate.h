#pragma once

#include <QDateTime>

#include <optional>

// Dates stored as seconds since 2001-01-01 00:00:00 UTC, the reference date of the
// system's own date encoding, which our JSON files share.

// 2001-01-01 00:00:00 UTC in milliseconds since the Unix epoch.
inline constexpr qint64 referenceEpochMs = 978'307'200'000;

// The seconds (fractions kept) since the reference date.
double referenceSecondsOf(const QDateTime& date);

// The instant so many seconds after the reference date, to the millisecond; none when the
// number is not finite or lies beyond what a date can hold.
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);
