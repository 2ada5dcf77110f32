/*
 * Maps the SMART status text to a coarse level and to a Polish label. Both methods lower-case the
 * text and test the same words for good and failed disks; a change in one needs the same change in
 * the other.
 */
#include "Models/DiskHealthInfo.h"

DiskHealthInfo::HealthLevel DiskHealthInfo::healthLevel() const
{
    const QString status = smartStatus.toLower();
    if (status == QStringLiteral("verified"))
        return HealthLevel::good;
    // A substring test, so "Failing" and "FAILED" both match.
    if (status.contains(QStringLiteral("fail")))
        return HealthLevel::critical;
    return HealthLevel::undetermined;
}

QString DiskHealthInfo::localizedSmartStatus() const
{
    const QString status = smartStatus.toLower();
    if (status == QStringLiteral("verified"))
        return QStringLiteral("Sprawny");
    if (status.contains(QStringLiteral("fail")))
        return QStringLiteral("Awaria");
    if (status == QStringLiteral("not supported"))
        return QStringLiteral("Nieobsługiwany");
    if (status == QStringLiteral("unknown"))
        return QStringLiteral("Nieznany");
    return smartStatus;
}
