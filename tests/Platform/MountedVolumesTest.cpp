#include "Platform/Volumes.h"

#include <QDir>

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
        EXPECT_FALSE(volume.path.contains(QStringLiteral("\\040")));
        if (volume.path == QStringLiteral("/proc")) {
            EXPECT_EQ(volume.isBrowsable, false);
        }
    }
    EXPECT_EQ(volumes.isRootFileSystem(QStringLiteral("/")), true);
    EXPECT_FALSE(volumes.isRootFileSystem(QStringLiteral("/no/such/path")).has_value());
}
