/*
 * Checks how raw battery properties become a health reading. The properties come from maps built
 * here, from a fake power source, or from Linux power-supply folders that are written to a
 * temporary directory or kept as fixtures. Parse tests start from one sound property map and
 * change a few keys, so a different result comes from those keys alone. Read tests cover the
 * choice between absent, unavailable and available. The last test looks at the machine it runs on,
 * so it asserts only relations that hold with or without a battery.
 */
#include "Services/Health/BatteryHealthService.h"

#include "support/FakePowerSources.h"
#include "support/TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

using Platform::BatteryProperties;
using Platform::PlistValue;
namespace Key = Platform::BatteryKey;

// Lays out one supply as the Linux kernel does: a folder with a type file and a uevent file. A
// failed ASSERT in here returns from this helper only, so the calling test goes on with a
// half-made supply.
void addSupply(const QTemporaryDir& root, const QString& name, const QByteArray& type,
    const QByteArray& scope = {})
{
    QDir(root.path()).mkpath(name);
    QFile typeFile(root.filePath(name + QStringLiteral("/type")));
    ASSERT_TRUE(typeFile.open(QIODevice::WriteOnly));
    typeFile.write(type + "\n");
    QFile uevent(root.filePath(name + QStringLiteral("/uevent")));
    ASSERT_TRUE(uevent.open(QIODevice::WriteOnly));
    uevent.write("POWER_SUPPLY_NAME=" + name.toUtf8() + "\nPOWER_SUPPLY_TYPE=" + type + "\n");
    // The scope line is written only when a scope is given, so both a battery that states one and
    // a battery that doesn't can be tested.
    if (!scope.isEmpty())
        uevent.write("POWER_SUPPLY_SCOPE=" + scope + "\n");
}

bool hasBattery(const QString& root)
{
    return BatteryHealthService::hasBattery(Platform::LinuxPowerSources(root));
}

TEST(BatteryHealthServiceTest, OnlyTheSystemsOwnBatteryCounts)
{
    QTemporaryDir none;
    EXPECT_FALSE(hasBattery(none.path()));
    // A folder that doesn't exist must give the same answer as an empty one.
    EXPECT_FALSE(hasBattery(none.filePath(QStringLiteral("missing"))));

    QTemporaryDir mains;
    addSupply(mains, QStringLiteral("AC"), "Mains");
    // This one has the type Battery as well, but its scope is Device, so the type alone must not
    // be enough to count.
    addSupply(mains, QStringLiteral("hidpp_battery_0"), "Battery", "Device");
    EXPECT_FALSE(hasBattery(mains.path()));

    QTemporaryDir notebook;
    addSupply(notebook, QStringLiteral("AC"), "Mains");
    addSupply(notebook, QStringLiteral("BAT0"), "Battery");
    EXPECT_TRUE(hasBattery(notebook.path()));

    QTemporaryDir scoped;
    addSupply(scoped, QStringLiteral("BAT1"), "Battery", "System");
    EXPECT_TRUE(hasBattery(scoped.path()));
}

// A battery in good order; each case changes some keys.
BatteryProperties healthy()
{
    // The raw and nominal capacities differ (4250 and 4100) so that a result shows which of them
    // was used. Temperature is in hundredths of a degree and voltage in millivolts.
    return {
        { Key::designCapacity, PlistValue::integer(5000) },
        { Key::appleRawMaxCapacity, PlistValue::integer(4250) },
        { Key::nominalChargeCapacity, PlistValue::integer(4100) },
        { Key::cycleCount, PlistValue::integer(312) },
        { Key::temperature, PlistValue::integer(2980) },
        { Key::voltage, PlistValue::integer(12650) },
        { Key::serial, PlistValue::string(QStringLiteral("F8Y2")) },
        { Key::isCharging, PlistValue::boolean(false) },
        { Key::currentCapacity, PlistValue::integer(55) },
        { Key::maxCapacity, PlistValue::integer(100) },
        { Key::externalConnected, PlistValue::boolean(true) },
    };
}

