/*
 * Answers a few diskutil and system_profiler command lines from a sysfs tree, without starting
 * either tool, in the property list or JSON form that the caller asks those tools for. run()
 * matches the tool and its arguments, readDisks() builds a BlockDisk record for each disk it
 * accepts, and listPlist(), infoPlist() or profilerJson() turns the records into bytes. Nothing is
 * cached, so each matched call reads the tree again and sees disks that came or went since the
 * last one. An attribute that can't be read does not fail the call: it ends up as a default, an
 * empty text or a key left out.
 */
#include "Platform/DiskTools.h"
#include "Platform/FolderListing.h"
#include "Platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace Platform
{

namespace
{

// These paths are only compared with the tool that run() is given, so a bare "diskutil" does not
// match.
const QString diskutil = QStringLiteral("/usr/sbin/diskutil");
const QString systemProfiler = QStringLiteral("/usr/sbin/system_profiler");

// A disk that stays at other still appears in the diskutil answers, but without a BusProtocol, and
// it is in neither profiler report.
enum class Transport { nvme, sata, usb, sdCard, other };

struct BlockDisk {
    QString name;
    QString folder;
    Transport transport = Transport::other;
    // Where the model, serial and firmware are: the NVMe controller, else the device.
    QString deviceFolder;
    qint64 sizeBytes = 0;
    bool removable = false;
    bool solidState = false;
    // Unset means that sysfs did not say, which the reports show by leaving the key out; for trim
    // that differs from a known false.
    std::optional<qint64> blockSize;
    std::optional<bool> trim;
    QString model;
    QString serial;
    QString revision;
    QStringList partitions;

    bool external() const { return transport == Transport::usb; }
};

// A missing, unreadable or empty file gives the same empty result. One bounded read is enough, as
// a sysfs text attribute fits in a small page.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(4096);
}

// Trimming matters beyond looks: sysfs ends values with a newline and SCSI names are padded with
// spaces, so a comparison such as the one with "ATA" in readDisk() would otherwise fail.
QString readText(const QString& path)
{
    return QString::fromUtf8(readBytes(path)).trimmed();
}

// Empty or non-numeric text gives nullopt, not 0, so each caller picks its own meaning for a
// missing attribute.
std::optional<qint64> readNumber(const QString& path)
{
    bool ok = false;
    const qint64 value = readBytes(path).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// Matches by prefix, so "dm-" covers dm-0 and dm-1. Device-mapper and md volumes sit on top of
// other block devices, and listing them would count the same storage twice. The "sr" entry leaves
// out optical drives as well.
bool isVirtualName(const QString& name)
{
    static const QStringList prefixes = { QStringLiteral("loop"), QStringLiteral("ram"),
        QStringLiteral("zram"), QStringLiteral("dm-"), QStringLiteral("md"), QStringLiteral("nbd"),
        QStringLiteral("sr") };
    return std::ranges::any_of(prefixes, [&](const QString& p) { return name.startsWith(p); });
}

// The serial number a SCSI or SATA disk keeps in its unit-serial-number page, when the
// page may be read without privileges.
QString unitSerial(const QString& deviceFolder)
{
    // The page starts with a four-byte header and the serial follows it: a page of 12 bytes yields
    // 8 characters, and one of 4 bytes or fewer holds no serial.
    const QByteArray page = readBytes(deviceFolder + QStringLiteral("/vpd_pg80"));
    if (page.size() <= 4)
        return {};
    return QString::fromLatin1(page.mid(4)).trimmed();
}

std::optional<BlockDisk> readDisk(const QString& sysRoot, const QString& name)
{
    if (isVirtualName(name))
        return std::nullopt;
    BlockDisk disk;
    disk.name = name;
    disk.folder = sysRoot + QStringLiteral("/block/") + name;
    // Entries in the block folder are links into the device tree, and the resolved path names the
    // buses on the way to the disk. It is empty when the target does not exist, and it also
    // exposes virtual devices that the prefix list does not name.
    const QString resolved = QFileInfo(disk.folder).canonicalFilePath();
    if (resolved.isEmpty() || resolved.contains(QStringLiteral("/devices/virtual/")))
        return std::nullopt;
    // A size of zero is what a card reader without a card reports, so such a drive is left out
    // altogether.
    const auto sectors = readNumber(disk.folder + QStringLiteral("/size"));
    if (!sectors || *sectors <= 0)
        return std::nullopt;
    // Sysfs counts in units of 512 bytes whatever the disk's logical block size is: 1953525168
    // sectors make 1000204886016 bytes. Multiplying by blockSize would be wrong on 4096-byte
    // disks.
    disk.sizeBytes = *sectors * 512;

    // The first match wins, so an mmcblk disk whose path runs through a USB bus counts as usb, not
    // as sdCard.
    if (name.startsWith(QStringLiteral("nvme")))
        disk.transport = Transport::nvme;
    else if (resolved.contains(QStringLiteral("/usb")))
        disk.transport = Transport::usb;
    else if (resolved.contains(QStringLiteral("/ata")))
        disk.transport = Transport::sata;
    else if (name.startsWith(QStringLiteral("mmcblk")))
        disk.transport = Transport::sdCard;

    disk.deviceFolder = disk.folder + QStringLiteral("/device");
    if (disk.transport == Transport::nvme) {
        // nvme0n1 is a namespace of the controller nvme0.
        const QString controller = name.left(name.indexOf(u'n', 4));
        // The search for the second "n" starts at index 4, past the one in "nvme": in nvme10n1 it
        // is found at index 6, which leaves nvme10. Without a class folder for that name,
        // deviceFolder stays at the disk's own device folder.
        const QString classFolder = sysRoot + QStringLiteral("/class/nvme/") + controller;
        if (QFileInfo(classFolder).isDir())
            disk.deviceFolder = classFolder;
    }
    disk.removable = readNumber(disk.folder + QStringLiteral("/removable")).value_or(0) != 0;
    // A missing attribute counts as rotating, so a disk is called solid state only when sysfs says
    // so.
    disk.solidState
        = readNumber(disk.folder + QStringLiteral("/queue/rotational")).value_or(1) == 0;
    disk.blockSize = readNumber(disk.folder + QStringLiteral("/queue/logical_block_size"));
    // A granularity of 0 means the device takes no discard requests. A missing file leaves trim
    // unset instead of false.
    if (const auto granularity
        = readNumber(disk.folder + QStringLiteral("/queue/discard_granularity")))
        disk.trim = *granularity > 0;

    const QString& device = disk.deviceFolder;
    // The kernel's drivers name these attributes differently, hence a branch for each kind. SD
    // cards get no revision here.
    switch (disk.transport) {
    case Transport::nvme:
        disk.model = readText(device + QStringLiteral("/model"));
        disk.serial = readText(device + QStringLiteral("/serial"));
        disk.revision = readText(device + QStringLiteral("/firmware_rev"));
        break;
    case Transport::sdCard:
        disk.model = readText(device + QStringLiteral("/name"));
        disk.serial = readText(device + QStringLiteral("/serial"));
        break;
    default: {
        // SATA disks are listed under the vendor "ATA", which names nobody, and virtual
        // disks under a bus number ("0x1af4"), which names nobody a reader knows.
        const QString vendor = readText(device + QStringLiteral("/vendor"));
        const QString model = readText(device + QStringLiteral("/model"));
        const bool named = !vendor.isEmpty() && vendor != QStringLiteral("ATA")
            && !vendor.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
        // Vendor "ACME" with model "Disk" gives "ACME Disk", while "ATA" with "Disk" gives "Disk".
        // The trim drops the space left behind by an empty model.
        disk.model = named ? (vendor + u' ' + model).trimmed() : model;
        disk.revision = readText(device + QStringLiteral("/rev"));
        disk.serial = unitSerial(device);
    }
    }

    // Only a partition's folder holds a "partition" attribute, which sets it apart from siblings
    // such as queue.
    for (const QString& child : FileSystem::sortedNames(disk.folder))
        if (QFileInfo::exists(disk.folder + u'/' + child + QStringLiteral("/partition")))
            disk.partitions.append(child);
    return disk;
}

QList<BlockDisk> readDisks(const QString& sysRoot)
{
    QList<BlockDisk> disks;
    for (const QString& name : FileSystem::sortedNames(sysRoot + QStringLiteral("/block")))
        if (auto disk = readDisk(sysRoot, name))
            disks.append(*disk);
    return disks;
}

QString busProtocol(Transport transport)
{
    switch (transport) {
    case Transport::nvme:
        return QStringLiteral("PCI-Express");
    case Transport::sata:
        return QStringLiteral("SATA");
    case Transport::usb:
        return QStringLiteral("USB");
    case Transport::sdCard:
        return QStringLiteral("Secure Digital");
    case Transport::other:
        break;
    }
    return {};
}

// AllDisks is flat, with each disk followed by its partitions (sda, sda1, sda2, sdb), while
// WholeDisks holds only sda and sdb. Mounts are not looked at, so VolumesFromDisks stays empty.
QByteArray listPlist(const QList<BlockDisk>& disks)
{
    PlistValue::Array all;
    PlistValue::Array whole;
    PlistValue::Array entries;
    for (const BlockDisk& disk : disks) {
        all.push_back(PlistValue::string(disk.name));
        whole.push_back(PlistValue::string(disk.name));
        PlistValue::Array partitions;
        for (const QString& partition : disk.partitions) {
            all.push_back(PlistValue::string(partition));
            // Partition sizes are read here and not kept in BlockDisk. They use the same 512-byte
            // units, and a partition whose size can't be read is still listed, with size 0.
            const auto sectors
                = readNumber(disk.folder + u'/' + partition + QStringLiteral("/size"));
            partitions.push_back(PlistValue::dictionary({
                { QStringLiteral("DeviceIdentifier"), PlistValue::string(partition) },
                { QStringLiteral("Size"), PlistValue::integer(sectors.value_or(0) * 512) },
            }));
        }
        entries.push_back(PlistValue::dictionary({
            { QStringLiteral("DeviceIdentifier"), PlistValue::string(disk.name) },
            { QStringLiteral("OSInternal"), PlistValue::boolean(false) },
            { QStringLiteral("Partitions"), PlistValue::array(partitions) },
            { QStringLiteral("Size"), PlistValue::integer(disk.sizeBytes) },
        }));
    }
    return PropertyList::toBytes(
        PlistValue::dictionary({
            { QStringLiteral("AllDisks"), PlistValue::array(all) },
            { QStringLiteral("AllDisksAndPartitions"), PlistValue::array(entries) },
            { QStringLiteral("VolumesFromDisks"), PlistValue::array({}) },
            { QStringLiteral("WholeDisks"), PlistValue::array(whole) },
        }),
        PropertyList::Format::xml);
}

QByteArray infoPlist(const BlockDisk& disk)
{
    const bool external = disk.external();
    // A USB disk counts as removable even when sysfs says 0, as many USB hard disks do. Internal
    // below is the exact opposite of this value, so keep the two in step.
    const bool removable = disk.removable || external;
    PlistValue::Dictionary info = {
        { QStringLiteral("DeviceIdentifier"), PlistValue::string(disk.name) },
        { QStringLiteral("DeviceNode"), PlistValue::string(QStringLiteral("/dev/") + disk.name) },
        { QStringLiteral("Internal"), PlistValue::boolean(!external && !disk.removable) },
        { QStringLiteral("MediaName"),
            PlistValue::string(disk.model.isEmpty() ? disk.name : disk.model) },
        { QStringLiteral("Removable"), PlistValue::boolean(removable) },
        { QStringLiteral("RemovableMediaOrExternalDevice"), PlistValue::boolean(removable) },
        { QStringLiteral("SMARTStatus"), PlistValue::string(QStringLiteral("Not Supported")) },
        { QStringLiteral("Size"), PlistValue::integer(disk.sizeBytes) },
        { QStringLiteral("SolidState"), PlistValue::boolean(disk.solidState) },
        { QStringLiteral("TotalSize"), PlistValue::integer(disk.sizeBytes) },
        { QStringLiteral("VirtualOrPhysical"), PlistValue::string(QStringLiteral("Physical")) },
        { QStringLiteral("WholeDisk"), PlistValue::boolean(true) },
    };
    // From here on, keys are added only when their value is known, so a reader can tell "unknown"
    // from "no".
    if (const QString bus = busProtocol(disk.transport); !bus.isEmpty())
        info.emplace_back(QStringLiteral("BusProtocol"), PlistValue::string(bus));
    if (disk.blockSize)
        info.emplace_back(QStringLiteral("DeviceBlockSize"), PlistValue::integer(*disk.blockSize));
    if (!disk.revision.isEmpty())
        info.emplace_back(QStringLiteral("DeviceRevision"), PlistValue::string(disk.revision));
    if (disk.trim)
        info.emplace_back(QStringLiteral("TRIMSupported"), PlistValue::boolean(*disk.trim));
    return PropertyList::toBytes(PlistValue::dictionary(info), PropertyList::Format::xml);
}

// The caller passes trimKey because the NVMe and SATA reports name that field differently. Testing
// disk.removable alone agrees with infoPlist(), since profilerJson() passes no USB disks.
QJsonObject profilerItem(const BlockDisk& disk, const QString& trimKey)
{
    QJsonObject item {
        { QStringLiteral("_name"), disk.model.isEmpty() ? disk.name : disk.model },
        { QStringLiteral("bsd_name"), disk.name },
        { QStringLiteral("size_in_bytes"), disk.sizeBytes },
        { QStringLiteral("removable_media"), disk.removable ? "yes" : "no" },
        { QStringLiteral("smart_status"), QStringLiteral("Not Supported") },
    };
    if (!disk.model.isEmpty())
        item.insert(QStringLiteral("device_model"), disk.model);
    if (!disk.serial.isEmpty())
        item.insert(QStringLiteral("device_serial"), disk.serial);
    if (!disk.revision.isEmpty())
        item.insert(QStringLiteral("device_revision"), disk.revision);
    if (disk.trim)
        item.insert(trimKey, *disk.trim ? QStringLiteral("Yes") : QStringLiteral("No"));
    return item;
}

QByteArray profilerJson(const QList<BlockDisk>& disks, const QString& dataType)
{
    // Any other type would be treated as SATA; run() lets only the two known ones through.
    const bool nvme = dataType == QStringLiteral("SPNVMeDataType");
    // One entry per controller, its disks in _items, as the report groups them.
    QMap<QString, QJsonArray> controllers;
    for (const BlockDisk& disk : disks) {
        if (disk.transport != (nvme ? Transport::nvme : Transport::sata))
            continue;
        // Namespaces of one controller share a group: nvme0n1 and nvme0n2 both go under nvme0.
        // This relies on readDisk() having pointed deviceFolder at the controller's class folder.
        // All SATA disks share a single group.
        const QString controller
            = nvme ? QFileInfo(disk.deviceFolder).fileName() : QStringLiteral("SATA");
        controllers[controller].append(profilerItem(disk,
            nvme ? QStringLiteral("spnvme_trim_support") : QStringLiteral("spsata_trim_support")));
    }
    QJsonArray groups;
    for (auto it = controllers.cbegin(); it != controllers.cend(); ++it)
        groups.append(QJsonObject {
            { QStringLiteral("_name"), it.key() },
            { QStringLiteral("_items"), it.value() },
        });
    // With no matching disk the report is still valid JSON, with an empty array under the data
    // type.
    return QJsonDocument(QJsonObject { { dataType, groups } }).toJson(QJsonDocument::Indented);
}

} // namespace

// The root is given without a trailing slash, as in "/sys", because the paths built from it add
// their own.
SysfsDiskTools::SysfsDiskTools(QString sysRoot)
    : sysRoot_(std::move(sysRoot))
{
}

// Arguments must match in number, order and spelling. nullopt means the command is not answered
// here or names an unknown disk; a tree without disks still gives a complete, empty report.
std::optional<QByteArray> SysfsDiskTools::run(
    const QString& tool, const QStringList& arguments) const
{
    if (tool == diskutil
        && arguments == QStringList { QStringLiteral("list"), QStringLiteral("-plist") })
        return listPlist(readDisks(sysRoot_));
    if (tool == diskutil && arguments.size() == 3 && arguments[0] == QStringLiteral("info")
        && arguments[1] == QStringLiteral("-plist")) {
        // The tool knows only what it lists; a path or a partition is not asked for here.
        const QString& name = arguments[2];
        if (name.contains(u'/') || name.startsWith(u'.'))
            return std::nullopt;
        // The name is compared with the disks found and is never joined to a path, so only a whole
        // disk that "list" would show can match.
        for (const BlockDisk& disk : readDisks(sysRoot_))
            if (disk.name == name)
                return infoPlist(disk);
        return std::nullopt;
    }
    if (tool == systemProfiler && arguments.size() == 2 && arguments[1] == QStringLiteral("-json")
        && (arguments[0] == QStringLiteral("SPNVMeDataType")
            || arguments[0] == QStringLiteral("SPSerialATADataType")))
        return profilerJson(readDisks(sysRoot_), arguments[0]);
    return std::nullopt;
}

} // namespace Platform
