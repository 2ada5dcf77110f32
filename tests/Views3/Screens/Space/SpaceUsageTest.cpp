#include "Views3/Screens/Space/SpaceUsage.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/Space/SpaceScreenStyle.h"

#include "SpaceTestTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct Expected {
    QString label;
    double fraction;
    QColor color;
    qint64 bytes;
};

struct Case {
    const char* name;
    std::vector<qint64> childSizes; // files below the root, named c0, c1, …
    qint64 diskTotal;
    qint64 diskFree;
    bool wholeDisk;
    std::vector<Expected> expected;
};

QColor grey(qreal opacity)
{
    return SpaceScreenStyle::neutralGrey(opacity);
}

} // namespace

TEST(SpaceUsageTest, SegmentsNameTheLargestItemsGroupTheRestAndAddFreeSpaceForTheDisk)
{
    using namespace OV3::Palette;
    const Case cases[] = {
        { "seven items: five named, the two smallest as the rest, empty items left out",
            { 10, 70, 0, 40, 40, 5, 100, 20 }, 0, 0, false,
            { { "c6", 100.0 / 285, blue(), 100 }, { "c1", 70.0 / 285, teal(), 70 },
                { "c3", 40.0 / 285, magenta(), 40 }, { "c4", 40.0 / 285, amber(), 40 },
                { "c7", 20.0 / 285, indigo(), 20 }, { "Inne", 15.0 / 285, grey(0.45), 15 } } },
        { "exactly five items have no rest", { 5, 4, 3, 2, 1 }, 0, 0, false,
            { { "c0", 5.0 / 15, blue(), 5 }, { "c1", 4.0 / 15, teal(), 4 },
                { "c2", 3.0 / 15, magenta(), 3 }, { "c3", 2.0 / 15, amber(), 2 },
                { "c4", 1.0 / 15, indigo(), 1 } } },
        { "a root of size zero shows nothing", { 0, 0 }, 0, 0, false, {} },
        { "a folder scan ignores the disk figures", { 300, 100 }, 10000, 5000, false,
            { { "c0", 0.75, blue(), 300 }, { "c1", 0.25, teal(), 100 } } },
        { "the whole disk measures against the capacity and adds the free space", { 300, 100 },
            1000, 250, true,
            { { "c0", 0.3, blue(), 300 }, { "c1", 0.1, teal(), 100 },
                { "Wolne", 0.25, grey(0.22), 250 } } },
        { "an unknown capacity falls back to the root's size", { 300, 100 }, 0, 200, true,
            { { "c0", 0.75, blue(), 300 }, { "c1", 0.25, teal(), 100 },
                { "Wolne", 0.5, grey(0.22), 200 } } },
        { "no free space known, no free segment", { 300 }, 1000, 0, true,
            { { "c0", 0.3, blue(), 300 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpaceTestTree tree;
        for (std::size_t i = 0; i < c.childSizes.size(); ++i)
            tree.file(
                nullptr, QByteArray("c") + QByteArray::number(qulonglong(i)), c.childSizes[i]);
        const OV3StorageSegments segments
            = SpaceUsage::segments({ tree.root.get(), c.diskTotal, c.diskFree, c.wholeDisk });
        ASSERT_EQ(segments.size(), qsizetype(c.expected.size()));
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const Expected& want = c.expected[i];
            const OV3StorageSegment& got = segments[qsizetype(i)];
            EXPECT_EQ(got.label, want.label) << i;
            EXPECT_DOUBLE_EQ(got.fraction, want.fraction) << i;
            EXPECT_EQ(got.color, want.color) << i;
            EXPECT_EQ(got.amount, OV3::Format::fileSize(want.bytes)) << i;
        }
    }
}

TEST(SpaceUsageTest, WithoutARootThereAreNoSegments)
{
    EXPECT_TRUE(SpaceUsage::segments({ nullptr, 1000, 500, true }).isEmpty());
}
