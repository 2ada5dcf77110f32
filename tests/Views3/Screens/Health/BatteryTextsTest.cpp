/*
 * Pins down the texts, colours and statuses that the battery screen derives from a reading,
 * without any widgets. Most checks are tables with values on both sides of a limit, so a limit
 * moved by one fails. The overall grade, the separate rows, the subtitle, the time on battery and
 * the choice of the main card are each tested as plain functions of their input. Helpers build a
 * reading from a health percentage and pick out one row by its label.
 */
#include "Views3/Screens/Health/BatteryTexts.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using BatteryTexts::Row;

// With a design capacity of 1000, ten units of charge are one percent: a health of 49 becomes 490
// of 1000, exactly 49%, so no rounding blurs the limits. Everything else stays unset unless a test
// fills it in.
BatteryHealthInfo reading(qint64 health, std::optional<qint64> cycles = std::nullopt)
{
    BatteryHealthInfo info;
    info.designCapacitymAh = 1000;
    info.currentCapacitymAh = health * 10;
    info.cycleCount = cycles;
    return info;
}

// Health decides first: below 50 the battery is to be replaced, from 50 to 79 it is worn. From 80
// up it is good, unless it has more than 1000 cycles, which makes it worn; exactly 1000 is still
// good. An unknown cycle count doesn't lower the grade.
TEST(BatteryTextsTest, GradeByHealthThenCycles)
{
    struct Case {
        qint64 health;
        std::optional<qint64> cycles;
        const char* text;
        QColor color;
        OV3BadgeKind badge;
    };
    const Case cases[] = {
        { 49, {}, "Do wymiany", OV3::Palette::red(), OV3BadgeKind::impactHigh },
        { 50, {}, "Zużyta", OV3::Palette::amber(), OV3BadgeKind::warn },
        { 79, 10, "Zużyta", OV3::Palette::amber(), OV3BadgeKind::warn },
        { 80, 1000, "Dobra", OV3::Palette::toggleOn(), OV3BadgeKind::impactLow },
        { 80, 1001, "Zużyta", OV3::Palette::amber(), OV3BadgeKind::warn },
        { 95, {}, "Dobra", OV3::Palette::toggleOn(), OV3BadgeKind::impactLow },
    };
    for (const Case& c : cases) {
        const BatteryTexts::Grade grade = BatteryTexts::gradeOf(reading(c.health, c.cycles));
        EXPECT_EQ(grade.text, QString::fromUtf8(c.text)) << c.health;
        EXPECT_EQ(grade.color, c.color) << c.health;
        EXPECT_EQ(grade.badge, c.badge) << c.health;
    }
    // The health row grades by health alone.
    EXPECT_EQ(BatteryTexts::batteryRows(reading(80, 1001))[0],
        (Row { "Kondycja", "80%", "dobra", OV3ValueStatus::ok }));
    EXPECT_EQ(BatteryTexts::batteryRows(reading(49))[0],
        (Row { "Kondycja", "49%", "do wymiany", OV3ValueStatus::bad }));
    EXPECT_EQ(BatteryTexts::batteryRows(reading(79))[0],
        (Row { "Kondycja", "79%", "zużyta", OV3ValueStatus::warn }));
}

// The row with this label, or an empty one.
Row rowOf(const BatteryHealthInfo& info, const QString& label)
{
    for (const Row& row : BatteryTexts::batteryRows(info))
        if (row.label == label)
            return row;
    return {};
}

TEST(BatteryTextsTest, RowsGradeTheirOwnReadings)
{
    struct Cycles {
        qint64 count;
        const char* assessment;
        OV3ValueStatus status;
    };
    // The assessment changes at 300, 800 and 1000 cycles, and the status turns to a warning at
    // 800. Even 1000 gives only a warning in this row. The first entry names its type because the
    // element type of the list is deduced from it; the bare braces after it can't supply one.
    for (const Cycles c :
        { Cycles { 299, "niskie", OV3ValueStatus::ok }, { 300, "normalne", OV3ValueStatus::ok },
            { 799, "normalne", OV3ValueStatus::ok }, { 800, "podwyższone", OV3ValueStatus::warn },
            { 999, "podwyższone", OV3ValueStatus::warn },
            { 1000, "wysokie", OV3ValueStatus::warn } }) {
        const Row row = rowOf(reading(90, c.count), QStringLiteral("Cykle ładowania"));
        EXPECT_EQ(
            row, (Row { "Cykle ładowania", QString::number(c.count), c.assessment, c.status }));
    }
    struct Temperature {
        double celsius;
        const char* value;
        const char* assessment;
        OV3ValueStatus status;
    };
    // The grade follows the measured value and not the rounded one that is shown: 35.0 and 35.4
    // both read 35°C, but the second is already elevated. In the same way 45.0 is elevated, while
    // 45.5 is high and shown as 46°C.
    for (const Temperature t : { Temperature { 35.0, "35°C", "dobra", OV3ValueStatus::ok },
             { 35.4, "35°C", "podwyższona", OV3ValueStatus::warn },
             { 45.0, "45°C", "podwyższona", OV3ValueStatus::warn },
             { 45.5, "46°C", "wysoka", OV3ValueStatus::bad } }) {
        BatteryHealthInfo info = reading(90);
        info.temperatureCelsius = t.celsius;
        EXPECT_EQ(rowOf(info, QStringLiteral("Temperatura")),
            (Row { "Temperatura", QString::fromUtf8(t.value), QString::fromUtf8(t.assessment),
                t.status }));
    }
    // One reading is changed step by step from here on, so each check depends on the fields set
    // before it.
    BatteryHealthInfo info = reading(90);
    info.chargePercent = 19;
    info.voltage = 12.654;
    info.externalConnected = false;
    EXPECT_EQ(rowOf(info, QStringLiteral("Naładowanie")),
        (Row { "Naładowanie", "19 %", "niski", OV3ValueStatus::warn }));
    EXPECT_EQ(rowOf(info, QStringLiteral("Napięcie")),
        (Row { "Napięcie", "12.65 V", "aktualne", OV3ValueStatus::ok }));
    EXPECT_EQ(rowOf(info, QStringLiteral("Stan")).status, OV3ValueStatus::ok);
    // 20 is the first charge level without a warning, and it has no assessment text.
    info.chargePercent = 20;
    EXPECT_EQ(rowOf(info, QStringLiteral("Naładowanie")),
        (Row { "Naładowanie", "20 %", "", OV3ValueStatus::ok }));
    // Unset is not the same as false: an adapter known to be unplugged is fine, an unknown power
    // source is a warning.
    info.externalConnected.reset();
    EXPECT_EQ(rowOf(info, QStringLiteral("Stan")),
        (Row { "Stan", "Brak odczytu źródła zasilania", "", OV3ValueStatus::warn }));
    // Charging alone settles the state, even though the power source is still unknown.
    info.isCharging = true;
    EXPECT_EQ(rowOf(info, QStringLiteral("Stan")).status, OV3ValueStatus::ok);
    // A temperature that is no number leaves its row out rather than show a made-up degree.
    info.temperatureCelsius = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(rowOf(info, QStringLiteral("Temperatura")).label, QString());
}

