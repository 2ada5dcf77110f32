/*
 * Pins the theme's names, colours, gradients, file kinds and fonts to literal values, so a change
 * to a table shows up here. The functions are called directly, with no widgets or event loop.
 * Tables of cases are walked in loops, with single checks for the exceptions. The font tests look
 * at what Qt really resolved and therefore need the font files to be installed.
 */
#include "DesignSystem3/Theme/OV3.h"

#include <QFontInfo>

#include <gtest/gtest.h>

using namespace OV3;

TEST(Theme, RawValuesRoundTripExactlyAndInOrder)
{
    // In the same order as allThemes, since the loop pairs the two by index. The text "auto"
    // belongs to autoTheme, so the enumerator's name is not the raw value.
    const QStringList expected { "smart", "junk", "dup", "large", "privacy", "auto", "health",
        "space", "settings", "uninstaller", "shredder" };
    // Stops the test on a length mismatch, before the loop could index past the end of the list.
    ASSERT_EQ(allThemes.size(), std::size_t(expected.size()));
    for (std::size_t i = 0; i < allThemes.size(); ++i) {
        EXPECT_EQ(rawValue(allThemes[i]), expected[qsizetype(i)]);
        EXPECT_EQ(themeFromRawValue(expected[qsizetype(i)]), allThemes[i]);
    }
    // Matching is exact: other case, a leading space, an empty string and the enumerator's own
    // name all give no theme.
    for (const char* other : { "Smart", "", "SMART", " smart", "autoTheme" })
        EXPECT_EQ(themeFromRawValue(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(Theme, AccentPairs)
{
    EXPECT_EQ(a1(Theme::smart), a1(Theme::autoTheme));
    EXPECT_EQ(a2(Theme::smart), a2(Theme::autoTheme));
    // The space theme uses smart's two accents in swapped order.
    EXPECT_EQ(a1(Theme::space), a2(Theme::smart));
    EXPECT_EQ(a2(Theme::space), a1(Theme::smart));
    EXPECT_EQ(a1(Theme::smart), QColor(67, 91, 250));
    EXPECT_EQ(a2(Theme::privacy), QColor(255, 95, 162));
    EXPECT_EQ(a1(Theme::uninstaller), QColor(114, 9, 183));
    for (Theme theme : allThemes) {
        EXPECT_EQ(a1(theme).alphaF(), 1.0f);
        EXPECT_EQ(a2(theme).alphaF(), 1.0f);
    }
}

TEST(Theme, InksDifferOnlyInOpacity)
{
    // rgb() leaves the alpha out, so this compares the colour channels alone.
    EXPECT_EQ(Palette::ink2().rgb(), Palette::ink3().rgb());
    // The tolerance is finer than 8-bit alpha: 0.64 stored as 163 / 255 would be 0.6392, off by
    // 0.0008, and would fail. QColor's 16-bit channels come close enough.
    EXPECT_NEAR(Palette::ink2().alphaF(), 0.64, 1e-4);
    EXPECT_NEAR(Palette::ink3().alphaF(), 0.6, 1e-4);
    EXPECT_EQ(Palette::ink2().rgb(), QColor(235, 235, 245).rgb());
    EXPECT_NEAR(Badge::okBg().alphaF(), 0.22, 1e-4);
    EXPECT_EQ(Badge::highInk(), QColor(255, 135, 135));
}

TEST(Theme, OrbStylesHaveFiveOpaqueStopsAndTheirMainColour)
{
    const QGradientStops brand = stops(OrbStyle::brand);
    const QGradientStops green = stops(OrbStyle::green);
    // The sizes are asserted first because the lines below index up to 3.
    ASSERT_EQ(brand.size(), 5);
    ASSERT_EQ(green.size(), 5);
    EXPECT_DOUBLE_EQ(brand[1].first, 0.26);
    EXPECT_DOUBLE_EQ(green[1].first, 0.28);
    EXPECT_DOUBLE_EQ(green[3].first, 0.84);
    // Cyan is left out of this list, because its main colour is not its middle stop; it is checked
    // after the loop.
    for (OrbStyle style : { OrbStyle::brand, OrbStyle::green, OrbStyle::teal, OrbStyle::amber,
             OrbStyle::pink, OrbStyle::blue, OrbStyle::indigo, OrbStyle::red }) {
        // Index 2 is the middle of the five stops, and first and second are a stop's position and
        // colour.
        EXPECT_EQ(main(style), stops(style)[2].second);
        for (const auto& stop : stops(style))
            EXPECT_EQ(stop.second.alpha(), 255);
    }
    // The cyan sphere's body is darker than the colour it represents.
    EXPECT_EQ(main(OrbStyle::cyan), QColor(76, 201, 240));
    EXPECT_EQ(stops(OrbStyle::cyan)[2].second, QColor(27, 168, 212));
}

TEST(Theme, IconAndFileKindColours)
{
    EXPECT_EQ(colors(IconStyle::violet),
        (IconColors { QColor(177, 108, 232), QColor(114, 9, 183), QColor(56, 4, 92) }));
    EXPECT_EQ(gradient(FileIconStyle::diskImage),
        std::make_pair(QColor(116, 192, 252), QColor(25, 113, 194)));
}

TEST(Theme, FileKindForExtension)
{
    // Letter case does not matter, but the rest must match whole: ".jpg" and " png" are not
    // images. Unknown or empty extensions fall back to archive, so the "txt" row checks the
    // fallback.
    const struct {
        const char* extension;
        FileIconStyle style;
    } cases[] = {
        { "JPG", FileIconStyle::image },
        { "Jpeg", FileIconStyle::image },
        { "webp", FileIconStyle::image },
        { "PDF", FileIconStyle::pdf },
        { "m4v", FileIconStyle::movie },
        { "7z", FileIconStyle::archive },
        { "PVM", FileIconStyle::diskImage },
        { "numbers", FileIconStyle::keynote },
        { "APP", FileIconStyle::app },
        { "", FileIconStyle::archive },
        { ".jpg", FileIconStyle::archive },
        { "txt", FileIconStyle::archive },
        { "tar.gz", FileIconStyle::archive },
        { " png", FileIconStyle::archive },
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileIconStyleForExtension(QString::fromUtf8(c.extension)), c.style)
            << c.extension;
}

TEST(Theme, FontsAreInterAtTheirPixelSizes)
{
    // Without the files Qt would quietly substitute another family, so the test stops here with
    // the missing names.
    ASSERT_TRUE(OV3Fonts::missingFiles().isEmpty())
        << "missing font files: " << OV3Fonts::missingFiles().join(", ").toStdString()
        << " (install fonts-inter and fonts-dejavu-core)";
    const struct {
        const OV3Font& font;
        qreal pixels;
        QFont::Weight weight;
        bool tabular;
    } cases[] = {
        { Font2::heroTitle(), 35, QFont::ExtraBold, false },
        { Font2::ringValue(), 40, QFont::ExtraBold, true },
        { Font2::rowTitle(), 15, QFont::Bold, false },
        { Font2::rowDetail(), 13, QFont::Normal, false },
        { Font2::rowSize(), 15, QFont::ExtraBold, true },
        { Font2::badge(), 10.5, QFont::ExtraBold, false },
        { Font2::sideItem(), 13.5, QFont::DemiBold, false },
    };
    for (const auto& c : cases) {
        // QFontInfo describes the font that was actually matched, while QFont would just repeat
        // the request.
        const QFontInfo info(c.font.font);
        EXPECT_EQ(info.family(), "Inter");
        // pixelSize() is a whole number, so a size of 10.5 is reported half a pixel off; 0.51 lets
        // that pass but not a whole pixel.
        EXPECT_NEAR(info.pixelSize(), c.pixels, 0.51);
        EXPECT_EQ(info.weight(), c.weight);
        // Tabular digits are a flag kept beside the QFont, so they are read from the wrapper.
        EXPECT_EQ(c.font.tabularDigits, c.tabular);
    }
    EXPECT_EQ(QFontInfo(Font2::path().font).family(), "DejaVu Sans Mono");
    EXPECT_TRUE(QFontInfo(Font2::path().font).fixedPitch());
}

// A font asked for again is a copy of the one made first, sharing the faces loaded for it, so
// a paint that asks for its font keeps using what was loaded; other sizes, weights and faces
// are fonts of their own.
TEST(Theme, AFontAskedForAgainIsACopyOfTheOneMadeFirst)
{
    // isCopyOf is true when two QFont objects share the same data, which is stricter than being
    // equal.
    const QFont body = OV3Fonts::system(12.5, QFont::DemiBold).font;
    EXPECT_TRUE(OV3Fonts::system(12.5, QFont::DemiBold).font.isCopyOf(body));
    // Asking for tabular digits still yields the same shared QFont.
    EXPECT_TRUE(OV3Fonts::system(12.5, QFont::DemiBold, true).font.isCopyOf(body));
    EXPECT_TRUE(OV3Fonts::monospaced(12).font.isCopyOf(OV3Fonts::monospaced(12).font));
    // Each of these differs from body in one respect: weight, size or face.
    for (const QFont& other :
        { OV3Fonts::system(12.5).font, OV3Fonts::system(13, QFont::DemiBold).font,
            OV3Fonts::monospaced(12.5, QFont::DemiBold).font }) {
        EXPECT_FALSE(other.isCopyOf(body)) << other.toString().toStdString();
        // Also unequal by value, so they are truly different fonts and not equal ones built twice.
        EXPECT_NE(other, body);
    }
}