// Starts from healthy() and replaces or adds the given keys. A value left as {} removes its key,
// which keeps "missing" apart from "present but wrong".
BatteryProperties with(std::initializer_list<std::pair<QString, PlistValue>> changes)
{
    BatteryProperties properties = healthy();
    for (const auto& [key, value] : changes) {
        if (value.isNone())
            properties.remove(key);
        else
            properties.insert(key, value);
    }
    return properties;
}

TEST(BatteryHealthServiceTest, CapacitiesDecideWhetherThereIsAReading)
{
    struct Case {
        const char* name;
        BatteryProperties properties;
        std::optional<qint64> current; // none: unavailable
    };
    // The raw capacity wins over the nominal one whenever it is an integer of zero or more. A raw
    // 0 is therefore taken, blocks the fall back to 4100 and leaves no reading, while -5, a
    // boolean or a missing key does fall back. A maximum capacity of 5000 doesn't stand in for
    // either.
    const Case cases[] = {
        { "healthy", healthy(), 4250 },
        { "design zero", with({ { Key::designCapacity, PlistValue::integer(0) } }), {} },
        { "design negative", with({ { Key::designCapacity, PlistValue::integer(-1) } }), {} },
        { "design missing", with({ { Key::designCapacity, {} } }), {} },
        { "design as text",
            with({ { Key::designCapacity, PlistValue::string(QStringLiteral("5000")) } }), {} },
        { "raw zero does not fall back",
            with({ { Key::appleRawMaxCapacity, PlistValue::integer(0) } }), {} },
        { "raw negative falls back",
            with({ { Key::appleRawMaxCapacity, PlistValue::integer(-5) } }), 4100 },
        { "raw missing falls back", with({ { Key::appleRawMaxCapacity, {} } }), 4100 },
        { "raw as boolean falls back",
            with({ { Key::appleRawMaxCapacity, PlistValue::boolean(true) } }), 4100 },
        { "both missing",
            with({ { Key::appleRawMaxCapacity, {} }, { Key::nominalChargeCapacity, {} } }), {} },
        { "nominal zero",
            with({ { Key::appleRawMaxCapacity, {} },
                { Key::nominalChargeCapacity, PlistValue::integer(0) } }),
            {} },
        { "max capacity never counts",
            with({ { Key::appleRawMaxCapacity, {} }, { Key::nominalChargeCapacity, {} },
                { Key::maxCapacity, PlistValue::integer(5000) } }),
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatteryReadResult result = BatteryHealthService::parse(c.properties);
        if (!c.current) {
            EXPECT_EQ(result, BatteryReadResult::unavailable());
            continue;
        }
        // Must be an ASSERT: the lines below dereference info, which is empty unless the result is
        // available.
        ASSERT_EQ(result.kind, BatteryReadResult::Kind::available);
        EXPECT_EQ(result.info->currentCapacitymAh, *c.current);
        // Each case that gives a reading leaves the design capacity of healthy() alone, so 5000
        // holds for them all.
        EXPECT_EQ(result.info->designCapacitymAh, 5000);
    }
}

TEST(BatteryHealthServiceTest, MeasurementsAreConvertedOrDroppedAlone)
{
    // Dereferenced unchecked, which relies on healthy() having both capacities. 2980 becomes 29.8
    // degrees and 12650 becomes 12.65 volts.
    const BatteryHealthInfo full = *BatteryHealthService::parse(healthy()).info;
    EXPECT_DOUBLE_EQ(*full.temperatureCelsius, 29.8);
    EXPECT_DOUBLE_EQ(*full.voltage, 12.65);
    EXPECT_EQ(full.cycleCount, 312);
    EXPECT_EQ(full.serialNumber, QStringLiteral("F8Y2"));
    EXPECT_EQ(full.isCharging, false);
    EXPECT_EQ(full.externalConnected, true);
    EXPECT_EQ(full.chargePercent, 55);
    EXPECT_FALSE(full.id.isNull());
    // The id is new with each parse, even for equal properties, so it can't be used to recognise
    // the same battery again.
    EXPECT_NE(BatteryHealthService::parse(healthy()).info->id, full.id);

    // A negative measurement is dropped by itself. The capacities are still good, so there is an
    // info to dereference.
    const BatteryHealthInfo negative
        = *BatteryHealthService::parse(with({ { Key::temperature, PlistValue::integer(-1) },
                                           { Key::voltage, PlistValue::integer(-12650) },
                                           { Key::cycleCount, PlistValue::integer(-3) } }))
               .info;
    EXPECT_FALSE(negative.temperatureCelsius);
    EXPECT_FALSE(negative.voltage);
    EXPECT_FALSE(negative.cycleCount);

    // Types are not converted: the integer 4127 is no serial number and the integer 1 is not true.
    // A missing key ends the same way, as an empty optional rather than false.
    const BatteryHealthInfo mistyped = *BatteryHealthService::parse(
        with({ { Key::serial, PlistValue::integer(4127) },
            { Key::isCharging, PlistValue::integer(1) }, { Key::externalConnected, {} } }))
                                            .info;
    EXPECT_FALSE(mistyped.serialNumber);
    EXPECT_FALSE(mistyped.isCharging);
    EXPECT_FALSE(mistyped.externalConnected);
}

TEST(BatteryHealthServiceTest, ChargeIsAPerCentOrAShareOfTheMaximum)
{
    struct Case {
        std::optional<qint64> current;
        std::optional<qint64> maximum;
        std::optional<qint64> charge;
    };
    // With a maximum of 100 the current value is already a per cent and is held to 100, so 104
    // gives 100. With another positive maximum it is a share, rounded and not held: 5200 of 5000
    // gives 104, and 2476 of 5000 is 49.52, so 50. A maximum of zero or less, a negative current
    // value or a missing side gives no charge.
    const Case cases[] = {
        { 104, 100, 100 },
        { 55, 100, 55 },
        { 2476, 5000, 50 },
        { 2475, 5000, 50 }, // 49.5 rounds away from zero
        { 5200, 5000, 104 },
        { 40, 0, {} },
        { 40, -100, {} },
        { -1, 100, {} },
        { {}, 100, {} },
        { 40, {}, {} },
    };
    for (const Case& c : cases) {
        // The -999 only marks a missing side in the failure message; no case uses it as a value.
        SCOPED_TRACE(
            testing::Message() << c.current.value_or(-999) << " of " << c.maximum.value_or(-999));
        BatteryProperties properties = healthy();
        // Both keys go first, or a case without a value would silently keep the 55 or 100 of
        // healthy().
        properties.remove(Key::currentCapacity);
        properties.remove(Key::maxCapacity);
        if (c.current)
            properties.insert(Key::currentCapacity, PlistValue::integer(*c.current));
        if (c.maximum)
            properties.insert(Key::maxCapacity, PlistValue::integer(*c.maximum));
        // Info is dereferenced in every case: an unusable charge must leave the rest of the
        // reading in place.
        EXPECT_EQ(BatteryHealthService::parse(properties).info->chargePercent, c.charge);
    }
}

// When a source gives no properties, read() answers by whether it lists a battery: absent if not,
// unavailable if so.
TEST(BatteryHealthServiceTest, WithoutAnEntryTheBatteryListDecides)
{
    FakePowerSources desktop;
    EXPECT_EQ(BatteryHealthService::read(desktop), BatteryReadResult::absent());
    EXPECT_FALSE(BatteryHealthService::hasBattery(desktop));

    FakePowerSources unmeasured;
    unmeasured.setHasInternalBattery(true);
    EXPECT_EQ(BatteryHealthService::read(unmeasured), BatteryReadResult::unavailable());
    EXPECT_TRUE(BatteryHealthService::hasBattery(unmeasured));

    FakePowerSources laptop;
    laptop.setHasInternalBattery(true);
    laptop.setBattery(healthy());
    EXPECT_EQ(BatteryHealthService::read(laptop).info->currentCapacitymAh, 4250);
}

QString fixture(const char* name)
{
    return testFixture(QStringLiteral("power_supply/") + QLatin1String(name));
}

TEST(BatteryHealthServiceTest, KernelSuppliesBecomeRegistryProperties)
{
    const auto charge = Platform::LinuxPowerSources(fixture("charge-laptop")).smartBattery();
    ASSERT_TRUE(charge);
    // The whole map is compared, so an extra key fails too. Units match those of healthy(), which
    // lets parse() treat both kinds of source alike; there is no nominal capacity here.
    const BatteryProperties chargeExpected = {
        { Key::designCapacity, PlistValue::integer(5000) },
        { Key::appleRawMaxCapacity, PlistValue::integer(4250) },
        { Key::cycleCount, PlistValue::integer(312) },
        { Key::temperature, PlistValue::integer(2980) },
        { Key::voltage, PlistValue::integer(12650) },
        { Key::serial, PlistValue::string(QStringLiteral("4127")) },
        { Key::isCharging, PlistValue::boolean(false) },
        { Key::currentCapacity, PlistValue::integer(80) },
        { Key::maxCapacity, PlistValue::integer(100) },
        { Key::externalConnected, PlistValue::boolean(false) },
    };
    EXPECT_EQ(*charge, chargeExpected);

    // 57 Wh and 45.82 Wh at 15.4 V; no cycle counter; the adapter on USB-C, not the barrel.
    const auto energy = Platform::LinuxPowerSources(fixture("energy-laptop")).smartBattery();
    ASSERT_TRUE(energy);
    // Energy becomes charge through the 15.4 V: 57 Wh / 15.4 V is 3701 mAh and 45.82 Wh / 15.4 V
    // is 2975 mAh. The present voltage of 16.921 V is reported but not used for this; it would
    // give about 3369. Cycle count, temperature and serial are left out, not set to zero.
    const BatteryProperties energyExpected = {
        { Key::designCapacity, PlistValue::integer(3701) },
        { Key::appleRawMaxCapacity, PlistValue::integer(2975) },
        { Key::voltage, PlistValue::integer(16921) },
        { Key::isCharging, PlistValue::boolean(true) },
        { Key::currentCapacity, PlistValue::integer(65) },
        { Key::maxCapacity, PlistValue::integer(100) },
        { Key::externalConnected, PlistValue::boolean(true) },
    };
    EXPECT_EQ(*energy, energyExpected);

    const Platform::LinuxPowerSources mouse(fixture("desktop-mouse"));
    EXPECT_FALSE(mouse.smartBattery());
    EXPECT_EQ(BatteryHealthService::read(mouse), BatteryReadResult::absent());

    // No properties here either, yet the answer is unavailable instead of absent, as for the fake
    // source that lists a battery without measurements.
    const Platform::LinuxPowerSources removed(fixture("battery-removed"));
    EXPECT_FALSE(removed.smartBattery());
    EXPECT_EQ(BatteryHealthService::read(removed), BatteryReadResult::unavailable());
}

TEST(BatteryHealthServiceTest, TheRealPowerSourcesGiveAConsistentReading)
{
    // Without a folder argument this reads the real machine, so no exact values can be expected.
    const Platform::LinuxPowerSources machine;
    const BatteryReadResult result = BatteryHealthService::read(machine);
    if (!BatteryHealthService::hasBattery(machine))
        EXPECT_EQ(result, BatteryReadResult::absent());
    else
        EXPECT_NE(result.kind, BatteryReadResult::Kind::absent);
    // Holds both ways: info is there exactly when the kind is available. Callers may test either
    // one.
    EXPECT_EQ(result.info.has_value(), result.kind == BatteryReadResult::Kind::available);
    if (result.info) {
        EXPECT_GT(result.info->currentCapacitymAh, 0);
        EXPECT_GT(result.info->designCapacitymAh, 0);
    }
}

} // namespace
