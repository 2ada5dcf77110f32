/*
 * Compares the Linux readings of memory, processor and graphics load with figures from fixture
 * folders, then tries the real system. The fixtures allow exact values, while the real readings
 * can only be held to plausible ranges. Missing folders must give no value rather than zeros.
 */
#include "Platform/HostStatistics.h"
#include "Platform/GpuStatistics.h"

#include "Services/Monitor/LoadService.h"
#include "Services/Monitor/MemoryService.h"
#include "support/TestFixtures.h"

#include <QThread>

#include <gtest/gtest.h>

namespace
{

constexpr quint64 KiB = 1024;

Platform::LinuxHostStatistics laptop()
{
    return Platform::LinuxHostStatistics(testFixture(QStringLiteral("host/laptop/proc")),
        testFixture(QStringLiteral("host/laptop/block")));
}

TEST(LinuxHostStatisticsTest, MeminfoAndZramGiveTheMemoryFigures)
{
    // The meminfo figures are in KiB and the zram ones already in bytes, so only the former are
    // multiplied. The third value is 405948 KiB, or 415690752 bytes; the last is 41943040 +
    // 71303168 + 2097152 = 115343360 bytes.
    const Platform::VmStatistics expected {
        5044200 * KiB,
        0,
        (317068 + 27632 + 61248) * KiB,
        // Zswap's pool and each zram device's memory used, not the data they hold.
        40960 * KiB + 71303168 + 2097152,
    };
    EXPECT_EQ(laptop().vmStatistics(), expected);
}

TEST(LinuxHostStatisticsTest, TheFirstLineOfStatGivesTheTicks)
{
    // user, system + irq + softirq, idle + iowait, nice.
    const Platform::CpuTicks expected { 4705, 1840 + 120 + 98, 1367452 + 512, 356 };
    EXPECT_EQ(laptop().cpuLoadTicks(), expected);
}

TEST(LinuxHostStatisticsTest, AMissingProcGivesNoStatistics)
{
    const Platform::LinuxHostStatistics missing(
        QStringLiteral("/nonexistent/proc"), QStringLiteral("/nonexistent/block"));
    EXPECT_EQ(missing.vmStatistics(), std::nullopt);
    EXPECT_EQ(missing.cpuLoadTicks(), std::nullopt);
}

TEST(LinuxHostStatisticsTest, TheRealProcGivesAPlausibleReadingAndLoad)
{
    const Platform::LinuxHostStatistics host;
    const auto memory = MemoryService::read(host);
    ASSERT_TRUE(memory.has_value());
    EXPECT_GT(memory->total, 0);
    EXPECT_GT(memory->app, 0);
    EXPECT_LT(memory->app + memory->wired, memory->total);

    LoadService::TickBaseline baseline;
    // Load is the difference between two readings, so the first call has nothing to compare with
    // and only fills the baseline.
    EXPECT_EQ(LoadService::cpuUsage(baseline, host), std::nullopt);
    std::optional<double> load;
    // Ticks move 100 times a second; spin until some have passed.
    for (int i = 0; i < 200 && !load; ++i) {
        // At most 200 rounds of 20 ms, about 4 seconds; the loop ends at the first value.
        QThread::msleep(20);
        load = LoadService::cpuUsage(baseline, host);
    }
    ASSERT_TRUE(load.has_value());
    EXPECT_GE(*load, 0.0);
    EXPECT_LE(*load, 1.0);
}

TEST(LinuxGpuStatisticsTest, EachCardIsAnAcceleratorAndOnlyBusyCardsReport)
{
    const Platform::LinuxGpuStatistics gpus(testFixture(QStringLiteral("drm/two-cards")));
    const auto accelerators = gpus.accelerators();
    ASSERT_TRUE(accelerators.has_value());
    // Both cards count here, whether or not each of them gives a load.
    EXPECT_EQ(accelerators->size(), 2);
    EXPECT_DOUBLE_EQ(*LoadService::gpuUsage(gpus), 0.37);
}

TEST(LinuxGpuStatisticsTest, TheRealDrmTreeGivesAFractionOrNothing)
{
    const auto load = LoadService::gpuUsage(Platform::LinuxGpuStatistics());
    // A machine may have no card that reports its load, so no value is accepted too.
    if (load) {
        EXPECT_GE(*load, 0.0);
        EXPECT_LE(*load, 1.0);
    }
    const Platform::LinuxGpuStatistics missing(QStringLiteral("/nonexistent/drm"));
    EXPECT_EQ(missing.accelerators(), std::nullopt);
}

} // namespace
