/*
 * Checks what is worked out from a battery reading: the health percentage, a verdict in words and
 * a label for the power source. The helper sets only the two capacities, and the tests add the
 * optional fields they are about. An empty optional means unknown, which the tables keep apart
 * from false.
 */
#include "Models/BatteryHealthInfo.h"

#include <gtest/gtest.h>

namespace
{

// With the default design capacity, 50 mAh make one percent, so 4250 gives 85.
BatteryHealthInfo reading(qint64 current, qint64 design = 5000)
{
    BatteryHealthInfo info;
    info.currentCapacitymAh = current;
    info.designCapacitymAh = design;
    return info;
}

TEST(BatteryHealthInfoTest, HealthIsTheRoundedShareOfTheDesignCapacity)
{
    EXPECT_EQ(reading(4250).healthPercent(), 85);
    EXPECT_EQ(reading(3990).healthPercent(), 80);
    EXPECT_EQ(reading(3975).healthPercent(), 80); // 79.5
    // 79.48 percent rounds down, where the 79.5 above rounds up.
    EXPECT_EQ(reading(3974).healthPercent(), 79);
    // A battery above its design capacity is not capped at 100.
    EXPECT_EQ(reading(5100).healthPercent(), 102);
    // A design capacity of zero or less gives 0, so there is no division by zero.
    EXPECT_EQ(reading(4000, 0).healthPercent(), 0);
    EXPECT_EQ(reading(4000, -10).healthPercent(), 0);
}

TEST(BatteryHealthInfoTest, VerdictFollowsHealthAndCycles)
{
    struct Case {
        qint64 current;
        std::optional<qint64> cycles;
        QString verdict;
    };
    // The rows sit on both sides of each boundary. At 80% the verdict is good up to 1000 cycles,
    // and 1001 brings the warning about cycles. Below 80% the cycles no longer matter: 50% is worn
    // and 49% heavily worn, even with 2000 cycles. An unknown count just drops the cycles from the
    // good verdict.
    const Case cases[] = {
        { 4250, 312,
            QStringLiteral("Odczyt pojemności wskazuje dobrą kondycję: 85% wartości fabrycznej po "
                           "312 cyklach.") },
        { 4600, {},
            QStringLiteral("Odczyt pojemności wskazuje dobrą kondycję: 92% wartości fabrycznej.") },
        { 4000, 1000,
            QStringLiteral("Odczyt pojemności wskazuje dobrą kondycję: 80% wartości fabrycznej po "
                           "1000 cyklach.") },
        { 4000, 1,
            QStringLiteral("Odczyt pojemności wskazuje dobrą kondycję: 80% wartości fabrycznej po "
                           "1 cyklach.") },
        { 4000, 1001,
            QStringLiteral("Bateria zachowuje pojemność, ale liczba cykli jest wysoka. Z czasem "
                           "pojemność może spadać.") },
        { 3950, 10,
            QStringLiteral(
                "Bateria zużyta - trzyma już tylko 79% fabrycznej pojemności. Działa, ale "
                "krócej na jednym ładowaniu. Warto zaplanować wymianę.") },
        { 2500, {},
            QStringLiteral(
                "Bateria zużyta - trzyma już tylko 50% fabrycznej pojemności. Działa, ale "
                "krócej na jednym ładowaniu. Warto zaplanować wymianę.") },
        { 2450, 2000,
            QStringLiteral("Bateria mocno zużyta - trzyma tylko 49% fabrycznej pojemności. Czas na "
                           "wymianę, jeśli zależy Ci na czasie pracy bez ładowarki.") },
    };
    for (const Case& c : cases) {
        BatteryHealthInfo info = reading(c.current);
        info.cycleCount = c.cycles;
        EXPECT_EQ(info.plainVerdict(), c.verdict);
    }
}

TEST(BatteryHealthInfoTest, LabelNamesThePowerSourceFirstMatchWins)
{
    struct Case {
        std::optional<bool> charging;
        std::optional<bool> external;
        std::optional<qint64> charge;
        QString label;
    };
    // Charging is judged first and wins even when external power reads false. After that external
    // power decides, and if it is unknown the label says so and leaves out the charge, even a
    // known one. Elsewhere a known charge is added as it stands, 104 included.
    const Case cases[] = {
        { true, false, 80, QStringLiteral("Ładuje się · 80 %") },
        { true, {}, {}, QStringLiteral("Ładuje się") },
        { false, {}, 40, QStringLiteral("Brak odczytu źródła zasilania") },
        { {}, {}, {}, QStringLiteral("Brak odczytu źródła zasilania") },
        { false, true, 100, QStringLiteral("Zasilacz podłączony, bateria pełna · 100 %") },
        { {}, true, {}, QStringLiteral("Zasilacz podłączony, bateria pełna") },
        { false, false, 104, QStringLiteral("Na baterii, rozładowywanie · 104 %") },
    };
    for (const Case& c : cases) {
        BatteryHealthInfo info = reading(4000);
        info.isCharging = c.charging;
        info.externalConnected = c.external;
        info.chargePercent = c.charge;
        EXPECT_EQ(info.powerSourceLabel(), c.label);
    }
}

} // namespace
