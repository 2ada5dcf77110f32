#include "Platform/DiskTools.h"
#include "Services/Health/DiskHealthService.h"

#include "support/TestFiles.h"

#include "DiskToolPaths.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// A kernel's /sys with an NVMe disk, a SATA disk, a USB stick, a loop device and an empty
// card reader, linked the way the kernel links them.
class FakeSys
{
public:
    FakeSys()
    {
        const QString nvme
            = QStringLiteral("devices/pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0");
        // Padded with blanks and ended by a newline, as the kernel gives it. The scan below
        // expects the bare text.
        write(nvme + "/model", "Fast NVMe 1TB                           \n");
        write(nvme + "/serial", "S5GXNX0R123456      \n");
        write(nvme + "/firmware_rev", "2B2QEXM7\n");
        // After the folder come sectors, removable, rotational and discard granularity. Sizes
        // count 512-byte sectors: 1,953,525,168 of them are 1,000,204,886,016 bytes.
        disk(nvme + "/nvme0n1", "1953525168", "0", "0", "512");
        write(nvme + "/nvme0n1/nvme0n1p1/partition", "1\n");
        write(nvme + "/nvme0n1/nvme0n1p1/size", "1050624\n");
        // A relative target is resolved from the folder that holds the link, so this one leads
        // from the disk back to the controller, where model and serial lie.
        link(nvme + "/nvme0n1/device", "../../nvme0");
        link("class/nvme/nvme0", "../../" + nvme);
        link("block/nvme0n1", "../" + nvme + "/nvme0n1");

        const QString sata
            = QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0");
        // "ATA" names the bus and not a maker, so the scan must leave it out of the model. The
        // stick's vendor, "SanDisk", does become part of its name.
        write(sata + "/vendor", "ATA     \n");
        write(sata + "/model", "Samsung SSD 860 \n");
        write(sata + "/rev", "4B6Q\n");
        disk(sata + "/block/sda", "976773168", "0", "0", "512");
        link(sata + "/block/sda/device", "../../../0:0:0:0");
        link("block/sda", "../" + sata + "/block/sda");

        const QString usb = QStringLiteral(
            "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host3/target3:0:0/3:0:0:0");
        write(usb + "/vendor", "SanDisk \n");
        write(usb + "/model", "Ultra Fit       \n");
        write(usb + "/rev", "1.00\n");
        // A discard granularity of 0 means no trim support. With rotational set to 1 the stick
        // also counts as not solid state.
        disk(usb + "/block/sdb", "120176640", "1", "1", "0");
        link(usb + "/block/sdb/device", "../../../3:0:0:0");
        link("block/sdb", "../" + usb + "/block/sdb");

        const QString reader = QStringLiteral(
            "devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0/host4/target4:0:0/4:0:0:0");
        // A reader without a card is a block device of 0 sectors, which is why it must not be
        // listed.
        disk(reader + "/block/sdc", "0", "1", "1", "0");
        link("block/sdc", "../" + reader + "/block/sdc");

        // The loop device has a real size, so size alone cannot exclude it; its place under
        // devices/virtual sets it apart.
        disk("devices/virtual/block/loop0", "409600", "0", "1", "4096");
        link("block/loop0", "../devices/virtual/block/loop0");
    }

    // A virtual machine's disk, whose device gives the bus's vendor number and no model.
    void addVirtualDisk()
    {
        const QString virtio = QStringLiteral("devices/pci0000:00/0000:00:04.0/virtio1");
        write(virtio + "/vendor", "0x1af4\n");
        // Here "device" is a plain file with a number, while inside the disk's folder the same
        // name is a link to this folder.
        write(virtio + "/device", "0x0002\n");
        disk(virtio + "/block/vda", "536870912", "0", "1", "512");
        link(virtio + "/block/vda/device", "../../../virtio1");
        link("block/vda", "../" + virtio + "/block/vda");
    }

    QString path() const { return root_.path(); }

private:
    void write(const QString& relative, const QByteArray& contents)
    {
        TestFiles::write(root_.filePath(relative), contents);
    }
    void link(const QString& relative, const QString& target)
    {
        const QString at = root_.filePath(relative);
        QDir().mkpath(QFileInfo(at).absolutePath());
        // The parent folder is made first because linking does not create it. A fatal assertion
        // needs a function returning void and leaves just this helper, so the constructor goes on
        // after a failed link.
        ASSERT_TRUE(QFile::link(target, at)) << relative.toStdString();
    }
    void disk(const QString& folder, const QByteArray& sectors, const QByteArray& removable,
        const QByteArray& rotational, const QByteArray& discard)
    {
        write(folder + "/size", sectors + "\n");
        write(folder + "/removable", removable + "\n");
        write(folder + "/queue/rotational", rotational + "\n");
        write(folder + "/queue/logical_block_size", "512\n");
        write(folder + "/queue/discard_granularity", discard + "\n");
    }

