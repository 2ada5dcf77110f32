/*
 * Feeds a hand-written mount table to the Linux whole-disk parser, then asks a real object for its
 * root and skipped folders.
 */
#include "Platform/WholeDisk.h"

#include <gtest/gtest.h>

TEST(WholeDiskTest, SkipsMountsOfOtherDevicesAndUnescapesTheirPaths)
{
    // The root is on 253:0, so the bound folder on that same device is left out. The escape \040
    // is octal for 32, a space, and the repeated 8:17 line must give one path; the malformed last
    // line gives none.
    const QByteArray mountInfo = "22 1 253:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                                 "23 22 0:21 / /proc rw,nosuid shared:5 - proc proc rw\n"
                                 "24 22 253:0 /srv /srv/bound rw shared:1 - ext4 /dev/vda rw\n"
                                 "25 22 8:17 / /media/My\\040Disk rw shared:7 - vfat /dev/sdb1 rw\n"
                                 "26 22 8:17 / /media/My\\040Disk rw shared:7 - vfat /dev/sdb1 rw\n"
                                 "garbage\n";
    EXPECT_EQ(Platform::LinuxWholeDisk::mountPointsOnOtherDevices(mountInfo),
        QStringList({ "/proc", "/media/My Disk" }));
}

TEST(WholeDiskTest, LinuxDiskStartsAtTheRootAndAlwaysSkipsKernelFolders)
{
    Platform::LinuxWholeDisk disk;
    EXPECT_EQ(disk.rootPath(), QStringLiteral("/"));
    const QStringList skipped = disk.skippedFolders();
    for (const char* folder : { "/proc", "/sys", "/dev", "/run" })
        EXPECT_TRUE(skipped.contains(QLatin1String(folder))) << folder;
    EXPECT_FALSE(skipped.contains(QStringLiteral("/")));
}
