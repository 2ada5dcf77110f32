#include "Platform/Widgets/TrayIconArt.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{

// How many of the icon's pixels, laid on a panel of that colour, differ from the panel
// clearly enough to be seen.
int standingOut(const QImage& icon, const QColor& panel)
{
    QImage shown(icon.size(), QImage::Format_RGB32);
    shown.fill(panel);
    QPainter(&shown).drawImage(0, 0, icon);
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            const int difference = std::max({ std::abs(c.red() - panel.red()),
                std::abs(c.green() - panel.green()), std::abs(c.blue() - panel.blue()) });
            count += difference > 100 ? 1 : 0;
        }
    }
    return count;
}

// The tray's colour is the desktop's: white, the light grey of a plain tray, a mid grey, a
// dark panel and black. At every size the tray asks for, the symbol shows on each.
TEST(TrayIconArtTest, TheSymbolStandsOutOnALightPanelAsOnADarkOne)
{
    const QColor panels[] = { QColor(255, 255, 255), QColor(220, 218, 213), QColor(128, 128, 128),
        QColor(40, 44, 52), QColor(0, 0, 0) };
    for (const int edge : { 16, 22, 24, 32, 48 }) {
        const QImage icon = Platform::trayIconImage(QStringLiteral("thermometer.medium"), edge);
        ASSERT_EQ(icon.size(), QSize(edge, edge));
        for (const QColor& panel : panels) {
            // A fourteenth of the square: the glyph's stem and bulb, not a stray pixel.
            EXPECT_GE(standingOut(icon, panel), edge * edge / 14)
                << "edge " << edge << " on " << panel.name().toStdString();
        }
    }
}

} // namespace
