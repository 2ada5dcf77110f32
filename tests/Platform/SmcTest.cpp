#include "Platform/Smc.h"

#include "Services/Monitor/TemperatureService.h"
#include "support/TestFixtures.h"

#include <QDir>

#include <cmath>

#include <gtest/gtest.h>

namespace
{

using TemperatureService::ControllerTemperatures;

struct Tree {
    const char* name;
    std::optional<double> cpu;
    std::optional<double> gpu;
    std::optional<double> ssd;
    QList<FanReading> fans;
};

class LinuxSmcTest : public testing::TestWithParam<Tree>
{
};

Platform::LinuxSmc captured(const QString& name)
{
    const QString root = testFixture(QStringLiteral("hwmon/") + name);
    return Platform::LinuxSmc(root + QStringLiteral("/hwmon"), root + QStringLiteral("/thermal"));
}

TEST_P(LinuxSmcTest, CapturedSensorsReadAsTheControllersKeys)
{
    const auto smc = captured(QString::fromLatin1(GetParam().name));
    TemperatureService::KeyCache cache;
    const ControllerTemperatures expected { GetParam().cpu, GetParam().gpu, GetParam().ssd };
    const ControllerTemperatures read = TemperatureService::readSMC(smc, cache);
    // Millidegrees pass through a float.
    const auto near = [](std::optional<double> a, std::optional<double> b) {
        return a.has_value() == b.has_value() && (!a || std::abs(*a - *b) < 1e-4);
    };
    EXPECT_TRUE(near(read.cpu, expected.cpu)) << read.cpu.value_or(-1);
    EXPECT_TRUE(near(read.gpu, expected.gpu)) << read.gpu.value_or(-1);
    EXPECT_TRUE(near(read.ssd, expected.ssd)) << read.ssd.value_or(-1);
    // Without fan sensors the layer gives no fan count, which is no count of zero.
    const auto fans = TemperatureService::readFans(smc);
    EXPECT_EQ(fans.has_value(), !GetParam().fans.isEmpty());
    EXPECT_EQ(fans.value_or(QList<FanReading> {}), GetParam().fans);
}

INSTANTIATE_TEST_SUITE_P(Machines, LinuxSmcTest,
    testing::Values(
        // coretemp's package and four cores; the package zone of the thermal class is the
        // same sensor and stays out; the ACPI, battery and wireless sensors are no group's.
        Tree { "intel-laptop", (52 + 50 + 54 + 49 + 51) / 5.0, std::nullopt, 43.85,
            { { 0, 2890, std::nullopt } } },
        // k10temp; amdgpu's three sensors; the hotter of the nvme and the SATA drive; the
        // board chip gives fans, its temperatures no key; a stopped fan below its maximum.
        Tree { "amd-desktop", (63.25 + 61) / 2, (47 + 49 + 56) / 3.0, 47.85,
            { { 0, 1180, std::nullopt }, { 1, 0, std::nullopt }, { 2, 742, std::nullopt },
                { 3, 0, 3300 } } },
        // The chip's own keys next to coretemp's; 256 degrees is no reading.
        Tree { "applesmc", (57 + 51 + 55 + 54) / 4.0, 49, 37,
            { { 0, 1998, 6156 }, { 1, 2003, 6156 } } },
        // Only the processor's thermal zone; the graphics zone is not read.
        Tree { "arm-board", 44.79, std::nullopt, std::nullopt, {} },
        Tree { "none", std::nullopt, std::nullopt, std::nullopt, {} }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

TEST(LinuxSmcKeysTest, WithoutAnyOfOurSensorsThereIsNoController)
{
    EXPECT_EQ(captured(QStringLiteral("none")).open(), nullptr);
    EXPECT_NE(captured(QStringLiteral("arm-board")).open(), nullptr);
}

TEST(LinuxSmcKeysTest, ChipsGiveKeysOfTheirGroupAndFansTheirCount)
{
    const QString root = testFixture(QStringLiteral("hwmon/amd-desktop"));
    const auto table = Platform::LinuxSmc::readTable(
        root + QStringLiteral("/hwmon"), root + QStringLiteral("/thermal"));
    for (const char* key :
        { "Tp00", "Tp01", "Tg00", "Tg02", "TH00", "TH03", "FNum", "F3Ac", "F3Mx" })
        EXPECT_TRUE(table.contains(key)) << key;
    // The board chip's SYSTIN and CPUTIN give no key: 2 + 3 + 4 temperatures, 4 fans, 1 max.
    EXPECT_EQ(table.count(), 9 + 4 + 1 + 1);
}

TEST(LinuxSmcKeysTest, TheRealSensorsGiveAControllerExactlyWhenTheyGiveKeys)
{
    const Platform::LinuxSmc smc;
    const auto table = Platform::LinuxSmc::readTable(
        QStringLiteral("/sys/class/hwmon"), QStringLiteral("/sys/class/thermal"));
    EXPECT_EQ(smc.open() == nullptr, table.isEmpty());
    TemperatureService::KeyCache cache;
    const auto read = TemperatureService::readSMC(smc, cache);
    for (const auto& value : { read.cpu, read.gpu, read.ssd })
        if (value) {
            EXPECT_GT(*value, 5);
            EXPECT_LT(*value, 120);
        }
}

} // namespace
