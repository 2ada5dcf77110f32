/*
 * Checks the functions that turn a disk record and the start-up volume's figures into the verdict,
 * ring, rows, titles and colours of the health screen. No window or scan is involved: a test takes
 * the record from verified(), changes a few fields and compares the result. Many of the values sit
 * right at a limit or just past it, so a changed comparison such as < for <= shows up as a
 * failure. Numbers are formatted with a fixed English locale while the words stay Polish.
 */
#include "Views3/Screens/Health/HealthTexts.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using HealthTexts::Overall;
using DiskRow = HealthTexts::Row;
using S = OV3ValueStatus;

// Passed in explicitly, so the expected "1,000 h" does not depend on the locale of the machine.
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Sets no hours, TRIM or SMART metrics, so the record gives no rows at all. A row found in a test
// therefore comes from the field that the test set.
DiskHealthInfo verified()
{
    DiskHealthInfo disk;
    disk.deviceNode = QStringLiteral("/dev/disk0");
    disk.mediaName = QStringLiteral("APPLE SSD");
    disk.smartStatus = QStringLiteral("Verified");
    disk.capacityBytes = 500'000'000'000;
    return disk;
}

// The row with this label, or an empty one.
DiskRow rowOf(const DiskHealthInfo& disk, const QString& label)
{
    // A missing label ends in an empty row, which fails the comparison with an expected row
    // instead of crashing.
    for (const DiskRow& row : HealthTexts::healthRows(disk, english))
        if (row.label == label)
            return row;
    return {};
}

TEST(HealthTextsTest, TheVerdictTakesTheStatusThenTheCounters)
{
    struct Case {
        const char* name;
        const char* status;
        std::function<void(DiskSmartMetrics&)> change;
        Overall overall;
    };
    // Wear counts against the disk only above 80 percent and temperature only above 60 degrees, so
    // 80 and 60.0 are still good while 81 and 60.5 are warnings. One media error is enough for a
    // warning, and a critical warning value other than zero, here 4, makes the verdict critical.
    const Case cases[] = {
        { "nothing wrong", "Verified", [](auto&) {}, Overall::good },
        { "wear 80", "Verified", [](auto& m) { m.percentageUsed = 80; }, Overall::good },
        { "wear 81", "Verified", [](auto& m) { m.percentageUsed = 81; }, Overall::warning },
        { "60.0 degrees", "Verified", [](auto& m) { m.temperatureCelsius = 60.0; }, Overall::good },
        { "60.5 degrees", "Verified", [](auto& m) { m.temperatureCelsius = 60.5; },
            Overall::warning },
        { "one media error", "Verified", [](auto& m) { m.mediaDataIntegrityErrors = 1; },
            Overall::warning },
        { "critical warning", "Verified", [](auto& m) { m.criticalWarning = 4; },
            Overall::critical },
        { "failing", "Failing", [](auto&) {}, Overall::critical },
        { "not supported", "Not Supported",
            [](auto& m) {
                // Both values would spoil the verdict of a verified disk. The result is still
                // undetermined, because a status the disk does not support is decided before the
                // counters are looked at.
                m.percentageUsed = 99;
                m.criticalWarning = 1;
            },
            Overall::undetermined },
    };
    for (const Case& c : cases) {
        // A new record for each case, so that changes do not carry over to the next.
        DiskHealthInfo disk = verified();
        disk.smartStatus = QString::fromUtf8(c.status);
        c.change(disk.smartMetrics);
        EXPECT_EQ(HealthTexts::overallStatus(disk), c.overall) << c.name;
    }
    EXPECT_EQ(HealthTexts::lookOf(Overall::good).text, QStringLiteral("Dysk sprawny"));
    EXPECT_EQ(HealthTexts::lookOf(Overall::good).color, OV3::Palette::toggleOn());
    EXPECT_EQ(HealthTexts::lookOf(Overall::undetermined).color, OV3::rgb(120, 120, 128));
    EXPECT_EQ(HealthTexts::lookOf(Overall::critical).text,
        QStringLiteral("Awaria - wykonaj kopię zapasową"));
}

