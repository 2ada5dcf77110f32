/*
 * Checks how raw host figures become memory, processor and graphics readings. The tests put
 * figures into fake sources, hand those to the functions of MemoryService and LoadService, and
 * compare the result with values worked out by hand. Processor load is the difference between two
 * calls that share a TickBaseline, so the order of calls matters in those tests, while a memory or
 * graphics reading comes from a single call. A source that refuses gives std::nullopt, which is
 * kept apart from a true zero.
 */
#include "Services/Monitor/LoadService.h"
#include "Services/Monitor/MemoryService.h"

#include "support/FakeGpuStatistics.h"
#include "support/FakeHostStatistics.h"
#include "support/FakeSystemInfo.h"

#include <gtest/gtest.h>

namespace
{

using Platform::CpuTicks;
using Platform::PlistValue;
using Platform::VmStatistics;

constexpr qint64 GiB = 1ll << 30;

TEST(MemoryServiceTest, FiguresComeFromTheHostAndTheMachinesMemory)
{
    FakeHostStatistics host;
    // Application memory is the first figure less the second, 6 - 1 = 5 GiB; the last two figures
    // pass through unchanged.
    host.setVm(VmStatistics { 6 * GiB, 1 * GiB, 2 * GiB, 512 << 20 });
    FakeSystemInfo system;
    system.memory = 16ull << 30;
    const MemoryReading expected { 16 * GiB, 5 * GiB, 2 * GiB, 512 << 20 };
    EXPECT_EQ(MemoryService::read(host, system), expected);
}

TEST(MemoryServiceTest, MorePurgeableThanInternalGivesNoApplicationMemory)
{
    FakeHostStatistics host;
    // 1 - 3 GiB would be negative, so the application share stops at 0.
    host.setVm(VmStatistics { 1 * GiB, 3 * GiB, 0, 0 });
    EXPECT_EQ(MemoryService::read(host, FakeSystemInfo {})->app, 0);
}

TEST(MemoryServiceTest, RefusedStatisticsGiveNoReading)
{
    FakeHostStatistics host;
    EXPECT_EQ(MemoryService::read(host, FakeSystemInfo {}), std::nullopt);
}

TEST(MemoryServiceTest, PressureLabelTestsPackedMemoryFirstThenTheUsedShare)
{
    const QString packed
        = QStringLiteral("część pamięci jest spakowana, Mac odda ją, gdy będzie potrzebna");
    // Packed memory is looked at first: 5 of 16 GiB gets its label although the used share is high
    // too, while 4 of 16, exactly a quarter, does not. After that the used share decides: 14 of 20
    // is 70 %, and 15 + 2 of 20 is 85 %, where the third figure counts as used. A machine size of
    // 0 must not be divided by and reads as normal.
    const std::pair<MemoryReading, QString> cases[] = {
        { { 16 * GiB, 15 * GiB, 0, 5 * GiB }, packed },
        { { 16 * GiB, 0, 0, 4 * GiB }, QStringLiteral("w normie") },
        { { 20 * GiB, 14 * GiB, 0, 0 }, QStringLiteral("spore zużycie") },
        { { 20 * GiB, 15 * GiB, 2 * GiB, 0 }, QStringLiteral("mało wolnej pamięci") },
        { { 20 * GiB, 8 * GiB, 0, 0 }, QStringLiteral("w normie") },
        { { 0, 8 * GiB, 0, 0 }, QStringLiteral("w normie") },
    };
    for (const auto& [reading, label] : cases)
        EXPECT_EQ(reading.pressureLabel(), label) << reading.app << " " << reading.compressed;
}

TEST(LoadServiceTest, TheFirstCallOnlyStoresTheTicks)
{
    FakeHostStatistics host;
    host.setTicks(CpuTicks { 100, 50, 1000, 10 });
    LoadService::TickBaseline baseline;
    EXPECT_EQ(LoadService::cpuUsage(baseline, host), std::nullopt);
    host.setTicks(CpuTicks { 130, 60, 1050, 20 });
    // 30 + 10 + 10 busy of 100.
    EXPECT_DOUBLE_EQ(*LoadService::cpuUsage(baseline, host), 0.5);
}

TEST(LoadServiceTest, UnchangedTicksGiveNoValueAndKeepTheBaseline)
{
    FakeHostStatistics host;
    host.setTicks(CpuTicks { 100, 50, 1000, 10 });
    LoadService::TickBaseline baseline;
    LoadService::cpuUsage(baseline, host);
    // Nothing was added between the calls, so the total to divide by is 0 and there is no share to
    // give.
    EXPECT_EQ(LoadService::cpuUsage(baseline, host), std::nullopt);
    // 100 new ticks, all idle: a known load of 0.0, unlike the missing value above.
    host.setTicks(CpuTicks { 100, 50, 1100, 10 });
    EXPECT_DOUBLE_EQ(*LoadService::cpuUsage(baseline, host), 0.0);
}

TEST(LoadServiceTest, ACounterBelowTheStoredOneStartsAfresh)
{
    FakeHostStatistics host;
    host.setTicks(CpuTicks { 5000, 50, 1000, 10 });
    LoadService::TickBaseline baseline;
    LoadService::cpuUsage(baseline, host);
    // The first counter fell from 5000 to 20, so no difference can be taken; these ticks become
    // the new baseline.
    host.setTicks(CpuTicks { 20, 60, 1100, 10 });
    EXPECT_EQ(LoadService::cpuUsage(baseline, host), std::nullopt);
    // 100 busy ticks of 100 since the restart give 1.0.
    host.setTicks(CpuTicks { 120, 60, 1100, 10 });
    EXPECT_DOUBLE_EQ(*LoadService::cpuUsage(baseline, host), 1.0);
}

TEST(LoadServiceTest, RefusedTicksKeepTheStoredOnes)
{
    FakeHostStatistics host;
    host.setTicks(CpuTicks { 100, 50, 1000, 10 });
    LoadService::TickBaseline baseline;
    LoadService::cpuUsage(baseline, host);
    host.setTicks(std::nullopt);
    EXPECT_EQ(LoadService::cpuUsage(baseline, host), std::nullopt);
    // Against the ticks stored before the refusal: 10 busy of 40 is 0.25.
    host.setTicks(CpuTicks { 110, 50, 1030, 10 });
    EXPECT_DOUBLE_EQ(*LoadService::cpuUsage(baseline, host), 0.25);
}

TEST(LoadServiceTest, GraphicsLoadTakesTheFirstAcceleratorsFirstKnownEntry)
{
    using Dictionary = PlistValue::Dictionary;
    const auto integer = [](qint64 value) { return PlistValue::integer(value); };
    // Percentages become fractions and stop at 1.0, so 250 gives 1.0. When two known entries are
    // present, "Device Utilization %" wins over "GPU Activity(%)": 37 gives 0.37, not 0.80.
    const std::pair<QList<PlistValue>, std::optional<double>> cases[] = {
        { { FakeGpuStatistics::accelerator(
              Dictionary { { QStringLiteral("Renderer Utilization %"), integer(250) } }) },
            1.0 },
        { { FakeGpuStatistics::accelerator(
              Dictionary { { QStringLiteral("GPU Activity(%)"), integer(80) },
                  { QStringLiteral("Device Utilization %"), integer(37) } }) },
            0.37 },
        // An empty dictionary and one without a number are skipped for the next accelerator.
        { { FakeGpuStatistics::accelerator({}),
              FakeGpuStatistics::accelerator(Dictionary { { QStringLiteral("Device Utilization %"),
                  PlistValue::string(QStringLiteral("37")) } }),
              FakeGpuStatistics::accelerator(
                  Dictionary { { QStringLiteral("GPU Activity(%)"), PlistValue::real(12.5) } }) },
            0.125 },
        { { PlistValue::string(QStringLiteral("x")) }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto& [accelerators, expected] : cases) {
        FakeGpuStatistics gpus;
        gpus.setAccelerators(accelerators);
        EXPECT_EQ(LoadService::gpuUsage(gpus), expected);
    }
    FakeGpuStatistics unlisted;
    EXPECT_EQ(LoadService::gpuUsage(unlisted), std::nullopt);
}

} // namespace
