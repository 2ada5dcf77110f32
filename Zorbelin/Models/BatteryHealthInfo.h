#pragma once

#include <QString>
#include <QUuid>

#include <optional>

// One reading of the internal battery. A record always has positive capacities.
struct BatteryHealthInfo {
    QUuid id;
    qint64 currentCapacitymAh = 0;
    qint64 designCapacitymAh = 0;
    std::optional<qint64> cycleCount;
    std::optional<double> temperatureCelsius;
    std::optional<double> voltage;
    std::optional<QString> serialNumber;
    std::optional<bool> isCharging;
    std::optional<bool> externalConnected;
    std::optional<qint64> chargePercent;

    // Full-charge over design capacity in per cent, halves away from zero, not capped; 0
    // without a design capacity.
    qint64 healthPercent() const;
    // Where the power comes from, with the charge after " · " when known.
    QString powerSourceLabel() const;
    // The battery's condition in one plain sentence.
    QString plainVerdict() const;

    bool operator==(const BatteryHealthInfo&) const = default;
};

// The outcome of one battery reading.
struct BatteryReadResult {
    enum class Kind {
        // A reading with usable capacities.
        available,
        // The machine has no battery.
        absent,
        // There is a battery, but its capacities cannot be measured now.
        unavailable,
    };

    Kind kind = Kind::absent;
    // Present exactly when the kind is available.
    std::optional<BatteryHealthInfo> info;

    static BatteryReadResult available(BatteryHealthInfo reading)
    {
        return { Kind::available, std::move(reading) };
    }
    static BatteryReadResult absent() { return { Kind::absent, std::nullopt }; }
    static BatteryReadResult unavailable() { return { Kind::unavailable, std::nullopt }; }

    bool operator==(const BatteryReadResult&) const = default;
};
