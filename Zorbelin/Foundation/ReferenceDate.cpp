/*
 * Converts dates to and from seconds by shifting the reference epoch: 1.5 seconds becomes
 * 978307201500 ms.
 */
#include "Foundation/ReferenceDate.h"

#include <cmath>

double referenceSecondsOf(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceEpochMs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    const double ms = seconds * 1000.0 + double(referenceEpochMs);
    // The bound fits a qint64 (about 9.22e18), so llround cannot overflow.
    if (!std::isfinite(ms) || std::abs(ms) > 8.64e18)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(ms), Qt::UTC);
}
