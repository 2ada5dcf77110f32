#include "DesignSystem3/Graphics/OV3FileIcon.h"
#include "DesignSystem3/Graphics/OV3Icon3D.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "support/Pixels.h"

#include <QAccessible>

#include <gtest/gtest.h>

namespace
{

// A tile painted in the middle of a canvas large enough for its shadow.
QImage paintTile(qreal side, OV3::IconStyle style, const QString& symbol)
{
    const int margin = 30;
    const QSize canvas(int(side) + 2 * margin, int(side) + 2 * margin);
    return Pixels::paint(canvas, [&](QPainter& p) {
        OV3Icon3D::paint(p, QRectF(margin, margin, side, side), style, symbol);
    });
}

} // namespace

TEST(OV3Icon3DTest, KeepsItsSideAndLetsTheShadowReachOut)
{
    const struct {
        qreal size;
        QMargins margins;
    } cases[] = {
        // Shadow radius 6 (the minimum) reaches 9, offset 3 (the minimum).
        { 20, QMargins(9, 9, 9, 12) },
        // Radius 8.8 reaches 14, offset 4.4 rounds up to 5.
        { 40, QMargins(14, 14, 14, 19) },
    };
    for (const auto& c : cases) {
        OV3Icon3D tile(OV3::IconStyle::blue, c.size, QStringLiteral("stop.fill"));
        EXPECT_EQ(tile.sizeHint(), QSize(int(c.size), int(c.size))) << c.size;
        EXPECT_EQ(OV3Icon3D::overflow(c.size), c.margins) << c.size;
    }
}

TEST(OV3Icon3DTest, BodyRunsFromLightToDarkUnderAGlossAndAWhiteSymbol)
{
    const qreal side = 64;
    const QImage image = paintTile(side, OV3::IconStyle::green, QStringLiteral("stop.fill"));
    const OV3::IconColors colors = OV3::colors(OV3::IconStyle::green);
    const QColor topLeft = Pixels::at(image, 30 + 12, 30 + 12);
    const QColor bottomRight = Pixels::at(image, 30 + 56, 30 + 56);
    // The gloss brightens the upper half beyond the light colour's own lightness; the lower
    // right corner sits near the dark colour.
    EXPECT_GT(Pixels::lightness(topLeft), Pixels::lightness(colors.main));
    EXPECT_TRUE(Pixels::near(bottomRight, colors.dark, 30)) << bottomRight;
    EXPECT_TRUE(Pixels::near(Pixels::at(image, 30 + 32, 30 + 32), Qt::white, 8));
    // The continuous corner leaves the very corner of the square empty of the body.
    EXPECT_LT(Pixels::at(image, 30, 30).alpha(), 60);
}

TEST(OV3Icon3DTest, ShadowIsTheMainColourBelowTheTile)
{
    const QImage image = paintTile(40, OV3::IconStyle::red, QStringLiteral("stop.fill"));
    const QColor below = Pixels::at(image, 30 + 20, 30 + 40 + 4);
    const QColor above = Pixels::at(image, 30 + 20, 30 - 4);
    EXPECT_GT(below.alpha(), above.alpha());
    EXPECT_GT(below.alpha(), 20);
    // Unpremultiplied, the shadow keeps the hue of the style's main colour.
    const QColor main = OV3::colors(OV3::IconStyle::red).main;
    EXPECT_TRUE(Pixels::near(QColor(below.red(), below.green(), below.blue()), main, 30)) << below;
}

TEST(OV3FileIconTest, IsFortyPointsWhateverTheLabel)
{
    for (const QString& label :
        { QString(), QStringLiteral("PDF"), QStringLiteral("VERYLONGNAME") }) {
        OV3FileIcon tile(label, OV3::FileIconStyle::pdf);
        EXPECT_EQ(tile.sizeHint(), QSize(40, 40)) << label.toStdString();
        EXPECT_EQ(tile.label(), label);
    }
}

TEST(OV3FileIconTest, GradientRimAndVerbatimLabel)
{
    const auto [first, second] = OV3::gradient(OV3::FileIconStyle::movie);
    auto paintLabel = [](const QString& label) {
        return Pixels::paint(QSize(100, 100), [&](QPainter& p) {
            OV3FileIcon::paint(p, QRectF(30, 30, 40, 40), label, OV3::FileIconStyle::movie);
        });
    };
    const QImage empty = paintLabel(QString());
    EXPECT_TRUE(Pixels::near(Pixels::at(empty, 30 + 8, 30 + 8), first, 40))
        << Pixels::at(empty, 38, 38);
    EXPECT_TRUE(Pixels::near(Pixels::at(empty, 30 + 34, 30 + 34), second, 40));
    // The rim is lighter at the top edge than at the bottom edge, where it has faded out.
    const QColor top = Pixels::at(empty, 50, 30);
    const QColor bottom = Pixels::at(empty, 50, 69);
    EXPECT_GT(Pixels::lightness(top), Pixels::lightness(bottom) + 15) << top << bottom;

    // A label adds white ink; a long one runs beyond the tile's sides untruncated.
    auto whiteInk = [](const QImage& image, int left, int right) {
        int n = 0;
        for (int y = 40; y < 60; ++y)
            for (int x = left; x < right; ++x)
                n += Pixels::lightness(Pixels::at(image, x, y)) > 230 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(whiteInk(empty, 30, 70), 0);
    EXPECT_GT(whiteInk(paintLabel(QStringLiteral("MOV")), 30, 70), 10);
    const QImage longLabel = paintLabel(QStringLiteral("MMMMMMMM"));
    EXPECT_GT(whiteInk(longLabel, 0, 28), 0);
    EXPECT_GT(whiteInk(longLabel, 72, 100), 0);
}

TEST(OV3TilesTest, AreHiddenFromAssistiveTechnology)
{
    OV3Icon3D tile(OV3::IconStyle::teal, 40, QStringLiteral("flame"));
    OV3FileIcon file(QStringLiteral("ZIP"), OV3::FileIconStyle::archive);
    for (QWidget* widget : { static_cast<QWidget*>(&tile), static_cast<QWidget*>(&file) }) {
        EXPECT_TRUE(ov3IsDecorative(widget));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->state().invisible);
        EXPECT_TRUE(face->text(QAccessible::Name).isEmpty());
    }
}

TEST(OV3TilesTest, InAParentTheShadowPaintsBeyondTheTile)
{
    QWidget parent;
    parent.resize(120, 120);
    OV3Icon3D tile(OV3::IconStyle::amber, 40, QStringLiteral("stop.fill"), &parent);
    tile.move(40, 30);
    parent.show();
    const QImage image = Pixels::grab(parent);
    const QColor tileCentre = Pixels::at(image, 60, 50);
    EXPECT_TRUE(Pixels::near(tileCentre, Qt::white, 10)) << tileCentre;
    // Just below the tile, where only the shadow can be, the amber shadow tints the parent.
    const QColor base = Pixels::at(image, 5, 5);
    const QColor shadow = Pixels::at(image, 60, 74);
    EXPECT_NE(shadow, base);
    EXPECT_GT(shadow.red(), shadow.blue());
}