    // Deletes the tree when it is destroyed, so a FakeSys has to outlive the tools that read from
    // its path.
    QTemporaryDir root_;
};

TEST(SysfsDiskToolsTest, TheDiskListNamesWholePhysicalDisksInTheToolsFormat)
{
    const FakeSys sys;
    const Platform::SysfsDiskTools tools(sys.path());
    const auto list = DiskHealthService::runDiskutilPlist(tools, { "list", "-plist" });
    ASSERT_TRUE(list);
    QStringList identifiers;
    for (const Platform::PlistValue& entry :
        (*list)[QStringLiteral("AllDisksAndPartitions")].items())
        identifiers << *entry[QStringLiteral("DeviceIdentifier")].toString();
    // The loop device and the empty reader are absent, and the partition appears below its disk,
    // not beside it.
    EXPECT_EQ(identifiers, (QStringList { "nvme0n1", "sda", "sdb" }));
    const Platform::PlistValue& partition
        = (*list)[QStringLiteral("AllDisksAndPartitions")][0][QStringLiteral("Partitions")][0];
    EXPECT_EQ(
        partition[QStringLiteral("DeviceIdentifier")].toString(), QStringLiteral("nvme0n1p1"));
    EXPECT_EQ(partition[QStringLiteral("Size")].toInt64(), 1050624LL * 512);

    // Refused for different reasons: virtual, empty, not present, a path instead of a name, and a
    // partition. "../block/sda" would reach a real disk if it were simply appended to the block
    // folder, so names must not be treated as paths.
    for (const char* refused : { "loop0", "sdc", "sdz", "../block/sda", "nvme0n1p1" })
        EXPECT_FALSE(tools.run(diskutil, { "info", "-plist", refused })) << refused;
    // The command line has to match in full: a list without -plist, an unknown report type or
    // another program gets no answer.
    EXPECT_FALSE(tools.run(diskutil, { "list" }));
    EXPECT_FALSE(tools.run(profiler, { "SPUSBDataType", "-json" }));
    EXPECT_FALSE(tools.run(QStringLiteral("/bin/sh"), { "list", "-plist" }));
}

TEST(SysfsDiskToolsTest, AScanOverTheKernelsDisksReadsEachDisksFacts)
{
    const FakeSys sys;
    const QList<DiskHealthInfo> disks
        = DiskHealthService::scanSync(Platform::SysfsDiskTools(sys.path()));
    ASSERT_EQ(disks.size(), 3);

    EXPECT_EQ(disks[0].deviceNode, QStringLiteral("/dev/nvme0n1"));
    EXPECT_EQ(disks[0].mediaName, QStringLiteral("Fast NVMe 1TB"));
    EXPECT_EQ(disks[0].serialNumber, QStringLiteral("S5GXNX0R123456"));
    EXPECT_EQ(disks[0].revision, QStringLiteral("2B2QEXM7"));
    EXPECT_EQ(disks[0].protocolName, QStringLiteral("PCI-Express"));
    EXPECT_EQ(disks[0].deviceLocation, QStringLiteral("Internal"));
    EXPECT_TRUE(disks[0].isSolidState);
    EXPECT_FALSE(disks[0].isRemovable);
    EXPECT_EQ(disks[0].trimSupport, true);
    EXPECT_EQ(disks[0].capacityBytes, 1953525168LL * 512);
    EXPECT_EQ(disks[0].blockSize, 512);
    // /sys supplies no SMART data here, so the status says so and the metrics stay empty.
    EXPECT_EQ(disks[0].smartStatus, QStringLiteral("Not Supported"));
    EXPECT_EQ(disks[0].smartMetrics, DiskSmartMetrics {});

    EXPECT_EQ(disks[1].deviceNode, QStringLiteral("/dev/sda"));
    EXPECT_EQ(disks[1].model, QStringLiteral("Samsung SSD 860"));
    EXPECT_EQ(disks[1].revision, QStringLiteral("4B6Q"));
    EXPECT_EQ(disks[1].protocolName, QStringLiteral("SATA"));
    // No serial file was written for this disk, and the field stays empty instead of holding an
    // empty text.
    EXPECT_EQ(disks[1].serialNumber, std::nullopt);

    EXPECT_EQ(disks[2].deviceNode, QStringLiteral("/dev/sdb"));
    EXPECT_EQ(disks[2].mediaName, QStringLiteral("SanDisk Ultra Fit"));
    EXPECT_EQ(disks[2].protocolName, QStringLiteral("USB"));
    EXPECT_EQ(disks[2].deviceLocation, QStringLiteral("External"));
    EXPECT_TRUE(disks[2].isRemovable);
    EXPECT_FALSE(disks[2].isSolidState);
    // A known "no" from the granularity of 0, as opposed to an unknown, which would be an empty
    // optional.
    EXPECT_EQ(disks[2].trimSupport, false);
}

