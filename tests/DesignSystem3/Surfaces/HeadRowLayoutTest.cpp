/*
 * Lays out two boxes of fixed size with OV3HeadRowLayout at widths around the point where the
 * actions no longer fit beside the heading, and compares both rectangles and the reported height.
 */
#include "DesignSystem3/Surfaces/OV3HeadRowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace
{

// A box of a fixed preferred size.
class Box : public QWidget
{
public:
    explicit Box(QSize hint)
        : hint_(hint)
    {
    }
    QSize sizeHint() const override { return hint_; }

private:
    QSize hint_;
};

} // namespace

TEST(HeadRowLayoutTest, SideBySideTheTwoShareTheTopOrAreCentredAndNarrowerTheActionsGoUnder)
{
    // Heading 200 × 20 (it needs all 200), actions 120 × 30, 40 between them.
    const struct {
        bool centred;
        int width;
        QRect head;
        QRect actions;
    } cases[] = {
        { false, 400, QRect(0, 0, 240, 20), QRect(280, 4, 120, 30) },
        { true, 400, QRect(0, 7, 240, 20), QRect(280, 4, 120, 30) },
        { true, 360, QRect(0, 7, 200, 20), QRect(240, 4, 120, 30) },
        { true, 359, QRect(0, 0, 359, 20), QRect(0, 30, 120, 30) },
        { false, 359, QRect(0, 0, 359, 20), QRect(0, 30, 120, 30) },
    };
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.width) + (c.centred ? " centred" : " top");
        QWidget row;
        auto* head = new Box({ 200, 20 });
        auto* actions = new Box({ 120, 30 });
        auto* layout = new OV3HeadRowLayout(head, actions,
            { .spacing = 40, .actionsTop = 4, .wrappedGap = 10, .centred = c.centred }, &row);
        layout->setHeadNeed(200);
        // Items of a window not shown yet count as absent.
        row.show();
        // At 400 the head gets 400 - 120 - 40 = 240. At 360 it gets exactly the 200 it needs; at
        // 359 one too few, so the actions go under it at 20 + 10 = 30. Centred, the head sits in
        // the 4 + 30 = 34 points of height, at (34 - 20) / 2 = 7.
        layout->setGeometry(QRect(0, 0, c.width, layout->heightForWidth(c.width)));
        EXPECT_EQ(head->geometry(), c.head) << at;
        EXPECT_EQ(actions->geometry(), c.actions) << at;
        // QRect::bottom() is the last row inside, so 1 is added to get a height.
        EXPECT_EQ(
            layout->heightForWidth(c.width), std::max(c.head.bottom(), c.actions.bottom()) + 1)
            << at;
    }
}
