/*
 * Checks a text-only button as a real button, with its name, focus policy, size and click signal,
 * and then the symbol that can stand before the text. The symbol test grabs the button before and
 * after a rotation and compares the two images in separate strips, one for the symbol and one for
 * the text.
 */
#include "DesignSystem3/Controls/OV3TextButton.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

QImage textButtonPicture(OV3TextButton& button)
{
    // No layout ever sizes these buttons, so the helper does it before grabbing. Both grabs then
    // have the same size as long as rotation leaves the size hint alone.
    button.resize(button.sizeHint());
    return button.grab().toImage();
}

} // namespace

TEST(OV3TextButton, IsItsTextAndClicksLikeAButton)
{
    OV3TextButton button(
        QStringLiteral("Pokaż je znowu"), OV3Fonts::system(12.5).font, OV3::Palette::link());
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Pokaż je znowu"));
    EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
    const QFontMetricsF metrics(button.font());
    EXPECT_GE(button.sizeHint().width(), metrics.horizontalAdvance(button.text()));
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(OV3TextButton, ALeadingSymbolTakesItsRoomAndTurnsAboutItsCentreAlone)
{
    const QFont font = OV3Fonts::system(13, QFont::DemiBold).font;
    OV3TextButton plain(QStringLiteral("Jak działa Ochrona"), font, OV3::Palette::ink2());
    OV3TextButton led(QStringLiteral("Jak działa Ochrona"), font, OV3::Palette::ink2());
    led.setLeadingSymbol(QStringLiteral("chevron.right"), 11, QFont::Bold, 6);
    const qreal symbol = Platform::Symbols::size(11).width();
    // The last argument above, 6, is the gap between symbol and text; the tolerance of 1 covers
    // rounding in the hints.
    EXPECT_NEAR(led.sizeHint().width() - plain.sizeHint().width(), symbol + 6, 1);

    const QImage straight = textButtonPicture(led);
    led.setSymbolRotation(90);
    EXPECT_EQ(led.symbolRotation(), 90);
    const QImage turned = textButtonPicture(led);
    ASSERT_EQ(straight.size(), turned.size());
    const qreal ratio = straight.devicePixelRatio();
    // Grabbed images are in device pixels. A symbol 11 wide at ratio 2 would end at (1 + 11) * 2 =
    // 24, the 1 being the inset on the left.
    const int symbolEnd = int(std::ceil((1 + symbol) * ratio));
    const QRect symbolArea(0, 0, symbolEnd, straight.height());
    // The text begins after the symbol and its gap; the focus ring is not drawn without focus.
    const QRect textArea(symbolEnd + 1, 0, straight.width() - symbolEnd - 1, straight.height());
    EXPECT_NE(straight.copy(symbolArea), turned.copy(symbolArea));
    EXPECT_EQ(straight.copy(textArea), turned.copy(textArea));
}
