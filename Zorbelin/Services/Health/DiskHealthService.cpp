/*
 * Lists the machine's disks with their health data by running diskutil and reading the property
 * lists it prints. scan() puts scanSync() on a worker pool; scanSync() asks for the disk list,
 * loads the profiler details once and calls diskOf() for each entry, which runs diskutil again for
 * that disk. diskOf() filters out what is not a real whole disk and merges both sources, and
 * smartMetrics() adds the counters. A list that is missing or malformed gives an empty result,
 * while trouble with one disk leaves out that disk alone.
 */
#include "Services/Health/DiskHealthService.h"

#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Services/Health/DiskHealthValues.h"
#include "Services/Health/ProfilerDiskDetails.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

namespace DiskHealthService
{

using Platform::PlistValue;

namespace
{

constexpr quint64 bytesPerDataUnit = 512'000;

// The counter in bytes, or none when it would not fit. Dividing the limit first tests the unsigned
// product before it is made, and the second test keeps it within the signed result. 3 units give
// 1,536,000 bytes.
std::optional<qint64> dataUnitsBytes(const PlistValue& smart, const QString& key)
{
    const auto units = DiskHealthValues::smartUIntValue(smart, key);
    if (!units || *units > std::numeric_limits<quint64>::max() / bytesPerDataUnit)
        return std::nullopt;
    const quint64 bytes = *units * bytesPerDataUnit;
    if (bytes > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(bytes);
}

// Spaces and tabs only; a line break stays part of the name.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

std::optional<DiskHealthInfo> diskOf(
    const Platform::DiskTools& tools, const PlistValue& entry, const ProfilerDetailsMap& details)
{
    const auto identifier = entry[QStringLiteral("DeviceIdentifier")].toString();
    if (!identifier)
        return std::nullopt;
    const auto info = runDiskutilPlist(
        tools, { QStringLiteral("info"), QStringLiteral("-plist"), *identifier });
    if (!info)
        return std::nullopt;
    const PlistValue& d = *info;
    // A missing key passes, because an empty optional equals no text.
    if (d[QStringLiteral("VirtualOrPhysical")].toString() == QStringLiteral("Virtual"))
        return std::nullopt;
    // Size is asked only when TotalSize is missing; a TotalSize of 0 is not replaced and drops the
    // disk.
    auto size = d[QStringLiteral("TotalSize")].toInt64();
    if (!size)
        size = d[QStringLiteral("Size")].toInt64();
    if (!size || *size <= 0)
        return std::nullopt;
    // Only an explicit false drops the entry. A missing WholeDisk is not equal to false and
    // passes, which a plain negation of the optional would not express.
    if (d[QStringLiteral("WholeDisk")].toBool() == false)
        return std::nullopt;
    const auto rawName = d[QStringLiteral("MediaName")].toString();
    // The identifier stands in for a missing name but not for a blank one: a name of spaces trims
    // to nothing and drops the disk.
    const QString name = rawName ? trimmedOfBlanks(*rawName) : *identifier;
    if (name.isEmpty())
        return std::nullopt;
    const QString protocol
        = d[QStringLiteral("BusProtocol")].toString().value_or(QStringLiteral("—"));
    if (protocol == QStringLiteral("Disk Image"))
        return std::nullopt;
    const QString status
        = d[QStringLiteral("SMARTStatus")].toString().value_or(QStringLiteral("Not Supported"));
    // A disk the profiler does not list gets default details, so the fallbacks below apply to it.
    const ProfilerDiskDetails report = details.value(*identifier);

    DiskHealthInfo disk;
    disk.id = QUuid::createUuid();
    disk.deviceNode = QStringLiteral("/dev/") + *identifier;
    disk.mediaName = name;
    disk.serialNumber = report.serialNumber;
    // The profiler's model goes first; the media name that replaces it is the untrimmed one.
    disk.model = report.model ? report.model : rawName;
    disk.revision
        = report.revision ? report.revision : d[QStringLiteral("DeviceRevision")].toString();
    disk.protocolName = protocol;
    // A disk that does not say where it sits counts as external.
    disk.deviceLocation = d[QStringLiteral("Internal")].toBool() == true
        ? QStringLiteral("Internal")
        : QStringLiteral("External");
    disk.isSolidState = d[QStringLiteral("SolidState")].toBool().value_or(false);
    auto removable = d[QStringLiteral("Removable")].toBool();
    // An explicit false in Removable stands; the broader key is asked only when Removable is
    // missing.
    if (!removable)
        removable = d[QStringLiteral("RemovableMediaOrExternalDevice")].toBool();
    disk.isRemovable = removable.value_or(false);
    disk.trimSupport = d[QStringLiteral("TRIMSupported")].toBool();
    // Here diskutil goes first and the profiler fills the gap, the reverse of model and revision.
    if (!disk.trimSupport)
        disk.trimSupport = report.trimSupport;
    disk.powerOnHours = DiskHealthValues::smartIntValue(d, QStringLiteral("POWER_ON_HOURS"));
    if (!disk.powerOnHours)
        disk.powerOnHours = report.powerOnHours;
    disk.smartStatus = status;
    disk.capacityBytes = *size;
    disk.blockSize = d[QStringLiteral("DeviceBlockSize")].toInt64();
    disk.smartMetrics = smartMetrics(d, status);
    return disk;
}

} // namespace

QFuture<QList<DiskHealthInfo>> scan(std::shared_ptr<const Platform::DiskTools> tools)
{
    QThreadPool& pool = WorkerPool::named(QStringLiteral("DiskHealthScan"), { .maxThreads = 2 });
    // The task owns the shared pointer, so the tools outlive the caller's copy until the scan
    // ends.
    return QtConcurrent::run(
        &pool, HandedOver([tools = std::move(tools)] { return scanSync(*tools); }));
}

QList<DiskHealthInfo> scanSync(const Platform::DiskTools& tools)
{
    const auto list = runDiskutilPlist(tools, { QStringLiteral("list"), QStringLiteral("-plist") });
    if (!list)
        return {};
    const PlistValue& entries = (*list)[QStringLiteral("AllDisksAndPartitions")];
    // One entry that is not a dictionary discards the whole list.
    if (entries.type() != PlistValue::Type::array
        || !std::ranges::all_of(entries.items(),
            [](const PlistValue& e) { return e.type() == PlistValue::Type::dictionary; }))
        return {};
    // Loaded after the list has been checked, so a failed list costs no further work, and once for
    // all disks.
    const ProfilerDetailsMap details = ProfilerDetails::load(tools);

    QList<DiskHealthInfo> disks;
    for (const PlistValue& entry : entries.items())
        if (auto disk = diskOf(tools, entry, details))
            disks.append(std::move(*disk));
    // Fixed disks come before removable ones; within each group the device nodes are compared as
    // text.
    std::ranges::stable_sort(disks, [](const DiskHealthInfo& a, const DiskHealthInfo& b) {
        if (a.isRemovable != b.isRemovable)
            return !a.isRemovable;
        return a.deviceNode < b.deviceNode;
    });
    return disks;
}

DiskSmartMetrics smartMetrics(const PlistValue& info, const QString& smartStatus)
{
    Q_UNUSED(smartStatus); // the counters are read whatever the status says
    const PlistValue& nested = info[DiskHealthValues::smartDictionaryKey];
    // An empty dictionary stands in for a missing one, so both data-unit look-ups simply find
    // nothing. The other counters are looked up by smartIntValue() from the whole answer instead.
    const PlistValue smart
        = nested.type() == PlistValue::Type::dictionary ? nested : PlistValue::dictionary({});
    auto counter = [&](const char* key) {
        return DiskHealthValues::smartIntValue(info, QLatin1String(key));
    };
    DiskSmartMetrics metrics;
    metrics.dataUnitsWrittenBytes = dataUnitsBytes(smart, QStringLiteral("DATA_UNITS_WRITTEN"));
    metrics.dataUnitsReadBytes = dataUnitsBytes(smart, QStringLiteral("DATA_UNITS_READ"));
    metrics.percentageUsed = counter("PERCENTAGE_USED");
    metrics.powerCycles = counter("POWER_CYCLES");
    metrics.unsafeShutdowns = counter("UNSAFE_SHUTDOWNS");
    metrics.mediaDataIntegrityErrors = counter("MEDIA_ERRORS");
    metrics.criticalWarning = counter("CRITICAL_WARNING");
    if (const auto temperature = counter("TEMPERATURE")) {
        // Above 200 the disk speaks in kelvins.
        metrics.temperatureCelsius
            = *temperature > 200 ? double(*temperature) - 273.15 : double(*temperature);
    }
    return metrics;
}

// Runs diskutil and passes on its answer only if that is a dictionary. A failed run, empty output,
// unparsable bytes and another top-level type all look the same to the caller: none.
std::optional<PlistValue> runDiskutilPlist(
    const Platform::DiskTools& tools, const QStringList& arguments)
{
    const auto output = tools.run(QStringLiteral("/usr/sbin/diskutil"), arguments);
    if (!output || output->isEmpty())
        return std::nullopt;
    auto value = Platform::PropertyList::fromBytes(*output);
    if (!value || value->type() != PlistValue::Type::dictionary)
        return std::nullopt;
    return value;
}

} // namespace DiskHealthService
