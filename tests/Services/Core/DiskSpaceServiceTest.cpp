/*
 * Checks how the disk figures are chosen and worked out: the data volume is asked first, the root
 * volume only if the first gives no usable total, and fixed figures stand in when neither does.
 * The table runs against fake volumes that record which paths were asked, while the last test
 * compares the service with the real Linux volume.
 */
#include "Services/Core/DiskSpaceService.h"
#include "support/FakeVolumes.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{

// The 64-bit type carries into the products below; 1000 * GiB would not fit in 32 bits.
constexpr qint64 GiB = qint64(1) << 30;

using Capacity = std::optional<Platform::VolumeCapacity>;

Platform::VolumeCapacity capacity(
    std::optional<qint64> total, std::optional<qint64> available, std::optional<qint64> important)
{
    return { total, available, important };
}

} // namespace

TEST(DiskSpaceService, AsksTheDataVolumeFirstAndTheRootVolumeNext)
{
    struct Case {
        const char* name;
        Capacity data;
        Capacity root;
        DiskSpaceInfo expected;
        int volumesAsked;
    };
    // Expected figures are total, used and free. In the first case 1000 - 250 gives 750 used, and
    // the important-usage 300 is ignored because an available figure exists. A total of 0 counts
    // as no answer. With 1500 free of 1000, used stops at 0 while free stays as reported.
    const Case cases[] = {
        { "the data volume answers", capacity(1000 * GiB, 250 * GiB, 300 * GiB),
            capacity(2 * GiB, GiB, GiB), { 1000 * GiB, 750 * GiB, 250 * GiB }, 1 },
        { "no data volume", std::nullopt, capacity(500 * GiB, 120 * GiB, std::nullopt),
            { 500 * GiB, 380 * GiB, 120 * GiB }, 2 },
        { "a data volume without a total", capacity(0, 10 * GiB, std::nullopt),
            capacity(256 * GiB, 6 * GiB, std::nullopt), { 256 * GiB, 250 * GiB, 6 * GiB }, 2 },
        { "only the important-usage figure", capacity(1000, std::nullopt, 400), std::nullopt,
            { 1000, 600, 400 }, 1 },
        { "no free figure at all", capacity(1000, std::nullopt, std::nullopt), std::nullopt,
            { 1000, 1000, 0 }, 1 },
        { "more free than total", capacity(1000, 1500, std::nullopt), std::nullopt,
            { 1000, 0, 1500 }, 1 },
        { "neither volume answers", std::nullopt, capacity(std::nullopt, 5, 5),
            { 500 * GiB, 400 * GiB, 100 * GiB }, 2 },
    };
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths(mac.paths());
    const QString data = mac.system(QStringLiteral("/System/Volumes/Data"));
    const QString root = mac.system(QStringLiteral("/"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto volumes = std::make_shared<FakeVolumes>();
        if (c.data)
            volumes->capacities.insert(data, *c.data);
        if (c.root)
            volumes->capacities.insert(root, *c.root);
        Platform::ScopedSeam<Platform::Volumes> seam(volumes);

        EXPECT_EQ(DiskSpaceService::get(), c.expected);
        // Comparing the list checks order and early stopping together: for a count of 1 it must
        // hold the data volume alone.
        EXPECT_EQ(volumes->asked(), (QStringList { data, root }).mid(0, c.volumesAsked));
    }
}

TEST(DiskSpaceService, OnLinuxTheRootFolderVolumeAnswers)
{
    // The test root has no /System/Volumes/Data, so the volume holding the root answers.
    const auto expected = Platform::LinuxVolumes().capacity(TestEnvironment::root());
    ASSERT_TRUE(expected && expected->total);
    const DiskSpaceInfo info = DiskSpaceService::get();
    EXPECT_EQ(info.total, *expected->total);
    // Free space can change between the two queries, so the parts are checked against this
    // answer's own total.
    EXPECT_EQ(info.used + info.free, info.total);
}
