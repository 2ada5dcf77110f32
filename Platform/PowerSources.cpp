/*
 * Turns the text files under a power-supply folder into battery properties. Both public calls
 * begin with readSupplies, which reads the folder afresh into Supply values, so the root path is
 * the only state they share. smartBattery takes the first internal battery, converts its figures
 * through number and capacity, then goes over the same list again for external power. A missing or
 * unparsable figure travels as an empty optional, and its key is left out.
 */
#include "Platform/PowerSources.h"

#include "Platform/FolderListing.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace Platform
{

template <> std::shared_ptr<PowerSources> Seam<PowerSources>::makeDefault()
{
    return std::make_shared<LinuxPowerSources>();
}

namespace
{

struct Supply {
    QByteArray type;
    // The uevent's POWER_SUPPLY_* lines without the prefix.
    QMap<QByteArray, QByteArray> values;

    // A missing key gives none just as malformed text does, because toLongLong fails on an empty
    // array; a real 0 stays distinct from "not given".
    std::optional<qint64> number(const QByteArray& key) const
    {
        bool ok = false;
        const qint64 value = values.value(key).trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    }

    bool isInternalBattery() const
    {
        if (type != "Battery")
            return false;
        const QByteArray scope = values.value("SCOPE");
        return scope.isEmpty() || scope == "System";
    }
};

// A file that cannot be opened reads like an empty one.
QByteArray readTrimmed(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

QList<Supply> readSupplies(const QString& root)
{
    QList<Supply> supplies;
    const QDir folder(root);
    const QStringList names = FileSystem::sortedNames(root);
    for (const QString& name : names) {
        Supply supply;
        supply.type = readTrimmed(folder.filePath(name + QStringLiteral("/type")));
        const QList<QByteArray> lines
            = readTrimmed(folder.filePath(name + QStringLiteral("/uevent"))).split('\n');
        for (const QByteArray& line : lines) {
            const qsizetype equals = line.indexOf('=');
            if (!line.startsWith("POWER_SUPPLY_") || equals < 0)
                continue;
            // The prefix is 13 characters long: in POWER_SUPPLY_CAPACITY=87 the sign is at 21, so
            // the key is the 8 characters CAPACITY. Splitting at the first sign keeps later ones
            // in the value.
            supply.values.insert(line.mid(13, equals - 13), line.mid(equals + 1));
        }
        // Older kernels give the type only in its own file, newer ones in both.
        if (supply.type.isEmpty())
            supply.type = supply.values.value("TYPE");
        supplies.append(supply);
    }
    return supplies;
}

qint64 rounded(double value)
{
    return std::llround(value);
}

// mAh from the charge figure (µAh), else from the energy figure (µWh) over the minimum
// design voltage (µV).
std::optional<qint64> capacity(const Supply& battery, const QByteArray& suffix)
{
    if (const auto charge = battery.number("CHARGE_" + suffix))
        return rounded(double(*charge) / 1000.0);
    const auto energy = battery.number("ENERGY_" + suffix);
    const auto volts = battery.number("VOLTAGE_MIN_DESIGN");
    // A zero voltage would otherwise be divided by below.
    if (!energy || !volts || *volts <= 0)
        return std::nullopt;
    // 57000000 µWh at 11400000 µV gives 5000 mAh.
    return rounded(double(*energy) * 1000.0 / double(*volts));
}

} // namespace

LinuxPowerSources::LinuxPowerSources(QString root)
    : root_(std::move(root))
{
}

std::optional<BatteryProperties> LinuxPowerSources::smartBattery() const
{
    const QList<Supply> supplies = readSupplies(root_);
    const auto battery = std::ranges::find_if(supplies, &Supply::isInternalBattery);
    // A battery without a PRESENT line is kept, as an empty optional does not equal 0.
    if (battery == supplies.end() || battery->number("PRESENT") == 0)
        return std::nullopt;

    BatteryProperties properties;
    auto put = [&](const QString& key, std::optional<qint64> value) {
        if (value)
            properties.insert(key, PlistValue::integer(*value));
    };
    put(BatteryKey::designCapacity, capacity(*battery, "FULL_DESIGN"));
    put(BatteryKey::appleRawMaxCapacity, capacity(*battery, "FULL"));
    // The kernel's 0 means the battery does not count its cycles.
    if (const auto cycles = battery->number("CYCLE_COUNT"); cycles && *cycles != 0)
        put(BatteryKey::cycleCount, cycles);
    // Tenths of a degree become hundredths: 298 turns into 2980, which is 29.8 °C.
    if (const auto tenths = battery->number("TEMP"))
        put(BatteryKey::temperature, *tenths * 10);
    if (const auto microvolts = battery->number("VOLTAGE_NOW"))
        put(BatteryKey::voltage, rounded(double(*microvolts) / 1000.0));
    const QByteArray serial = battery->values.value("SERIAL_NUMBER").trimmed();
    if (!serial.isEmpty())
        properties.insert(BatteryKey::serial, PlistValue::string(QString::fromUtf8(serial)));
    const QByteArray status = battery->values.value("STATUS");
    // Any other status, such as an absent one, leaves the key out rather than guessing.
    if (status == "Charging")
        properties.insert(BatteryKey::isCharging, PlistValue::boolean(true));
    else if (status == "Discharging" || status == "Full" || status == "Not charging")
        properties.insert(BatteryKey::isCharging, PlistValue::boolean(false));
    // The charge level is a percentage, not mAh, so its maximum is 100 and the two keys must be
    // set together.
    if (const auto percent = battery->number("CAPACITY")) {
        put(BatteryKey::currentCapacity, percent);
        put(BatteryKey::maxCapacity, 100);
    }

    // Stays empty until a supply reports ONLINE, so "unknown" differs from "unplugged"; Mains at 0
    // and USB at 1 give true.
    std::optional<bool> external;
    for (const Supply& supply : supplies) {
        if (supply.type != "Mains" && supply.type != "USB")
            continue;
        if (const auto online = supply.number("ONLINE"))
            external = external.value_or(false) || *online != 0;
    }
    if (external)
        properties.insert(BatteryKey::externalConnected, PlistValue::boolean(*external));
    return properties;
}

// PRESENT is not looked at here, so this can be true while smartBattery gives none.
bool LinuxPowerSources::hasInternalBattery() const
{
    return std::ranges::any_of(readSupplies(root_), &Supply::isInternalBattery);
}

} // namespace Platform
