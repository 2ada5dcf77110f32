/*
 * Checks how the Linux volume list is read and how the root volume gets its name. Two tests run on
 * the machine's real mounts and so assert only what holds on an ordinary system. The naming test
 * builds its own mount table, device files and label links in a temporary folder and passes their
 * paths to LinuxVolumes, which makes exact names predictable.
 */
#include "Platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LinuxVolumes, ListsTheRootFileSystemAndTellsWhichPathsLieOnIt)
{
    Platform::LinuxVolumes volumes;
    const auto list = volumes.mountedVolumes();
    ASSERT_TRUE(list.has_value());
    const auto root = std::find_if(
        list->begin(), list->end(), [](const Platform::MountedVolume& v) { return v.path == "/"; });
    ASSERT_NE(root, list->end());
    EXPECT_EQ(root->isRootFileSystem, true);
    EXPECT_EQ(root->isLocal, true);
    for (const Platform::MountedVolume& volume : *list) {
        EXPECT_TRUE(volume.path.startsWith(u'/'));
        // The kernel writes a space in a mount point as \040, so finding that text would mean the
        // path was not decoded.
        EXPECT_FALSE(volume.path.contains(QStringLiteral("\\040")));
        if (volume.path == QStringLiteral("/proc")) {
            EXPECT_EQ(volume.isBrowsable, false);
        }
    }
    EXPECT_EQ(volumes.isRootFileSystem(QStringLiteral("/")), true);
    // A path that does not exist gives no answer at all, which is different from false.
    EXPECT_FALSE(volumes.isRootFileSystem(QStringLiteral("/no/such/path")).has_value());
}

// The root's name comes from the label link that leads to its source; a label link to
// another device, or none, leaves it "/". Other volumes keep their last path component.
TEST(LinuxVolumes, NamesTheRootFileSystemByItsLabel)
{
    struct Case {
        const char* what;
        QStringList labels; // link name -> the device it leads to, as "name=device"
        QString expected;
    };
    // In the first case the link for sda2, the root's source, is "Macintosh\x20HD", and \x20
    // decodes to a space. In the third the only link leads to sda1, so the root stays "/".
    const Case cases[] = {
        { "escaped label", { "EFI=sda1", "Macintosh\\x20HD=sda2" }, "Macintosh HD" },
        { "plain label", { "root=sda2" }, "root" },
        { "label of another device", { "data=sda1" }, "/" },
        { "no labels", {}, "/" },
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        QDir folder(root.path());
        ASSERT_TRUE(folder.mkpath("dev") && folder.mkpath("by-label"));
        for (const char* device : { "sda1", "sda2" }) {
            QFile node(folder.filePath(QStringLiteral("dev/") + device));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        for (const QString& label : c.labels) {
            // "root=sda2" splits into the link name "root" and the target "../dev/sda2", which is
            // resolved from by-label.
            const QString link = folder.filePath("by-label/" + label.section(u'=', 0, 0));
            ASSERT_TRUE(QFile::link("../dev/" + label.section(u'=', 1), link)) << c.what;
        }
        QFile mountInfo(folder.filePath("mountinfo"));
        ASSERT_TRUE(mountInfo.open(QIODevice::WriteOnly));
        // The sources are the files made above, so a label link and a mount line can lead to the
        // same device.
        mountInfo.write("25 1 8:2 / / rw,relatime shared:1 - ext4 "
            + QFile::encodeName(folder.filePath("dev/sda2"))
            + " rw\n"
              "26 25 8:1 / /boot/efi rw,relatime shared:2 - vfat "
            + QFile::encodeName(folder.filePath("dev/sda1")) + " rw\n");
        mountInfo.close();

        Platform::LinuxVolumes volumes(mountInfo.fileName(), folder.filePath("by-label"));
        const auto list = volumes.mountedVolumes();
        ASSERT_TRUE(list.has_value()) << c.what;
        ASSERT_EQ(list->size(), 2u) << c.what;
        EXPECT_EQ((*list)[0].path, "/") << c.what;
        EXPECT_EQ((*list)[0].localizedName, c.expected) << c.what;
        EXPECT_EQ((*list)[1].localizedName, "efi") << c.what;
    }
}

TEST(LinuxVolumes, GivesTheRealRootANonEmptyName)
{
    const auto list = Platform::LinuxVolumes().mountedVolumes();
    ASSERT_TRUE(list.has_value());
    // The label of the real root is not known here, so only its presence is checked.
    for (const Platform::MountedVolume& volume : *list)
        if (volume.path == QStringLiteral("/")) {
            ASSERT_TRUE(volume.localizedName.has_value());
            EXPECT_FALSE(volume.localizedName->isEmpty());
        }
}
