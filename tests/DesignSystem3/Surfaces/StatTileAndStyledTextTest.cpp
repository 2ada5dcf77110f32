/*
 * Checks a statistics tile's tone, click, spoken name and least height, then a text made of plain
 * and emphasised runs. Most checks ask the widgets directly, without showing them or running an
 * event loop. The last test paints the text into an image and counts pixels by colour.
 */
#include "DesignSystem3/Surfaces/OV3StatTile.h"
#include "DesignSystem3/Surfaces/OV3StyledText.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace
{

TEST(StatTileTest, ToneSetsTheValuesColourAndWeight)
{
    struct Case {
        OV3StatTile::Tone tone;
        QColor color;
        int weight;
    };
    // The two alarming tones share a weight and differ in colour; neutral differs from them in
    // both.
    const Case cases[] = {
        { OV3StatTile::Tone::neutral, OV3::Palette::ink2(), QFont::Normal },
        { OV3StatTile::Tone::warn, OV3::Palette::vWarn(), QFont::DemiBold },
        { OV3StatTile::Tone::bad, OV3::Palette::vBad(), QFont::DemiBold },
    };
    for (const auto& c : cases) {
        OV3StatTile tile(OV3::OrbStyle::pink, QStringLiteral("shield"),
            QStringLiteral("Prywatność"), QStringLiteral("1 ślad\n0 B"), c.tone,
            QStringLiteral("Prywatność: 1 ślad"), {});
        EXPECT_EQ(tile.valueColor(), c.color);
        EXPECT_EQ(tile.valueFont().weight(), c.weight);
        EXPECT_EQ(tile.value(), QStringLiteral("1 ślad\n0 B"));
    }
}

TEST(StatTileTest, AClickRunsTheActionAndTheLabelIsWhatItSpeaks)
{
    int runs = 0;
    OV3StatTile tile(OV3::OrbStyle::green, QStringLiteral("trash"),
        QStringLiteral("Niepotrzebne pliki"), QStringLiteral("sprawdzam…"),
        OV3StatTile::Tone::neutral, QStringLiteral("Niepotrzebne pliki: sprawdzam…"),
        [&] { ++runs; });
    tile.resize(300, 96);
    // click() runs the action before it returns, so the count can be read on the next line.
    tile.click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tile.accessibleName(), QStringLiteral("Niepotrzebne pliki: sprawdzam…"));
    // The width has no layout behind it here; the tile answers for any width it is asked about.
    EXPECT_GE(tile.heightForWidth(300), 96) << "never lower than 96 pt";
}

TEST(StyledTextTest, RunsKeepMarkupAsTextAndWrapAtWords)
{
    // Each run is a text and whether it is emphasised. The spaces between runs belong to the runs'
    // own texts, and nothing is added when they are joined.
    const OV3TextRuns runs = { { QStringLiteral("Z Makiem startuje "), false },
        { QStringLiteral("2 programy"), true }, { QStringLiteral(" (<b>A</b>)."), false } };
    OV3StyledText text(runs, OV3Fonts::system(20), OV3::Palette::ink2(), OV3::Palette::ink());
    // The tags come out as typed, so a name holding angle brackets is not taken for markup.
    EXPECT_EQ(text.text(), QStringLiteral("Z Makiem startuje 2 programy (<b>A</b>)."));
    EXPECT_EQ(text.accessibleName(), text.text());
    // 2000 is far more than the sentence needs at this size, so it stays on one line.
    const QStringList wide = text.linesForWidth(2000);
    EXPECT_EQ(wide, QStringList { text.text() });
    const QStringList narrow = text.linesForWidth(120);
    EXPECT_GT(narrow.size(), 2);
    // Joining with single spaces gives the text back only if each break fell on a space and
    // dropped just that space. A break inside a word would leave an extra one.
    EXPECT_EQ(narrow.join(QLatin1Char(' ')), text.text()) << "broken between words only";
    EXPECT_GT(text.heightForWidth(120), text.heightForWidth(2000));
}

TEST(StyledTextTest, EmphasisedRunIsDrawnInItsOwnColour)
{
    // The two colours are far apart in red and green, so the loop below can tell the emphasised
    // run from the rest.
    const QColor plain(90, 90, 90);
    const QColor strong(250, 20, 20);
    OV3StyledText text({ { QStringLiteral("aaaa "), false }, { QStringLiteral("MMMM"), true } },
        OV3Fonts::system(20), plain, strong);
    // No layout sizes the widget, and the image takes its size from it, so this comes first.
    text.resize(400, text.heightForWidth(400));
    QImage picture(text.size(), QImage::Format_ARGB32);
    picture.fill(Qt::black);
    text.render(&picture);
    int reds = 0;
    int greys = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The condition adds 1 when it holds. The strong colour passes with 250 and 20, while
            // the plain 90, 90, 90 fails both halves. Blended glyph edges may miss the limits, so
            // the count is checked against a low floor.
            reds += pixel.red() > 150 && pixel.green() < 60;
            greys += pixel.red() > 60 && qAbs(pixel.red() - pixel.green()) < 8;
        }
    EXPECT_GT(reds, 20);
    EXPECT_GT(greys, 20);
}

} // namespace
