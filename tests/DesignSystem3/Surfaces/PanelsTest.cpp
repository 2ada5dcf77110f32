/*
 * Grabs pictures of a filled card and a sheet panel standing on a test stage and compares single
 * pixels with colours worked out from the palette. Each test puts its widget at the same rectangle
 * through one helper, takes the shot once the widget is set up, and reads the centre, the edges or
 * the corners. Expected colours are blended over the stage's background first, since the palette's
 * fills may let it through. Small tolerances absorb rounding in that blending.
 */
#include "DesignSystem3/Surfaces/OV3FilledCard.h"
#include "DesignSystem3/Surfaces/OV3SheetPanel.h"
#include "DesignSystem3/Theme/OV3.h"
#include "support/WidgetStage.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// On the 280 x 180 stages this leaves 40 points of bare stage on every side. Its last pixels are x
// 239 and y 139, which right() and bottom() return.
const QRect kBody(40, 40, 200, 100);

// Returns the widget under its own type, so a test can go on setting it up. The geometry is set
// after placing, so the height is 100 whatever height the stage chose.
template <typename W> W* put(WidgetStage& stage, W* widget)
{
    stage.place(widget, kBody.topLeft(), kBody.width());
    widget->setGeometry(kBody);
    return widget;
}

// What a 1-pt hairline laid inside the edge shows over the surface's own fill.
QColor hairlineOver(const QColor& fill)
{
    return overBackground(OV3::Palette::lineGlass(), overBackground(fill));
}

} // namespace

TEST(FilledCardTest, FillsItsRoundedOutlineAndLaysTheHairlineInsideOnlyWhenBordered)
{
    struct Case {
        const char* name;
        QColor fill;
        qreal radius;
        bool bordered;
    };
    const Case cases[] = {
        { "onboarding card", OV3::Palette::glass(), 22, false },
        { "demand steps", OV3::Palette::glassSoft(), 14, false },
        { "report field", OV3::Palette::glass2(), 12, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetStage stage({ 280, 180 });
        auto* card = put(stage, new OV3FilledCard(c.fill, c.radius));
        // Called for false as well, so the unbordered cases check the setter and not just the
        // default.
        card->setBordered(c.bordered);
        EXPECT_EQ(card->isBordered(), c.bordered);
        EXPECT_EQ(card->layout(), nullptr) << "what sits on the card is its owner's";
        const QImage shot = stage.shot();

        const QColor fill = overBackground(c.fill);
        EXPECT_TRUE(colorsNear(shot.pixelColor(kBody.center()), fill, 1));
        // Mid-edge on every side: the hairline covers the outermost pixels, or the fill does.
        const QColor edge = c.bordered ? hairlineOver(c.fill) : fill;
        // With kBody these are (140, 40), (140, 139), (40, 90) and (239, 90), all far from the
        // rounded corners.
        for (const QPoint at : { QPoint(140, kBody.top()), QPoint(140, kBody.bottom()),
                 QPoint(kBody.left(), 90), QPoint(kBody.right(), 90) })
            EXPECT_TRUE(colorsNear(shot.pixelColor(at), edge, 2))
                << at.x() << "," << at.y() << " " << shot.pixelColor(at).name().toStdString();
        // One pixel further in the fill shows again.
        EXPECT_TRUE(colorsNear(shot.pixelColor(140, kBody.top() + 1), fill, 1));
        // The corner is cut on the radius: the stage shows there, a little way in it does not.
        EXPECT_EQ(shot.pixelColor(kBody.topLeft()), WidgetStage::background());
        // Even for the smallest radius, 12, this pixel's centre is about 14.8 from the arc's
        // centre, so it lies outside the outline.
        EXPECT_TRUE(colorsNear(
            shot.pixelColor(kBody.topLeft() + QPoint(1, 1)), WidgetStage::background(), 1));
        // The arc crosses the diagonal at about 0.29 of the radius, so 0.7 is well within the
        // fill: radius 22 gives 15, 14 gives 9 and 12 gives 8.
        const int inside = int(c.radius * 0.7);
        EXPECT_TRUE(colorsNear(shot.pixelColor(kBody.topLeft() + QPoint(inside, inside)), fill, 1));
    }
}

TEST(FilledCardTest, ContentLaidOnItPaintsAboveTheFill)
{
    WidgetStage stage({ 280, 180 });
    auto* card = put(stage, new OV3FilledCard(OV3::Palette::glass2(), 12));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    auto* content = new QWidget;
    // A plain child widget paints no background of its own, so without this the red palette would
    // not show.
    content->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    content->setPalette(red);
    column->addWidget(content);
    card->setGeometry(kBody);
    // The layout pass is queued; it has to run before the shot or the content may not have its
    // place yet.
    QCoreApplication::processEvents();
    const QImage shot = stage.shot();

    EXPECT_EQ(shot.pixelColor(kBody.center()), QColor(Qt::red));
    // x 50 falls in the 20-point left margin, which ends at x 60, so the card's own fill shows
    // there.
    EXPECT_TRUE(colorsNear(
        shot.pixelColor(kBody.left() + 10, 90), overBackground(OV3::Palette::glass2()), 1));
}

TEST(SheetPanelTest, PaintsTheDeepFillWithTheHairlineOnItsRoundedEdge)
{
    WidgetStage stage({ 280, 180 });
    put(stage, new OV3SheetPanel);
    const QImage shot = stage.shot();

    const QColor fill = overBackground(OV3::Palette::windowBgEnd());
    EXPECT_TRUE(colorsNear(shot.pixelColor(kBody.center()), fill, 1));
    // The outline runs half a point inside, so the edge pixels hold half the fill under
    // the hairline.
    QColor halfFill = OV3::Palette::windowBgEnd();
    halfFill.setAlphaF(halfFill.alphaF() / 2);
    // Blended from the bottom up: stage, half the fill, hairline. The filled card's bordered edge
    // differs in having the whole fill under its line.
    const QColor edge = overBackground(OV3::Palette::lineGlass(), overBackground(halfFill));
    for (const QPoint at : { QPoint(140, kBody.top()), QPoint(140, kBody.bottom()),
             QPoint(kBody.left(), 90), QPoint(kBody.right(), 90) })
        EXPECT_TRUE(colorsNear(shot.pixelColor(at), edge, 2))
            << at.x() << "," << at.y() << " " << shot.pixelColor(at).name().toStdString();
    EXPECT_TRUE(colorsNear(shot.pixelColor(140, kBody.top() + 1), fill, 1));
    EXPECT_EQ(shot.pixelColor(kBody.topLeft()), WidgetStage::background());
    EXPECT_TRUE(
        colorsNear(shot.pixelColor(kBody.topLeft() + QPoint(1, 1)), WidgetStage::background(), 1));
    // Taken from the panel's own constant, so the probe moves with the radius.
    const int inside = int(OV3SheetPanel::cornerRadius * 0.7);
    EXPECT_TRUE(colorsNear(shot.pixelColor(kBody.topLeft() + QPoint(inside, inside)), fill, 1));
}
