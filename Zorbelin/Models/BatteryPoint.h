#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// One timed sample of the charge level and the power source.
struct BatteryPoint {
    QDateTime czas;
    // Per cent, 0 to 100.
    qint64 poziom = 0;
    // On external power at that moment.
    bool naZasilaczu = false;

    // "czas" as seconds since 2001-01-01 UTC, "poziom", "naZasilaczu".
    QJsonObject toJson() const;
    // None unless all three keys hold their kinds: a number, a whole number, a boolean.
    // Other keys are ignored.
    static std::optional<BatteryPoint> fromJson(const QJsonValue& value);

    bool operator==(const BatteryPoint&) const = default;
};
