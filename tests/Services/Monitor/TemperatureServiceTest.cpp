/*
 * Pins how temperatures and fan speeds are read from a controller, with FakeSmc in place of the
 * hardware. The reading tests fill the fake's key table or take the ready-made macBookPro one,
 * then go through SMC::open and readNumber for single keys, or through readSMC and readFans for
 * whole readings. readSMC also takes a KeyCache that outlives one call, so two tests call it again
 * with the same cache. The fake counts exchanges and open connections, which shows what a read
 * costs and that its connection is closed again.
 */
#include "Services/Monitor/TemperatureService.h"

#include "support/FakeSmc.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using TemperatureService::ControllerTemperatures;
using TemperatureService::KeyCache;

// Floats are encoded little-endian whatever the host's byte order, unlike the integer and
// fixed-point cases below, which put the high byte first.
QByteArray floatBytes(float value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores. An expected nullopt means the bytes must be rejected, not
// decoded to some number.
struct ValueCase {
    const char* name;
    QByteArray type;
    QByteArray value;
    std::optional<double> expected;
};

class ReadNumberTest : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ReadNumberTest, DecodesTheControllersTypes)
{
    FakeSmc smc;
    smc.table.add("TEST", GetParam().type, GetParam().value);
    const auto session = TemperatureService::SMC::open(smc);
    // A null session must end the test here, since the next line dereferences it.
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->readNumber(QStringLiteral("TEST")), GetParam().expected);
}

