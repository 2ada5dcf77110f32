/*
 * Runs the disk health scan against canned tool output and checks the records it returns, so no
 * real disk or tool is involved. A scan is handed a tools object and asks it for the disk list
 * first, then for two hardware reports, then for the facts of one listed entry at a time.
 * RecordedMac answers those questions from fixture files through a fake process runner, while
 * ListedDisks builds the property lists in memory for single edge cases. Other tests skip the scan
 * and call the metric and status functions directly. The last one starts the asynchronous scan and
 * checks which thread asked the questions.
 */
#include "Services/Health/DiskHealthService.h"

#include "support/FakeDiskTools.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"

#include "DiskToolPaths.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace
{

using Platform::PlistValue;

// A Mac recorded in tests/fixtures: the two tools answer from its files; an "info" for a
// disk without a file fails as the tool does.
class RecordedMac
{
public:
    // The two flags decide whether a tool can be found at all, which is a different case from a
    // tool that is found and then fails.
    explicit RecordedMac(const QString& name, bool hasDiskutil = true, bool hasProfiler = true)
    {
        if (hasDiskutil)
            paths.tools.insert(diskutil, diskutil);
        if (hasProfiler)
            paths.tools.insert(profiler, profiler);
        // The rule is run long after the constructor has returned, so it takes its own copy of the
        // name instead of a reference to the parameter.
        runner.addRule(
            [name](const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
                const QStringList& a = call.arguments;
                QString file;
                // Arguments are matched exactly, so a changed flag or order in a scan's call falls
                // through to nullopt and is not served from a fixture.
                if (call.program == diskutil && a == QStringList { "list", "-plist" })
                    file = QStringLiteral("diskutil/list-%1.plist").arg(name);
                else if (call.program == diskutil && a.size() == 3 && a[0] == "info"
                    && a[1] == "-plist")
                    file = QStringLiteral("diskutil/info-%1-%2.plist").arg(name, a[2]);
                else if (call.program == profiler && a.size() == 2 && a[1] == "-json")
                    file = QStringLiteral("system_profiler/%1-%2.json").arg(a[0], name);
                else
                    return std::nullopt;
                // Empty fixture output becomes exit code 1, which is how an "info" for an
                // unrecorded disk turns into a failed call.
                const QByteArray output = FakeProcessRunner::fixture(file);
                return FakeProcessRunner::exited(output.isEmpty() ? 1 : 0, output);
            });
    }

    QList<DiskHealthInfo> scan() const { return DiskHealthService::scanSync(tools); }

    // Gives each recorded call as one line of text, program first and arguments after it, so tests
    // can compare both the number and the order of launches.
    QStringList programsRun() const
    {
        QStringList programs;
        for (const auto& call : runner.calls())
            programs << (QStringList { call.program } + call.arguments).join(u' ');
        return programs;
    }

    // The tools object is built from the runner and the paths. Members are initialised in
    // declaration order, so these two must stay above it.
    FakeProcessRunner runner;
    FakeToolPaths paths;
    Platform::ProcessDiskTools tools { runner, paths };
};

// The id differs from scan to scan, so it is checked for being set and then cleared. The rest of
// the record can then be compared as a whole with a hand-written one, whose id is left at its
// default.
DiskHealthInfo withoutId(DiskHealthInfo disk)
{
    EXPECT_FALSE(disk.id.isNull());
    disk.id = QUuid();
    return disk;
}

TEST(DiskHealthServiceTest, AnAppleSiliconMacListsItsPhysicalDisksOnly)
{
    const RecordedMac mac(QStringLiteral("apple-silicon"));
    const QList<DiskHealthInfo> disks = mac.scan();
    // A fatal check, because the lines below index into the list and must not run on a shorter
    // one.
    ASSERT_EQ(disks.size(), 2);

    DiskHealthInfo internal;
    internal.deviceNode = QStringLiteral("/dev/disk0");
    internal.mediaName = QStringLiteral("APPLE SSD AP0512Q");
    internal.serialNumber = QStringLiteral("0ba01d4f2c871e32");
    internal.model = QStringLiteral("APPLE SSD AP0512Q");
    internal.revision = QStringLiteral("1161.100.5");
    internal.protocolName = QStringLiteral("Apple Fabric");
    internal.deviceLocation = QStringLiteral("Internal");
    internal.isSolidState = true;
    internal.trimSupport = true;
    internal.powerOnHours = 1847; // from its split halves
    internal.smartStatus = QStringLiteral("Verified");
    internal.capacityBytes = 500'277'790'720;
    internal.blockSize = 4096;
    // Data counters come in units of 512,000 bytes: 38,211,004 units written make
    // 19,564,034,048,000 bytes. The temperature is a kelvin reading turned into Celsius, 309
    // giving 35.85.
    internal.smartMetrics = DiskSmartMetrics {
        .percentageUsed = 3,
        .dataUnitsWrittenBytes = 38'211'004LL * 512'000,
        .dataUnitsReadBytes = 40'123'456LL * 512'000,
        .powerCycles = 412,
        .unsafeShutdowns = 17,
        .mediaDataIntegrityErrors = 0,
        .criticalWarning = 0,
        .temperatureCelsius = 309 - 273.15,
    };
    EXPECT_EQ(withoutId(disks[0]), internal);

    // The binary property list of a USB stick: blanks trimmed from the name only.
    DiskHealthInfo stick;
    stick.deviceNode = QStringLiteral("/dev/disk5");
    stick.mediaName = QStringLiteral("SanDisk Ultra Fit");
    // The model keeps the two trailing blanks that the media name loses, so the two fields must
    // not be filled from one trimmed string.
    stick.model = QStringLiteral("SanDisk Ultra Fit  ");
    stick.protocolName = QStringLiteral("USB");
    stick.deviceLocation = QStringLiteral("External");
    stick.isRemovable = true;
    stick.smartStatus = QStringLiteral("Not Supported");
    stick.capacityBytes = 61'530'439'680;
    stick.blockSize = 512;
    EXPECT_EQ(withoutId(disks[1]), stick);
    EXPECT_EQ(disks[1].healthLevel(), DiskHealthInfo::HealthLevel::undetermined);

    // The list, both reports, then one information call per top-level entry.
    EXPECT_EQ(mac.programsRun().size(), 3 + 6);
    // Six entries are asked about though two disks come back: the other four can be ruled out only
    // after their information has been read. Both reports are fetched before the first information
    // call.
    EXPECT_EQ(mac.programsRun()[0], diskutil + QStringLiteral(" list -plist"));
    EXPECT_EQ(mac.programsRun()[1], profiler + QStringLiteral(" SPNVMeDataType -json"));
    EXPECT_EQ(mac.programsRun()[2], profiler + QStringLiteral(" SPSerialATADataType -json"));
    EXPECT_EQ(mac.programsRun()[3], diskutil + QStringLiteral(" info -plist disk0"));
}

TEST(DiskHealthServiceTest, ASataDiskWithoutSmartCountersTakesTheReportsDetails)
{
    // The temporary RecordedMac lives until the end of this statement. That is long enough, since
    // the scan is synchronous and returns its list by value.
    const QList<DiskHealthInfo> disks = RecordedMac(QStringLiteral("intel-sata")).scan();
    ASSERT_EQ(disks.size(), 1);
    EXPECT_EQ(disks[0].serialNumber, QStringLiteral("S3Z2NB0KB12345X"));
    EXPECT_EQ(disks[0].model, QStringLiteral("Samsung SSD 860 EVO 500GB"));
    EXPECT_EQ(disks[0].revision, QStringLiteral("RVT04B6Q"));
    EXPECT_EQ(disks[0].protocolName, QStringLiteral("SATA"));
    EXPECT_EQ(disks[0].trimSupport, true);
    // No counters means empty optionals, not zeros. The level below is still good, because it
    // follows from the status word and not from the metrics.
    EXPECT_EQ(disks[0].powerOnHours, std::nullopt);
    EXPECT_EQ(disks[0].smartMetrics, DiskSmartMetrics {});
    EXPECT_EQ(disks[0].healthLevel(), DiskHealthInfo::HealthLevel::good);
    EXPECT_EQ(disks[0].localizedSmartStatus(), QStringLiteral("Sprawny"));
}

TEST(DiskHealthServiceTest, WithoutTheReportToolDisksKeepTheDiskUtilitysFacts)
{
    const RecordedMac mac(QStringLiteral("apple-silicon"), true, false);
    const QList<DiskHealthInfo> disks = mac.scan();
    ASSERT_EQ(disks.size(), 2);
    // Serial number and revision are known from the reports alone, so they stay empty here. Model,
    // trim support and power-on hours also appear in the disk utility's own answer and survive.
    EXPECT_EQ(disks[0].serialNumber, std::nullopt);
    EXPECT_EQ(disks[0].model, QStringLiteral("APPLE SSD AP0512Q"));
    EXPECT_EQ(disks[0].revision, std::nullopt);
    EXPECT_EQ(disks[0].trimSupport, true);
    EXPECT_EQ(disks[0].powerOnHours, 1847);
    // A tool without a path is never launched, so the two report calls vanish and 1 + 6 = 7 runs
    // remain.
    EXPECT_EQ(mac.programsRun().size(), 1 + 6);
}

TEST(DiskHealthServiceTest, WithoutTheDiskUtilityTheListIsEmptyAndNothingElseRuns)
{
    const RecordedMac mac(QStringLiteral("apple-silicon"), false, true);
    EXPECT_TRUE(mac.scan().isEmpty());
    // The report tool is available here, yet it is not run either: without a disk list there is
    // nothing its details could be attached to.
    EXPECT_TRUE(mac.programsRun().isEmpty());

    // A tool that ran but failed, or printed nothing usable, is as good as missing.
    for (const QByteArray& output : { QByteArray(), QByteArray("not a list"),
             QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>") }) {
        // A fresh fake for each output keeps the question count below at that of a single scan.
        FakeDiskTools tools;
        tools.answer(QStringLiteral("/usr/sbin/diskutil list -plist"), output);
        EXPECT_TRUE(DiskHealthService::scanSync(tools).isEmpty());
        // One question means the scan gave up right after the list. The third output is a
        // well-formed property list, but its root is an array where a dictionary is needed.
        EXPECT_EQ(tools.questions().size(), 1);
    }
}

QByteArray plist(PlistValue::Dictionary entries)
{
    return Platform::PropertyList::toBytes(
        PlistValue::dictionary(std::move(entries)), Platform::PropertyList::Format::xml);
}

// A disk list of these identifiers, each answered with its information dictionary.
class ListedDisks
{
public:
    // Adds the list entry and the reply to its information call together. The entry carries
    // nothing but the identifier, so whatever else a test sees in the result came from the
    // information dictionary.
    void add(const QString& identifier, PlistValue::Dictionary info)
    {
        entries_.push_back(PlistValue::dictionary(
            { { QStringLiteral("DeviceIdentifier"), PlistValue::string(identifier) } }));
        tools.answer(QStringLiteral("/usr/sbin/diskutil info -plist ") + identifier, plist(info));
    }
    // Adds a raw list entry and registers no reply, for entries that are malformed themselves.
    void addEntry(PlistValue entry) { entries_.push_back(std::move(entry)); }
    // A physical disk of this size; more keys replace or add.
    void addDisk(const QString& identifier, PlistValue::Dictionary more = {})
    {
        // The least a disk needs to be listed under its own name: a size above zero and a media
        // name.
        PlistValue::Dictionary info = {
            { QStringLiteral("TotalSize"), PlistValue::integer(1000) },
            { QStringLiteral("MediaName"),
                PlistValue::string(QStringLiteral("Disk ") + identifier) },
        };
        // The old value is erased before the new one is added, so a key never occurs twice. An
        // empty value only erases: { "TotalSize", {} } gives a disk without that key.
        for (auto& [key, value] : more) {
            std::erase_if(info, [&](const auto& entry) { return entry.first == key; });
            if (!value.isNone())
                info.emplace_back(key, value);
        }
        add(identifier, info);
    }
    // The list reply is written at the moment of the scan from the entries gathered so far, so
    // disks have to be added before this call.
    QList<DiskHealthInfo> scan()
    {
        tools.answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
            plist({ { QStringLiteral("AllDisksAndPartitions"), PlistValue::array(entries_) } }));
        return DiskHealthService::scanSync(tools);
    }
    // Runs a new scan on each call and keeps the order in which the scan returned the disks.
    QStringList nodes()
    {
        QStringList result;
        for (const DiskHealthInfo& disk : scan())
            result << disk.deviceNode;
        return result;
    }

    // Public so that a test can set the reply to a particular question itself, as is done for
    // disk11 below.
    FakeDiskTools tools;

private:
    PlistValue::Array entries_;
};

TEST(DiskHealthServiceTest, EntriesThatAreNoPhysicalDiskAreLeftOut)
{
    ListedDisks listed;
    // The comparison is case-sensitive: "Virtual" drops disk1, while "virtual" leaves disk2 in the
    // list.
    listed.addDisk(QStringLiteral("disk1"),
        { { QStringLiteral("VirtualOrPhysical"), PlistValue::string(QStringLiteral("Virtual")) } });
    listed.addDisk(QStringLiteral("disk2"),
        { { QStringLiteral("VirtualOrPhysical"), PlistValue::string(QStringLiteral("virtual")) } });
    listed.addDisk(QStringLiteral("disk3"),
        { { QStringLiteral("BusProtocol"), PlistValue::string(QStringLiteral("Disk Image")) } });
    // Only a boolean false marks an entry as part of a disk. disk4 is dropped for it, whereas the
    // integer 0 of disk5 is no boolean and is ignored.
    listed.addDisk(
        QStringLiteral("disk4"), { { QStringLiteral("WholeDisk"), PlistValue::boolean(false) } });
    listed.addDisk(
        QStringLiteral("disk5"), { { QStringLiteral("WholeDisk"), PlistValue::integer(0) } });
    // A TotalSize of 0 is a given value and drops the disk, even with a usable Size beside it.
    // Size is consulted when TotalSize is absent, so disk7 is kept with 500 bytes.
    listed.addDisk(QStringLiteral("disk6"),
        { { QStringLiteral("TotalSize"), PlistValue::integer(0) },
            { QStringLiteral("Size"), PlistValue::integer(500) } });
    listed.addDisk(QStringLiteral("disk7"),
        { { QStringLiteral("TotalSize"), {} },
            { QStringLiteral("Size"), PlistValue::integer(500) } });
    // A size given as text is not converted, so disk8 has no size and is dropped.
    listed.addDisk(QStringLiteral("disk8"),
        { { QStringLiteral("TotalSize"), PlistValue::string(QStringLiteral("1000")) } });
    // A media name of nothing but blanks drops disk9, while a missing name lets disk10 through
    // under its identifier.
    listed.addDisk(QStringLiteral("disk9"),
        { { QStringLiteral("MediaName"), PlistValue::string(QStringLiteral(" \t ")) } });
    listed.addDisk(QStringLiteral("disk10"), { { QStringLiteral("MediaName"), {} } });
    // An entry without an identifier, and one whose information call fails.
    listed.addEntry(PlistValue::dictionary({ { QStringLiteral("Size"), PlistValue::integer(1) } }));
    // An identifier of the wrong type counts as no identifier; the number is not turned into text.
    listed.addEntry(PlistValue::dictionary(
        { { QStringLiteral("DeviceIdentifier"), PlistValue::integer(12) } }));
    listed.add(QStringLiteral("disk11"), {});
    listed.tools.answer(QStringLiteral("/usr/sbin/diskutil info -plist disk11"), "broken");

    const QList<DiskHealthInfo> disks = listed.scan();
    QStringList nodes;
    for (const DiskHealthInfo& disk : disks)
        nodes << disk.deviceNode;
    EXPECT_EQ(nodes, (QStringList { "/dev/disk10", "/dev/disk2", "/dev/disk5", "/dev/disk7" }));
    // Index 0 is disk10, since the nodes are sorted as text and "1" comes before "2". It was given
    // a size and nothing else, so these lines record the fallback of each field: the identifier as
    // name, no model, a dash as protocol.
    EXPECT_EQ(disks[0].mediaName, QStringLiteral("disk10"));
    EXPECT_EQ(disks[0].model, std::nullopt);
    EXPECT_EQ(disks[0].protocolName, QStringLiteral("—"));
    EXPECT_EQ(disks[0].smartStatus, QStringLiteral("Not Supported"));
    EXPECT_EQ(disks[0].deviceLocation, QStringLiteral("External"));
    EXPECT_EQ(disks[3].capacityBytes, 500);
}

TEST(DiskHealthServiceTest, FixedDisksComeFirstThenByNodeAsText)
{
    ListedDisks listed;
    const PlistValue yes = PlistValue::boolean(true);
    listed.addDisk(QStringLiteral("disk4"));
    listed.addDisk(QStringLiteral("disk2"), { { QStringLiteral("Removable"), yes } });
    listed.addDisk(QStringLiteral("disk0"));
    listed.addDisk(QStringLiteral("disk10"));
    listed.addDisk(
        QStringLiteral("disk3"), { { QStringLiteral("RemovableMediaOrExternalDevice"), yes } });
    // Removable decides whenever it is present: false keeps disk1 among the fixed disks although
    // the second key says yes. disk3 has just the second key and so counts as removable.
    listed.addDisk(QStringLiteral("disk1"),
        { { QStringLiteral("Removable"), PlistValue::boolean(false) },
            { QStringLiteral("RemovableMediaOrExternalDevice"), yes } });
    // Within a group the text order puts disk10 before disk4. The removable disk2 and disk3 follow
    // the fixed ones despite their lower numbers.
    EXPECT_EQ(listed.nodes(),
        (QStringList {
            "/dev/disk0", "/dev/disk1", "/dev/disk10", "/dev/disk4", "/dev/disk2", "/dev/disk3" }));
}

TEST(DiskHealthServiceTest, CountersBecomeMetricsWhateverTheStatus)
{
    // Wraps the counters in the nested dictionary where the disk utility puts them. The status is
    // "Not Supported" throughout, which shows that it does not suppress the metrics.
    auto metricsOf = [](PlistValue::Dictionary smart) {
        const PlistValue info = PlistValue::dictionary(
            { { QStringLiteral("SMARTDeviceSpecificKeysMayVaryNotGuaranteed"),
                PlistValue::dictionary(std::move(smart)) } });
        return DiskHealthService::smartMetrics(info, QStringLiteral("Not Supported"));
    };
    EXPECT_EQ(
        metricsOf({ { "DATA_UNITS_WRITTEN", PlistValue::integer(1000) } }).dataUnitsWrittenBytes,
        512'000'000);
    // The second half counts in steps of 2^32, so 1 and 1 join to 4,294,967,297 units before the
    // conversion to bytes.
    EXPECT_EQ(metricsOf({ { "DATA_UNITS_READ_0", PlistValue::integer(1) },
                            { "DATA_UNITS_READ_1", PlistValue::integer(1) } })
                  .dataUnitsReadBytes,
        4'294'967'297LL * 512'000);
    // Beyond 64 bits, or beyond the signed range, once multiplied.
    EXPECT_EQ(metricsOf({ { "DATA_UNITS_READ", PlistValue::integer(36'028'797'018'963'968LL) } })
                  .dataUnitsReadBytes,
        std::nullopt);
    // This count is 2^54, the one above 2^55, and 512,000 is 125 times 2^12. Both products are
    // multiples of 2^64, so a plain 64-bit multiplication would wrap to exactly 0 and pass for a
    // real reading. An empty value is expected instead.
    EXPECT_EQ(metricsOf({ { "DATA_UNITS_READ", PlistValue::integer(18'014'398'509'481'984LL) } })
                  .dataUnitsReadBytes,
        std::nullopt);
    // Readings above 200 are taken as kelvin and lose 273.15, lower ones are already Celsius. The
    // last two rows sit on either side of that limit: 200 stays 200, 201 becomes -72.15.
    struct Temperature {
        qint64 raw;
        double celsius;
    };
    for (const Temperature t :
        { Temperature { 310, 36.85 }, { 45, 45 }, { 200, 200 }, { 201, -72.15 } })
        EXPECT_DOUBLE_EQ(
            *metricsOf({ { "TEMPERATURE", PlistValue::integer(t.raw) } }).temperatureCelsius,
            t.celsius);
    // Counters go through the same lenient number reading as other values, so hexadecimal text
    // works: 0x1F4 is 500. The percentage is not capped at 100.
    const DiskSmartMetrics counted = metricsOf({
        { "PERCENTAGE_USED", PlistValue::string(QStringLiteral("0x1F4")) },
        { "POWER_CYCLES_0", PlistValue::integer(5) },
        { "UNSAFE_SHUTDOWNS", PlistValue::integer(-1) },
        { "MEDIA_ERRORS_0", PlistValue::integer(4'294'967'296LL) },
        { "CRITICAL_WARNING", PlistValue::integer(2) },
    });
    EXPECT_EQ(counted.percentageUsed, 500);
    EXPECT_EQ(counted.powerCycles, 5);
    // A negative count is dropped and not wrapped into a huge one. The media errors below are
    // dropped because 4,294,967,296 is 2^32, one more than a 32-bit half can hold.
    EXPECT_EQ(counted.unsafeShutdowns, std::nullopt);
    EXPECT_EQ(counted.mediaDataIntegrityErrors, std::nullopt);
    EXPECT_EQ(counted.criticalWarning, 2);
    // The reverse case: a good status without a counter dictionary produces no metrics.
    EXPECT_EQ(
        DiskHealthService::smartMetrics(PlistValue::dictionary({}), QStringLiteral("Verified")),
        DiskSmartMetrics {});
}

TEST(DiskHealthServiceTest, StatusWordsGiveLevelAndText)
{
    struct Case {
        const char* status;
        DiskHealthInfo::HealthLevel level;
        const char* text;
    };
    using Level = DiskHealthInfo::HealthLevel;
    // Case does not matter, and "fail" may stand anywhere in the text. Blanks do matter: "Verified
    // " matches no known word, so its level is undetermined and its text is passed through
    // unchanged.
    const Case cases[] = {
        { "Verified", Level::good, "Sprawny" },
        { "VERIFIED", Level::good, "Sprawny" },
        { "Failing", Level::critical, "Awaria" },
        { "About to FAIL", Level::critical, "Awaria" },
        { "Not Supported", Level::undetermined, "Nieobsługiwany" },
        { "Unknown", Level::undetermined, "Nieznany" },
        { "", Level::undetermined, "" },
        { "Verified ", Level::undetermined, "Verified " },
    };
    for (const Case& c : cases) {
        DiskHealthInfo disk;
        // The table holds UTF-8 with Polish letters, so both sides are decoded explicitly before
        // they are compared.
        disk.smartStatus = QString::fromUtf8(c.status);
        EXPECT_EQ(disk.healthLevel(), c.level) << c.status;
        EXPECT_EQ(disk.localizedSmartStatus(), QString::fromUtf8(c.text)) << c.status;
    }
}

TEST(DiskHealthServiceTest, AScanRunsItsToolsOffTheMainThread)
{
    // Held by a shared pointer because the asynchronous scan uses the tools from another thread,
    // while the test reads their questions afterwards.
    auto tools = std::make_shared<FakeDiskTools>();
    tools->answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
        FakeProcessRunner::fixture(QStringLiteral("diskutil/list-intel-sata.plist")));
    tools->answer(QStringLiteral("/usr/sbin/diskutil info -plist disk0"),
        FakeProcessRunner::fixture(QStringLiteral("diskutil/info-intel-sata-disk0.plist")));
    QFuture<QList<DiskHealthInfo>> future = DiskHealthService::scan(tools);
    // Waiting on the future itself would run the scan here whenever the pool's idle thread
    // had not yet taken it, and the tools would then be asked on this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 10000));
    // The future is finished by now, so taking its result neither waits nor starts any work on
    // this thread.
    ASSERT_EQ(future.result().size(), 1);
    // One list, two reports and one information call. No reply was set for the reports, and the
    // disk is returned all the same.
    ASSERT_EQ(tools->questions().size(), 4);
    for (const FakeDiskTools::Question& question : tools->questions())
        EXPECT_NE(question.thread, QCoreApplication::instance()->thread())
            << question.line.toStdString();
}

} // namespace