TEST(BatteryTextsTest, MissingReadingsLeaveOutTheirRowsAndSubtitlePart)
{
    // Only the two capacities are known here. The state row stays all the same, as it has a text
    // for an unknown source.
    BatteryHealthInfo bare = reading(85);
    bare.serialNumber = QString();
    QStringList labels;
    for (const Row& row : BatteryTexts::batteryRows(bare))
        labels << row.label;
    EXPECT_EQ(
        labels, (QStringList { "Kondycja", "Faktyczna pojemność", "Pojemność fabryczna", "Stan" }));
    EXPECT_EQ(BatteryTexts::paramsSubtitle(bare), QStringLiteral("Pojemność fabryczna 1000 mAh"));

    BatteryHealthInfo full = reading(85, 12);
    full.temperatureCelsius = 30;
    full.voltage = 12;
    full.chargePercent = 50;
    full.serialNumber = QStringLiteral("F8Y2");
    labels.clear();
    for (const Row& row : BatteryTexts::batteryRows(full))
        labels << row.label;
    // The order counts as well as the presence: the optional rows take fixed places between the
    // others, and the serial number comes last.
    EXPECT_EQ(labels,
        (QStringList { "Kondycja", "Faktyczna pojemność", "Pojemność fabryczna", "Cykle ładowania",
            "Temperatura", "Napięcie", "Naładowanie", "Stan", "Numer seryjny" }));
    // The serial number joins the subtitle behind a separator only when there is one; the shorter
    // form above has neither.
    EXPECT_EQ(BatteryTexts::paramsSubtitle(full),
        QStringLiteral("Pojemność fabryczna 1000 mAh · Numer seryjny F8Y2"));
}

// Less than a full minute counts as no data, and whole minutes are cut, not rounded: 3599 seconds
// give 59 minutes. 7325 seconds are 2 hours and 125 seconds, so 2 hours 2 minutes, with the last 5
// dropped. Infinity, NaN and 1e300 fit no integer, and converting them would be undefined in C++,
// so they must end in the no-data text too.
TEST(BatteryTextsTest, TimeOnBatteryInMinutesThenHours)
{
    const std::pair<double, const char*> cases[] = {
        { 0, "jeszcze nie zbieramy danych" },
        { 59.9, "jeszcze nie zbieramy danych" },
        { 60, "1 min bez zasilacza" },
        { 3599, "59 min bez zasilacza" },
        { 3600, "1 godz. 0 min bez zasilacza" },
        { 7325, "2 godz. 2 min bez zasilacza" },
        { std::numeric_limits<double>::infinity(), "jeszcze nie zbieramy danych" },
        { std::numeric_limits<double>::quiet_NaN(), "jeszcze nie zbieramy danych" },
        { 1e300, "jeszcze nie zbieramy danych" },
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BatteryTexts::opisCzasu(seconds), QString::fromUtf8(text)) << seconds;
}

// A reading in hand wins over everything, so the card stays during a reload and after a failed
// one. Without a reading, loading means waiting, even if an earlier attempt failed. Only when a
// finished read left nothing does the unavailable flag decide between a failed measurement and no
// battery.
TEST(BatteryTextsTest, TheMainAreaFollowsTheReadState)
{
    using P = BatteryTexts::Phase;
    struct Case {
        bool hasReading, loading, didRead, unavailable;
        P phase;
    };
    const Case cases[] = {
        { false, false, false, false, P::waiting },
        { false, true, true, true, P::waiting },
        { true, true, true, false, P::reading },
        { true, false, true, true, P::reading },
        { false, false, true, false, P::noBattery },
        { false, false, true, true, P::notMeasurable },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            BatteryTexts::phaseOf(c.hasReading, c.loading, c.didRead, c.unavailable), c.phase);
}

} // namespace