TEST(HealthTextsTest, TheRingShowsWhatIsLeftOrTheStatus)
{
    DiskHealthInfo disk = verified();
    // The ring shows the remainder: 100 - 81 = 19 percent, hence 0.19. While a percentage is known
    // there is no label to replace it.
    disk.smartMetrics.percentageUsed = 81;
    EXPECT_DOUBLE_EQ(HealthTexts::ringOf(disk).fraction, 0.19);
    EXPECT_EQ(HealthTexts::ringOf(disk).caption, QStringLiteral("kondycji"));
    EXPECT_EQ(HealthTexts::ringOf(disk).label, std::nullopt);
    // Wear can be reported above 100 percent. The remainder of -30 is cut off at an empty ring.
    disk.smartMetrics.percentageUsed = 130;
    EXPECT_DOUBLE_EQ(HealthTexts::ringOf(disk).fraction, 0);
    // Without a percentage the status decides: "Verified" fills the ring and puts its own word in
    // the centre.
    disk.smartMetrics.percentageUsed.reset();
    EXPECT_DOUBLE_EQ(HealthTexts::ringOf(disk).fraction, 1.0);
    EXPECT_EQ(HealthTexts::ringOf(disk).label, QStringLiteral("Sprawny"));
    EXPECT_EQ(HealthTexts::ringOf(disk).note, QStringLiteral("Dysk nie podaje procentu zużycia"));
    // A status the disk does not report draws an empty ring; only a failing one a third.
    for (const char* status : { "Not Supported", "Unknown", "" }) {
        disk.smartStatus = QString::fromLatin1(status);
        EXPECT_DOUBLE_EQ(HealthTexts::ringOf(disk).fraction, 0) << status;
        EXPECT_EQ(
            HealthTexts::lookOf(HealthTexts::overallStatus(disk)).color, OV3::rgb(120, 120, 128))
            << status;
    }
    disk.smartStatus = QStringLiteral("Failing");
    EXPECT_DOUBLE_EQ(HealthTexts::ringOf(disk).fraction, 0.3);
}

