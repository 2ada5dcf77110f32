#include "Views3/Screens/Space/SpaceFolderRow.h"

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace
{

qreal subtitleAdvance(const QString& text)
{
    return QFontMetricsF(OV3Fonts::system(13).font).horizontalAdvance(text);
}

// A narrow row gives the share bar's room to a subtitle that would otherwise be cut: the
// system folder's "zostaw w spokoju" is read whole at the smallest window.
TEST(SpaceFolderRowTest, ANarrowRowNarrowsItsBarBeforeItCutsASubtitle)
{
    const SpaceFolderRow row { nullptr, QStringLiteral("usr"),
        QStringLiteral("folder systemowy · zostaw w spokoju"), 0.23 };
    const struct {
        qreal width;
        qreal bar;
        bool subtitleWhole;
    } cases[] = {
        // Wide enough for everything: the bar keeps its whole width.
        { 1100, SpaceFolderRow::barWidth, true },
        // The list at the smallest window: the bar narrows and the subtitle fits.
        { 576, -1, true },
        // Narrower than the narrowest bar can make up for: the bar stops narrowing.
        { 380, SpaceFolderRow::narrowestBar, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const SpaceFolderRow::Layout placed = row.layout(QRectF(0, 0, c.width, 68));
        if (c.bar > 0) {
            EXPECT_EQ(placed.bar.width(), c.bar);
        } else {
            EXPECT_LT(placed.bar.width(), SpaceFolderRow::barWidth);
            EXPECT_GE(placed.bar.width(), SpaceFolderRow::narrowestBar);
        }
        EXPECT_EQ(placed.texts.width() >= subtitleAdvance(row.subtitle), c.subtitleWhole);
        // The texts, the sizes and the bar stand side by side, in that order.
        EXPECT_LE(placed.texts.right(), placed.sizes.left());
        EXPECT_LE(placed.sizes.right(), placed.bar.left());
    }
}

} // namespace