TEST(SysfsDiskToolsTest, AVirtualDiskIsNotNamedByItsBusNumber)
{
    FakeSys sys;
    sys.addVirtualDisk();
    const QList<DiskHealthInfo> disks
        = DiskHealthService::scanSync(Platform::SysfsDiskTools(sys.path()));
    // Looked up by node, so the test does not depend on where the added disk is sorted.
    const auto vda = std::find_if(disks.begin(), disks.end(),
        [](const DiskHealthInfo& d) { return d.deviceNode == QStringLiteral("/dev/vda"); });
    ASSERT_NE(vda, disks.end());
    for (const QString& shown : { vda->mediaName, vda->model.value_or(QString()) })
        EXPECT_FALSE(shown.contains(QStringLiteral("0x"))) << shown.toStdString();
    // Without a model a name is still needed, since the scan drops disks whose media name is
    // blank.
    EXPECT_FALSE(vda->mediaName.isEmpty());
}

TEST(SysfsDiskToolsTest, ReportsGroupDisksUnderTheirControllers)
{
    const FakeSys sys;
    const Platform::SysfsDiskTools tools(sys.path());
    const QJsonObject nvme
        = QJsonDocument::fromJson(*tools.run(profiler, { "SPNVMeDataType", "-json" })).object();
    // The layout follows the macOS reports: the type key, an array of controllers, then their
    // _items. Indexing a missing JSON value yields undefined, so a wrong layout fails the checks
    // below and does not crash.
    const QJsonObject item
        = nvme[QStringLiteral("SPNVMeDataType")][0][QStringLiteral("_items")][0].toObject();
    EXPECT_EQ(item[QStringLiteral("bsd_name")], QStringLiteral("nvme0n1"));
    EXPECT_EQ(item[QStringLiteral("device_serial")], QStringLiteral("S5GXNX0R123456"));
    EXPECT_EQ(item[QStringLiteral("spnvme_trim_support")], QStringLiteral("Yes"));

    const QJsonObject sata
        = QJsonDocument::fromJson(*tools.run(profiler, { "SPSerialATADataType", "-json" }))
              .object();
    const QJsonArray items
        = sata[QStringLiteral("SPSerialATADataType")][0][QStringLiteral("_items")].toArray();
    // The USB stick also hangs on a SCSI path, but it does not belong in the SATA report.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0][QStringLiteral("bsd_name")], QStringLiteral("sda"));
    EXPECT_EQ(items[0][QStringLiteral("spsata_trim_support")], QStringLiteral("Yes"));
}

TEST(SysfsDiskToolsTest, TheMachinesOwnDisksAreWholePhysicalDisks)
{
    // With no path given, the tools read the real system. A machine or container without such
    // disks gives an empty list, and the test then passes without checking anything.
    const QList<DiskHealthInfo> disks = DiskHealthService::scanSync(Platform::SysfsDiskTools());
    for (const DiskHealthInfo& disk : disks) {
        // Adds the device node to any failure message from this pass of the loop.
        SCOPED_TRACE(disk.deviceNode.toStdString());
        EXPECT_TRUE(disk.deviceNode.startsWith(QStringLiteral("/dev/")));
        EXPECT_GT(disk.capacityBytes, 0);
        EXPECT_FALSE(disk.mediaName.isEmpty());
        for (const char* virtualName : { "/dev/loop", "/dev/ram", "/dev/zram", "/dev/dm-" })
            EXPECT_FALSE(disk.deviceNode.startsWith(QLatin1String(virtualName)));
        EXPECT_EQ(disk.smartStatus, QStringLiteral("Not Supported"));
    }
}

} // namespace