TEST(HealthTextsTest, RowsGradeAtTheirBoundaries)
{
    struct Case {
        const char* label;
        DiskHealthInfo disk;
        // The whole expected row: label, value, assessment and grade. Wording and grade are set
        // separately, so 21 percent of wear reads "normalne zużycie" and is still graded as a
        // warning.
        DiskRow row;
    };
    // Applies a change to a copy of the verified record, so each table entry names only the field
    // it is about.
    auto with = [](auto change) {
        DiskHealthInfo disk = verified();
        change(disk);
        return disk;
    };
    // Days are whole and cut off, not rounded: 999 / 24 = 41.6 and 1000 / 24 = 41.7 both read 41,
    // and 23 hours show no days at all. Temperatures are rounded for display but graded by the
    // exact value, so 60.2 reads "60°C" and is still bad. Limits belong to different sides: 1000
    // and 5000 hours already open the next band, while 20 percent of wear and 100 sudden shutdowns
    // still belong to the lower one.
    const Case cases[] = {
        { "Czas pracy", with([](auto& d) { d.powerOnHours = 23; }),
            { "Czas pracy", "23 h", "niski przebieg", S::ok } },
        { "Czas pracy", with([](auto& d) { d.powerOnHours = 999; }),
            { "Czas pracy", "999 h (ok. 41 dni)", "niski przebieg", S::ok } },
        { "Czas pracy", with([](auto& d) { d.powerOnHours = 1000; }),
            { "Czas pracy", "1,000 h (ok. 41 dni)", "normalny przebieg", S::ok } },
        { "Czas pracy", with([](auto& d) { d.powerOnHours = 5000; }),
            { "Czas pracy", "5,000 h (ok. 208 dni)", "wysoki przebieg", S::warn } },
        { "Czas pracy", with([](auto& d) { d.powerOnHours = 20000; }),
            { "Czas pracy", "20,000 h (ok. 833 dni)", "bardzo wysoki przebieg", S::warn } },
        { "Zużycie dysku", with([](auto& d) { d.smartMetrics.percentageUsed = 5; }),
            { "Zużycie dysku", "5%", "bardzo małe zużycie", S::ok } },
        { "Zużycie dysku", with([](auto& d) { d.smartMetrics.percentageUsed = 20; }),
            { "Zużycie dysku", "20%", "niskie zużycie", S::ok } },
        { "Zużycie dysku", with([](auto& d) { d.smartMetrics.percentageUsed = 21; }),
            { "Zużycie dysku", "21%", "normalne zużycie", S::warn } },
        { "Zużycie dysku", with([](auto& d) { d.smartMetrics.percentageUsed = 81; }),
            { "Zużycie dysku", "81%", "wysokie zużycie", S::bad } },
        { "Nagłe wyłączenia", with([](auto& d) { d.smartMetrics.unsafeShutdowns = 0; }),
            { "Nagłe wyłączenia", "0", "brak", S::ok } },
        { "Nagłe wyłączenia", with([](auto& d) { d.smartMetrics.unsafeShutdowns = 20; }),
            { "Nagłe wyłączenia", "20", "warto unikać", S::warn } },
        { "Nagłe wyłączenia", with([](auto& d) { d.smartMetrics.unsafeShutdowns = 100; }),
            { "Nagłe wyłączenia", "100", "podwyższone", S::warn } },
        { "Nagłe wyłączenia", with([](auto& d) { d.smartMetrics.unsafeShutdowns = 101; }),
            { "Nagłe wyłączenia", "101", "wysokie", S::bad } },
        { "Uruchomienia zasilania", with([](auto& d) { d.smartMetrics.powerCycles = 999; }),
            { "Uruchomienia zasilania", "999", "normalne", S::ok } },
        { "Uruchomienia zasilania", with([](auto& d) { d.smartMetrics.powerCycles = 5000; }),
            { "Uruchomienia zasilania", "5,000", "wysokie", S::warn } },
        { "Temperatura", with([](auto& d) { d.smartMetrics.temperatureCelsius = 45.4; }),
            { "Temperatura", "45°C", "podwyższona", S::warn } },
        { "Temperatura", with([](auto& d) { d.smartMetrics.temperatureCelsius = 45.5; }),
            { "Temperatura", "46°C", "podwyższona", S::warn } },
        { "Temperatura", with([](auto& d) { d.smartMetrics.temperatureCelsius = 60.2; }),
            { "Temperatura", "60°C", "wysoka", S::bad } },
        { "Ostrzeżenia dysku", with([](auto& d) { d.smartMetrics.criticalWarning = 1; }),
            { "Ostrzeżenia dysku", "są", "ostrzeżenie", S::bad } },
        { "Automatyczne porządkowanie dysku", with([](auto& d) { d.trimSupport = false; }),
            { "Automatyczne porządkowanie dysku", "wyłączone", "typowe dla dysków USB", S::warn } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowOf(c.disk, QString::fromUtf8(c.label)), c.row) << c.row.value.toStdString();

    const auto written = [](qint64 bytes) {
        DiskHealthInfo disk = verified();
        disk.smartMetrics.dataUnitsWrittenBytes = bytes;
        return rowOf(disk, QStringLiteral("Zapisano danych")).assessment;
    };
    // One byte below 100 TB is still moderate. Exactly 100 TB and exactly 300 TB already belong to
    // the higher bands.
    EXPECT_EQ(written(99'999'999'999'999), QStringLiteral("umiarkowany zapis, w normie"));
    EXPECT_EQ(written(100'000'000'000'000), QStringLiteral("podwyższony zapis"));
    EXPECT_EQ(written(300'000'000'000'000), QStringLiteral("wysoki zapis"));
    // A disk that reports nothing gives no rows, not rows with blank values.
    EXPECT_TRUE(HealthTexts::healthRows(verified(), english).isEmpty());
}

TEST(HealthTextsTest, TitlesAndSubtitlesName)
{
    DiskHealthInfo disk = verified();
    EXPECT_EQ(HealthTexts::screenTitle(std::nullopt, QStringLiteral("Macintosh HD")),
        QStringLiteral("Stan dysku"));
    EXPECT_EQ(HealthTexts::screenTitle(disk, QStringLiteral("Macintosh HD")),
        QStringLiteral("APPLE SSD - Macintosh HD"));
    // A volume known only by its mount point, or not at all, adds nothing to the disk's name.
    for (const QString& unnamed : { QStringLiteral("/"), QString() })
        EXPECT_EQ(HealthTexts::screenTitle(disk, unnamed), QStringLiteral("APPLE SSD"))
            << unnamed.toStdString();
    // From here the model replaces the media name in the title. The disk is now also removable,
    // which drops the volume name even though one is passed in.
    disk.model = QStringLiteral("APPLE SSD AP0512Q");
    disk.isRemovable = true;
    EXPECT_EQ(HealthTexts::screenTitle(disk, QStringLiteral("Macintosh HD")),
        QStringLiteral("APPLE SSD AP0512Q"));
    // The picker keeps using the media name, although the record now has a model.
    EXPECT_EQ(HealthTexts::pickerEntry(disk), QStringLiteral("APPLE SSD (zewnętrzny)"));
    // A lone dash counts as no protocol, and the serial number is not set, so the capacity stands
    // without a trailing separator.
    disk.protocolName = QStringLiteral("—");
    EXPECT_EQ(HealthTexts::paramsSubtitle(disk, english),
        QStringLiteral("Pojemność całego dysku 500 GB"));
    disk.serialNumber = QStringLiteral("S1");
    disk.protocolName = QStringLiteral("USB");
    EXPECT_EQ(HealthTexts::paramsSubtitle(disk, english),
        QStringLiteral("Pojemność całego dysku 500 GB · Numer seryjny S1 · USB"));
}

TEST(HealthTextsTest, TheStartupVolumesSpaceAtItsBoundaries)
{
    // The arguments are total and used. Critical means more than 90 percent: 900 of 1000 is not,
    // 901 is, and an unknown total of zero never is.
    EXPECT_FALSE(HealthTexts::diskCritical(1000, 900));
    EXPECT_TRUE(HealthTexts::diskCritical(1000, 901));
    EXPECT_FALSE(HealthTexts::diskCritical(0, 901));
    // The arguments here are total and free. A tenth is enough, so 100 of 1000 passes and 99 does
    // not. An unknown total passes too, which keeps the tip calm until figures arrive.
    EXPECT_TRUE(HealthTexts::freeSpaceEnough(1000, 100));
    EXPECT_FALSE(HealthTexts::freeSpaceEnough(1000, 99));
    EXPECT_TRUE(HealthTexts::freeSpaceEnough(0, 0));
    EXPECT_TRUE(HealthTexts::storageSegments(0, 5, 5, english).isEmpty());
    // More used than the total, 1500 of 1000, would give 1.5. The used part is cut to 1.0, so the
    // bar cannot overflow, and it is red because it lies above 90 percent.
    const OV3StorageSegments over = HealthTexts::storageSegments(1000, 1500, 0, english);
    ASSERT_EQ(over.size(), 2);
    EXPECT_DOUBLE_EQ(over[0].fraction, 1.0);
    EXPECT_DOUBLE_EQ(over[1].fraction, 0.0);
    EXPECT_EQ(over[0].color, OV3::Palette::red());
    EXPECT_EQ(
        HealthTexts::storageSegments(1000, 500, 500, english)[0].color, OV3::rgb(132, 94, 247));
}

TEST(HealthTextsTest, TheSelectionSurvivesWhileItsDiskIsListed)
{
    // The two records differ in their node alone, so only the node can tell the selection which
    // one to return.
    DiskHealthInfo first = verified();
    DiskHealthInfo second = verified();
    second.deviceNode = QStringLiteral("/dev/disk4");
    EXPECT_EQ(
        HealthTexts::selectedDisk({ first, second }, QStringLiteral("/dev/disk4"))->deviceNode,
        QStringLiteral("/dev/disk4"));
    EXPECT_EQ(HealthTexts::selectedDisk({ first }, QStringLiteral("/dev/disk4"))->deviceNode,
        QStringLiteral("/dev/disk0"));
    // An empty list gives no disk at all, so a caller has to check the result before using it.
    EXPECT_EQ(HealthTexts::selectedDisk({}, QStringLiteral("/dev/disk4")), std::nullopt);
}

} // namespace
