/*
 * Checks how local Time Machine snapshots are listed: the text from tmutil is split into names,
 * the digits in a name are read as a date in a given time zone, and the newest come first. The
 * parser tests pass text in directly. The listing tests go through a fake process runner and fake
 * tool paths, so they also show which command is asked for and what is logged.
 */
#include "Services/Maintenance/LocalSnapshots.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeProcessRunner.h"
#include "support/LoggedLines.h"
#include "support/TemporaryFolder.h"

#include "MacTools.h"

#include <gtest/gtest.h>

namespace
{

using MaintenanceService::parseSnapshots;

// A fixed zone keeps the expected moments the same on a machine set to any other zone.
const QTimeZone warsaw("Europe/Warsaw");

QDateTime at(int y, int mo, int d, int h, int mi, int s, const QTimeZone& zone = warsaw)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone);
}

TEST(ParseSnapshots, NewestFirstHeadingIgnored)
{
    const auto found = parseSnapshots(
        QString::fromUtf8(FakeProcessRunner::fixture("tmutil/listlocalsnapshots.txt")), warsaw);
    EXPECT_EQ(found,
        (QList<TimeMachineSnapshot> {
            { "com.apple.TimeMachine.2024-05-03-080000.local", at(2024, 5, 3, 8, 0, 0) },
            { "com.apple.TimeMachine.2024-05-01-101010.local", at(2024, 5, 1, 10, 10, 10) } }));
}

TEST(ParseSnapshots, OddNamesAreKeptUndatedAndLast)
{
    // Five lines give four snapshots. Spaces, tabs and carriage returns around a name are removed,
    // and the .local ending may be absent. Month 13 leaves a name without a date but still listed,
    // while the lower-case "timemachine" line is dropped.
    const auto found = parseSnapshots("com.apple.TimeMachine.2024-13-40-999999.local\r\n"
                                      "   com.apple.TimeMachine.2024-05-01-101010\t\r\n"
                                      "com.apple.timemachine.2024-06-01-101010.local\r\n"
                                      "com.apple.TimeMachine.nothing.local\r\n"
                                      "com.apple.TimeMachine.2023-01-01-000000.local",
        warsaw);
    EXPECT_EQ(found,
        (QList<TimeMachineSnapshot> {
            { "com.apple.TimeMachine.2024-05-01-101010", at(2024, 5, 1, 10, 10, 10) },
            { "com.apple.TimeMachine.2023-01-01-000000.local", at(2023, 1, 1, 0, 0, 0) },
            { "com.apple.TimeMachine.2024-13-40-999999.local", std::nullopt },
            { "com.apple.TimeMachine.nothing.local", std::nullopt } }));
    EXPECT_TRUE(parseSnapshots("", warsaw).isEmpty());
    EXPECT_TRUE(parseSnapshots("Snapshots for disk /:\n", warsaw).isEmpty());
}

TEST(SnapshotDate, IsReadInTheMacsTimeZone)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const auto inWarsaw = MaintenanceService::snapshotDate("2024-05-01-101010", warsaw);
    const auto inTokyo = MaintenanceService::snapshotDate("2024-05-01-101010", tokyo);
    ASSERT_TRUE(inWarsaw && inTokyo);
    EXPECT_EQ(inWarsaw->toUTC(), QDateTime(QDate(2024, 5, 1), QTime(8, 10, 10), QTimeZone::utc()));
    // In May Warsaw is two hours ahead of UTC and Tokyo nine, so the same digits mean 08:10:10 UTC
    // in one and 01:10:10 UTC in the other.
    EXPECT_EQ(inTokyo->secsTo(*inWarsaw), 7 * 3600);
}

TEST(ListLocalSnapshots, AsksTmutilAboutTheStartupVolume)
{
    FakeProcessRunner runner;
    // The tool reports status 1 and an error text, yet the two snapshots it printed must still be
    // returned.
    runner.respond("/usr/bin/tmutil",
        FakeProcessRunner::exited(
            1, FakeProcessRunner::fixture("tmutil/listlocalsnapshots.txt"), "Failed to mount\n"));
    auto tools = macTools();
    // macTools does not include tmutil, so it is added here; without a path the runner would not
    // be called.
    tools->tools.insert("/usr/bin/tmutil", "/usr/bin/tmutil");
    EXPECT_EQ(MaintenanceService::listLocalSnapshots(runner, *tools, nullptr, warsaw).size(), 2);
    ASSERT_EQ(runner.calls().size(), 1);
    EXPECT_EQ(runner.calls().first().arguments, (QStringList { "listlocalsnapshots", "/" }));
}

TEST(ListLocalSnapshots, ToolThatFailsToStartIsLoggedOneThatIsAbsentIsNot)
{
    TemporaryFolder logs;
    AppLogger logger(logs.path());
    FakeProcessRunner runner;
    const Platform::LinuxToolPaths linuxTools;
    // With no path for tmutil nothing is started, and the empty list is an ordinary answer that
    // leaves no log line.
    EXPECT_TRUE(MaintenanceService::listLocalSnapshots(runner, linuxTools, &logger).isEmpty());
    EXPECT_TRUE(runner.calls().isEmpty());
    EXPECT_TRUE(loggedLines(logger).isEmpty());

    // Here the path is known but the process cannot start. The caller again gets an empty list, so
    // the log is the only place that tells the two cases apart.
    Platform::ProcessResult notStarted;
    notStarted.startErrorSystemText = "Permission denied";
    runner.respond("/usr/bin/tmutil", notStarted);
    auto tools = macTools();
    tools->tools.insert("/usr/bin/tmutil", "/usr/bin/tmutil");
    EXPECT_TRUE(MaintenanceService::listLocalSnapshots(runner, *tools, &logger).isEmpty());
    EXPECT_EQ(loggedLines(logger),
        QStringList { "[ERROR] [maintenance] Konserwacja: nie udało się uruchomić tmutil: "
                      "Permission denied" });
}

} // namespace
