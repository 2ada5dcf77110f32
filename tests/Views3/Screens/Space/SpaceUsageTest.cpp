/*
 * Checks how a scanned folder's direct children and a disk's capacity figures become the ordered,
 * labelled and coloured segments of a storage bar. The first test is table-driven: it builds a
 * small tree for each row, asks SpaceUsage for the segments and compares them in order with those
 * written out in the row. The second takes one large, barely scanned disk and checks that the
 * parts fill the bar and that the space the walk did not find stands out from the greys on the
 * window's background. The last covers a missing root.
 */
#include "Views3/Screens/Space/SpaceUsage.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Views3/Screens/Space/SpaceScreenStyle.h"

#include "SpaceTestTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{

struct Expected {
    QString label;
    double fraction;
    QColor color;
    // Compared through the formatter, so two byte counts that format to the same text count as
    // equal.
    qint64 bytes;
};

struct Case {
    const char* name;
    std::vector<qint64> childSizes; // files below the root, named c0, c1, …
    // Zero stands for an unknown capacity; without wholeDisk neither disk figure affects the
    // expected segments.
    qint64 diskTotal;
    qint64 diskFree;
    bool wholeDisk;
    std::vector<Expected> expected;
};

QColor grey(qreal opacity)
{
    return SpaceScreenStyle::neutralGrey(opacity);
}

QColor unattributed()
{
    return SpaceScreenStyle::unattributed();
}

} // namespace

