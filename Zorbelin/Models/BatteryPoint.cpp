/*
 * Converts a battery sample to and from its JSON object; both directions use the same three keys
 * and the reference-date helpers.
 */
#include "Models/BatteryPoint.h"

#include "Foundation/JsonInteger.h"
#include "Foundation/ReferenceDate.h"

QJsonObject BatteryPoint::toJson() const
{
    return {
        { QLatin1String("czas"), referenceSecondsOf(czas) },
        { QLatin1String("poziom"), poziom },
        { QLatin1String("naZasilaczu"), naZasilaczu },
    };
}

std::optional<BatteryPoint> BatteryPoint::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue czas = value[QLatin1String("czas")];
    const auto poziom = integerOf(value[QLatin1String("poziom")]);
    const QJsonValue naZasilaczu = value[QLatin1String("naZasilaczu")];
    if (!czas.isDouble() || !poziom || !naZasilaczu.isBool())
        return std::nullopt;
    const auto when = dateFromReferenceSeconds(czas.toDouble());
    if (!when)
        return std::nullopt;
    return BatteryPoint { *when, *poziom, naZasilaczu.toBool() };
}
