/*
 * Checks the Polish texts that describe temperatures, fans and the battery in the menu bar, its
 * tooltip and its menu rows. The helpers build readings with some values missing, and tables of
 * cases compare the finished text. TemperatureLevel supplies the word for a temperature, which the
 * sensor rows append to the number. Missing values are left out of the title and tooltip, but a
 * row keeps its place and says that there is no reading.
 */
#include "Services/Monitor/StatusItemTexts.h"
#include "Services/Monitor/TemperatureLevel.h"

#include <gtest/gtest.h>

namespace
{

using Kind = TemperatureService::Kind;

// The order is processor, graphics, disk, battery; the last two may be left out, and then count as
// unknown.
TemperatureReading reading(std::optional<double> cpu, std::optional<double> gpu,
    std::optional<double> disk = std::nullopt, std::optional<double> battery = std::nullopt)
{
    return { cpu, gpu, disk, battery, {} };
}

BatteryHealthInfo battery(
    std::optional<qint64> percent, std::optional<bool> charging, std::optional<bool> external)
{
    BatteryHealthInfo info;
    info.chargePercent = percent;
    info.isCharging = charging;
    info.externalConnected = external;
    return info;
}

TEST(TemperatureLevelTest, EachKindHasItsThresholds)
{
    // A threshold belongs to the level it opens: 60 is already normal for a processor while 59.9
    // is still cool. The same number means different things per kind, as 45 is normal for a disk
    // and hot for a battery.
    const std::tuple<Kind, double, const char*> cases[] = {
        { Kind::cpu, 59.9, "chłodno" },
        { Kind::cpu, 60, "w normie" },
        { Kind::gpu, 80, "ciepło" },
        { Kind::cpu, 94.9, "ciepło" },
        { Kind::cpu, 95, "gorąco" },
        { Kind::disk, 44.9, "chłodno" },
        { Kind::disk, 45, "w normie" },
        { Kind::disk, 55, "ciepło" },
        { Kind::disk, 65, "gorąco" },
        { Kind::battery, 34.9, "chłodno" },
        { Kind::battery, 35, "w normie" },
        { Kind::battery, 40, "ciepło" },
        { Kind::battery, 45, "gorąco" },
    };
    for (const auto& [kind, celsius, word] : cases)
        EXPECT_EQ(TemperatureLevel::word(kind, celsius), QString::fromUtf8(word)) << celsius;
    EXPECT_EQ(TemperatureLevel::word(Kind::disk, std::nullopt), QStringLiteral("brak odczytu"));
}

TEST(StatusItemTextsTest, TheTitleShowsWhatIsKnownInItsOrder)
{
    const QList<FanReading> fans { { 0, 1799.9, std::nullopt }, { 1, 1200, 6000 } };
    const QList<FanReading> still { { 0, 0, std::nullopt } };
    // Temperatures are rounded, 52.5 to 53 and 47.49 to 47, while the fan speed is cut, 1799.9 to
    // 1799, and one of the two fans is shown. A fan at 0 adds nothing. The disk appears when both
    // processor and graphics are missing, and the battery's own temperature does not replace them.
    const std::tuple<TemperatureReading, QList<FanReading>, std::optional<BatteryHealthInfo>,
        const char*>
        cases[] = {
            { reading(52.5, 47.49), fans, battery(85, true, true), "53° · 47° · 1799 obr · 85%" },
            { reading(std::nullopt, std::nullopt, 41), {}, std::nullopt, "41°" },
            // The graphics value stands in for the disk's, never beside it.
            { reading(std::nullopt, 48, 41), still, std::nullopt, "48°" },
            { reading(50, std::nullopt, 41), still, std::nullopt, "50°" },
            // A battery part only with a known charge.
            { reading(std::nullopt, std::nullopt, std::nullopt, 31), {},
                battery(std::nullopt, false, false), "-°" },
            { reading(std::nullopt, std::nullopt), {}, std::nullopt, "-°" },
        };
    for (const auto& [sample, fanList, info, title] : cases)
        EXPECT_EQ(StatusItemTexts::menuBarTitle(sample, fanList, info), QString::fromUtf8(title));
}

TEST(StatusItemTextsTest, TheToolTipNamesEachReading)
{
    // Charging is named before the power adapter when both are true; the adapter is named when the
    // battery is not charging, and with both unknown the text says it runs on battery. Fans that
    // stand still are mentioned here, although the title omits them.
    const std::tuple<TemperatureReading, QList<FanReading>, std::optional<BatteryHealthInfo>,
        const char*>
        cases[] = {
            { reading(52, 48), { { 0, 1800, std::nullopt } }, battery(85, true, true),
                "Zorbelin - Procesor 52°C, Grafika 48°C, Wentylator 1800 obr./min, Bateria 85 % "
                "(ładuje się)" },
            { reading(std::nullopt, std::nullopt, 40.5), { { 0, 0, std::nullopt } },
                battery(20, false, true),
                "Zorbelin - Dysk 41°C, Wentylatory stoją, Bateria 20 % (zasilacz)" },
            { reading(std::nullopt, std::nullopt), {}, battery(20, std::nullopt, std::nullopt),
                "Zorbelin - Bateria 20 % (na baterii)" },
            { reading(std::nullopt, std::nullopt), {}, std::nullopt, "Zorbelin" },
        };
    for (const auto& [sample, fans, info, tip] : cases)
        EXPECT_EQ(StatusItemTexts::menuBarToolTip(sample, fans, info), QString::fromUtf8(tip));
}

TEST(StatusItemTextsTest, RowsKeepTheirLabelAndSayTheLevel)
{
    EXPECT_EQ(StatusItemTexts::sensorRow(QStringLiteral("Procesor: -"), Kind::cpu, 52.4),
        QStringLiteral("Procesor: 52 °C · chłodno"));
    // The label up to the colon is taken from the row's present title, so the old value and level
    // are replaced, not added to.
    EXPECT_EQ(StatusItemTexts::sensorRow(
                  QStringLiteral("Bateria: 31 °C · chłodno"), Kind::battery, std::nullopt),
        QStringLiteral("Bateria: — · brak odczytu"));
    EXPECT_EQ(StatusItemTexts::fanRow({ { 0, 1800, std::nullopt }, { 1, 1750.9, std::nullopt } }),
        QStringLiteral("Wentylatory: 1800 · 1750 obr./min"));
    // Less than one whole turn counts as standing still, whereas an empty list below means the
    // fans were not read.
    EXPECT_EQ(StatusItemTexts::fanRow({ { 0, 0.4, std::nullopt } }),
        QStringLiteral("Wentylatory: stoją, Mac jest chłodny"));
    EXPECT_EQ(StatusItemTexts::fanRow({}), QStringLiteral("Wentylatory: brak odczytu"));
}

} // namespace