TEST(SpaceUsageTest, SegmentsNameTheLargestItemsGroupTheRestAndAddFreeSpaceForTheDisk)
{
    using namespace OV3::Palette;
    // Named segments come largest first, with equal sizes in child order. For the whole disk, 1000
    // total less 250 free less 400 found leaves 350, or 0.35 of the capacity. When 900 is found
    // beside 200 free the remainder would be -100, so that segment is absent and the fractions add
    // up to 1.1.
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
        { "the whole disk measures against the capacity, names what the walk did not find and "
          "adds the free space",
            { 300, 100 }, 1000, 250, true,
            { { "c0", 0.3, blue(), 300 }, { "c1", 0.1, teal(), 100 },
                { "Pozostałe", 0.35, unattributed(), 350 }, { "Wolne", 0.25, grey(0.22), 250 } } },
        { "a walk that found all the used space leaves nothing else", { 600, 150 }, 1000, 250, true,
            { { "c0", 0.6, blue(), 600 }, { "c1", 0.15, teal(), 150 },
                { "Wolne", 0.25, grey(0.22), 250 } } },
        { "the rest of seven items and the space found elsewhere are two parts",
            { 10, 70, 40, 40, 5, 100, 20 }, 1000, 500, true,
            { { "c5", 0.1, blue(), 100 }, { "c1", 0.07, teal(), 70 }, { "c2", 0.04, magenta(), 40 },
                { "c3", 0.04, amber(), 40 }, { "c6", 0.02, indigo(), 20 },
                { "Inne", 0.015, grey(0.45), 15 }, { "Pozostałe", 0.215, unattributed(), 215 },
                { "Wolne", 0.5, grey(0.22), 500 } } },
        { "an unknown capacity falls back to the root's size", { 300, 100 }, 0, 200, true,
            { { "c0", 0.75, blue(), 300 }, { "c1", 0.25, teal(), 100 },
                { "Wolne", 0.5, grey(0.22), 200 } } },
        { "no free space known, no free segment", { 300 }, 1000, 0, true,
            { { "c0", 0.3, blue(), 300 }, { "Pozostałe", 0.7, unattributed(), 700 } } },
        { "a walk that found more than the volume uses adds nothing", { 900 }, 1000, 200, true,
            { { "c0", 0.9, blue(), 900 }, { "Wolne", 0.2, grey(0.22), 200 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpaceTestTree tree;
        // The name carries the child's index, and zero sizes use one up too: in the first case c2
        // is empty, so the labels go from c1 to c3.
        for (std::size_t i = 0; i < c.childSizes.size(); ++i)
            tree.file(
                nullptr, QByteArray("c") + QByteArray::number(qulonglong(i)), c.childSizes[i]);
        const OV3StorageSegments segments
            = SpaceUsage::segments({ tree.root.get(), c.diskTotal, c.diskFree, c.wholeDisk });
        // The loop below indexes segments by the expected count, so a mismatch must end the test
        // here, which also skips the remaining cases.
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

TEST(SpaceUsageTest, EveryPartOfAWholeDiskBarIsInTheLegendInAColourOfItsOwn)
{
    // A walk that has reached a sliver of the disk, as early in a scan or on a system whose
    // data it cannot read.
    SpaceTestTree tree;
    // The sizes add up to 68.68 GB, which the remainder below subtracts.
    for (const qint64 size : { 40'000'000'000, 20'000'000'000, 8'680'000'000 })
        tree.file(nullptr, "item", size);
    const qint64 total = 500'000'000'000;
    const qint64 free = 263'410'000'000;
    const OV3StorageSegments segments
        = SpaceUsage::segments({ tree.root.get(), total, free, true });
    double covered = 0;
    for (const OV3StorageSegment& segment : segments)
        covered += segment.fraction;
    // The tolerance absorbs rounding from adding the separately divided fractions.
    EXPECT_NEAR(covered, 1.0, 1e-9) << "no stretch of the bar is left to the unlabelled track";
    ASSERT_GE(segments.size(), 2);
    // Free space comes last, so the unfound part is next to last: 500 - 263.41 - 68.68 = 167.91
    // GB.
    const OV3StorageSegment& elsewhere = segments[segments.size() - 2];
    ASSERT_EQ(elsewhere.label, QStringLiteral("Pozostałe"));
    EXPECT_EQ(elsewhere.amount, OV3::Format::fileSize(total - free - 68'680'000'000));
    // The legend writes its figures in one precision: 40 GB beside 8,68 GB keeps its zeros.
    EXPECT_TRUE(segments[0].amount.endsWith(u"00 GB")) << segments[0].amount.toStdString();
    // Only the ending is compared, which leaves the decimal separator open.
    EXPECT_TRUE(segments[2].amount.endsWith(u"68 GB")) << segments[2].amount.toStdString();

    // On the dark window, the part that is taken must not look like the free space, the rest
    // or the empty track.
    const auto onWindow = [](const QColor& colour) {
        const QColor under = OV3::Palette::windowBgStart();
        // Blends each 0 to 255 channel over the background by opacity: 200 at 0.5 over 20 gives
        // 110. Comparing the raw colours would miss greys that differ only in alpha.
        const qreal a = colour.alphaF();
        return std::array<qreal, 3> { colour.red() * a + under.red() * (1 - a),
            colour.green() * a + under.green() * (1 - a),
            colour.blue() * a + under.blue() * (1 - a) };
    };
    // The distance is the largest difference in a single channel, so one clearly different channel
    // is enough.
    const auto apart = [&](const QColor& x, const QColor& y) {
        const auto p = onWindow(x);
        const auto q = onWindow(y);
        return std::max({ std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2]) });
    };
    for (const QColor& other : { SpaceScreenStyle::neutralGrey(0.14),
             SpaceScreenStyle::neutralGrey(0.22), SpaceScreenStyle::neutralGrey(0.45) })
        EXPECT_GE(apart(elsewhere.color, other), 30.0) << other.name(QColor::HexArgb).toStdString();
}

TEST(SpaceUsageTest, WithoutARootThereAreNoSegments)
{
    // The disk figures alone would allow a free segment of one half, yet without a root even that
    // is left out.
    EXPECT_TRUE(SpaceUsage::segments({ nullptr, 1000, 500, true }).isEmpty());
}