// sp78 is signed with 8 fraction bits: 0x2D80 is 11648, and over 256 gives 45.5; 0xFF00 is -256
// and gives -1. fpe2 has 2 fraction bits: 0x1F40 is 8000, and over 4 gives 2000. Sizes are passed
// explicitly because a zero byte would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(Types, ReadNumberTest,
    testing::Values(ValueCase { "sp78", "sp78", QByteArray("\x2D\x80", 2), 45.5 },
        ValueCase { "sp78Negative", "sp78", QByteArray("\xFF\x00", 2), -1.0 },
        ValueCase { "sp78WrongSize", "sp78", QByteArray("\x2D\x80\x00", 3), std::nullopt },
        ValueCase { "fpe2", "fpe2", QByteArray("\x1F\x40", 2), 2000.0 },
        ValueCase { "flt", "flt ", floatBytes(61.25f), 61.25 },
        ValueCase { "fltOfTwoBytes", "flt ", QByteArray("\x00\x42", 2), std::nullopt },
        ValueCase {
            "fltNaN", "flt ", floatBytes(std::numeric_limits<float>::quiet_NaN()), std::nullopt },
        ValueCase { "fltInfinite", "flt ", floatBytes(std::numeric_limits<float>::infinity()),
            std::nullopt },
        ValueCase { "ui8", "ui8 ", QByteArray("\xC8", 1), 200.0 },
        ValueCase { "ui16", "ui16", QByteArray("\x01\x02", 2), 258.0 },
        ValueCase { "ui32", "ui32", QByteArray("\x01\x00\x00\x02", 4), 16777218.0 },
        ValueCase { "otherType", "ch8*", QByteArray("abcd"), std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemperatureServiceTest, AKeyTheControllerDoesNotKnowHasNoValue)
{
    FakeSmc smc;
    const auto session = TemperatureService::SMC::open(smc);
    EXPECT_EQ(session->readNumber(QStringLiteral("TC0P")), std::nullopt);
}

TEST(TemperatureServiceTest, CodePacksTheFirstCharacterMostSignificant)
{
    // "#KEY" is 23 4B 45 59 in ASCII. A shorter key is not padded: "ab" ends up in the two low
    // bytes.
    EXPECT_EQ(TemperatureService::SMC::code(QStringLiteral("#KEY")), 0x234B4559u);
    EXPECT_EQ(TemperatureService::SMC::code(QStringLiteral("ab")), 0x6162u);
}

TEST(TemperatureServiceTest, AMacsControllerGivesMeansAndTheHottestDisk)
{
    const auto smc = FakeSmc::macBookPro();
    KeyCache cache;
    // TC0P 48 and Tp09 52; TG0P 44 and Tg05 46; TH0a 37 and TH0b 41. TC9Z lies past the
    // enumerated keys, and the ambient and palm-rest sensors are no group's.
    const ControllerTemperatures expected { 50.0, 45.0, 41.0 };
    EXPECT_EQ(TemperatureService::readSMC(*smc, cache), expected);
    EXPECT_EQ(smc->openConnections(), 0);
}

TEST(TemperatureServiceTest, ImplausibleValuesAreLeftOutAndMissingGroupsAreAbsent)
{
    // 40 and 50 average to 45; with 120 and 5 included the mean would be 53.75. No TG key exists,
    // so the second group stays nullopt instead of 0, and the third takes the larger of 38 and 44.
    FakeSmc smc;
    smc.table.addFloat("TC0P", 40.0f);
    smc.table.addFloat("TC1C", 50.0f);
    smc.table.addFloat("TC2C", 120.0f);
    smc.table.addFloat("TC3C", 5.0f);
    smc.table.addFloat("TH0a", 38.0f);
    smc.table.addFloat("TH0b", 44.0f);
    KeyCache cache;
    const ControllerTemperatures expected { 45.0, std::nullopt, 44.0 };
    EXPECT_EQ(TemperatureService::readSMC(smc, cache), expected);
}

TEST(TemperatureServiceTest, TheKeysAreEnumeratedOnceAndCappedAt4096)
{
    const auto smc = FakeSmc::macBookPro();
    KeyCache cache;
    TemperatureService::readSMC(*smc, cache);
    // Key info and read of "#KEY", 4096 by index, then two per temperature key.
    EXPECT_EQ(smc->exchanges(), 2 + 4096 + 2 * 6);
    // The same cache spares the enumeration: the second call adds only 2 * 6 = 12 exchanges, 4122
    // in all.
    TemperatureService::readSMC(*smc, cache);
    EXPECT_EQ(smc->exchanges(), 2 + 4096 + 2 * 6 + 2 * 6);
}

TEST(TemperatureServiceTest, AnEmptyFirstEnumerationStaysForTheCachesLife)
{
    const auto smc = FakeSmc::macBookPro();
    // With reads failing, the first call finds no keys, and that empty result is what the cache
    // keeps. Reads working again do not refill it; only a fresh KeyCache enumerates anew.
    smc->failingCommand = Platform::SmcKeyData::readKey;
    KeyCache cache;
    EXPECT_EQ(TemperatureService::readSMC(*smc, cache), ControllerTemperatures {});
    smc->failingCommand = 0;
    EXPECT_EQ(TemperatureService::readSMC(*smc, cache), ControllerTemperatures {});
    KeyCache fresh;
    EXPECT_TRUE(TemperatureService::readSMC(*smc, fresh).cpu.has_value());
}

TEST(TemperatureServiceTest, NoControllerGivesNothing)
{
    FakeSmc smc;
    smc.refuseOpen = true;
    KeyCache cache;
    EXPECT_EQ(TemperatureService::readSMC(smc, cache), ControllerTemperatures {});
    // Without a controller the fan list is nullopt, which differs from the present but empty list
    // given for a fan count out of range.
    EXPECT_FALSE(TemperatureService::readFans(smc).has_value());
}

TEST(TemperatureServiceTest, FansKeepTheirNumbersAndOnlyAHigherMaximum)
{
    const auto smc = FakeSmc::macBookPro();
    const QList<FanReading> expected { { 0, 1840, 5927 }, { 1, 1796.5, std::nullopt } };
    EXPECT_EQ(TemperatureService::readFans(*smc), expected);
    EXPECT_EQ(smc->openConnections(), 0);
}

TEST(TemperatureServiceTest, AFanWhoseSpeedCannotBeReadIsMissing)
{
    // FNum announces three fans. 20000 is rejected as a speed while 0 is kept as a valid reading.
    // Fan 2 keeps its number although fan 1 is missing, so a position in the list is not a fan
    // number.
    FakeSmc smc;
    smc.table.add("FNum", "ui8 ", QByteArray(1, '\x03'));
    smc.table.addFloat("F0Ac", 1200);
    smc.table.addFloat("F1Ac", 20000);
    smc.table.addFloat("F2Ac", 0);
    const QList<FanReading> expected { { 0, 1200, std::nullopt }, { 2, 0, std::nullopt } };
    EXPECT_EQ(TemperatureService::readFans(smc), expected);
}

TEST(TemperatureServiceTest, AFanCountOutsideOneToNineGivesNoFans)
{
    // 0 and 10 sit just outside the accepted range. All ten speed keys exist, so the empty list
    // can come only from the count.
    for (const char count : { '\x00', '\x0A' }) {
        FakeSmc smc;
        smc.table.add("FNum", "ui8 ", QByteArray(1, count));
        for (int i = 0; i < 10; ++i)
            smc.table.addFloat("F" + QByteArray::number(i) + "Ac", 1000);
        const auto fans = TemperatureService::readFans(smc);
        ASSERT_TRUE(fans.has_value()) << int(count);
        EXPECT_TRUE(fans->isEmpty()) << int(count);
    }
}

TEST(TemperatureServiceTest, FormatRoundsHalvesAwayFromZero)
{
    // 44.5 and -0.5 tell this rounding from half-to-even, which would give 44 and 0. NaN shows the
    // same dash as an absent value.
    const std::pair<std::optional<double>, QString> cases[] = {
        { std::nullopt, QStringLiteral("—") },
        { 44.5, QStringLiteral("45 °C") },
        { 44.49, QStringLiteral("44 °C") },
        { 61.2, QStringLiteral("61 °C") },
        { 7, QStringLiteral("7 °C") },
        { -0.5, QStringLiteral("-1 °C") },
        { std::nan(""), QStringLiteral("—") },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(TemperatureService::format(value), text);
}

} // namespace
