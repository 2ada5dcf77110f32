#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "support/WidgetStage.h"

#include <gtest/gtest.h>

// Without a disc only the symbol is drawn; with one, the frame's circle is filled behind it
// and its corners stay clear.
TEST(SymbolButtonTest, ADiscFillsTheFramesCircleOnlyWhenAsked)
{
    const QColor disc(255, 255, 255, 31);
    struct Case {
        bool withDisc;
        QColor nearEdge;
    };
    const Case cases[] {
        { false, WidgetStage::background() },
        { true, overBackground(disc) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withDisc);
        WidgetStage stage;
        auto* button = stage.place(new OV3SymbolButton(
            QStringLiteral("xmark"), 11, QFont::DemiBold, Qt::white, QSize(26, 26)));
        if (c.withDisc)
            button->setDisc(disc);
        EXPECT_EQ(button->disc().has_value(), c.withDisc);
        const QImage shot = stage.shot();
        const QPoint origin = button->pos();
        // Inside the circle, clear of the symbol's ink; and the frame's corner.
        EXPECT_TRUE(colorsNear(shot.pixelColor(origin + QPoint(13, 2)), c.nearEdge))
            << shot.pixelColor(origin + QPoint(13, 2)).name().toStdString();
        EXPECT_TRUE(colorsNear(shot.pixelColor(origin + QPoint(1, 1)), WidgetStage::background()));
    }
}
