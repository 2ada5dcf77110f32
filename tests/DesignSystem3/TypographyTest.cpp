/*
 * Checks that Polish text never breaks between a number and its unit or after a one-letter word. A
 * table of short texts goes straight through OV3Typography::withPolishBreaks, and then one longer
 * sample is wrapped by OV3TextBlock and by OV3StyledText over a range of widths. Both wrapping
 * checks share expectPolishBreaks, which takes the line breaker as a function of the width and
 * searches the lines it returns for bad ends.
 */
#include "DesignSystem3/Painting/OV3Typography.h"
#include "DesignSystem3/Surfaces/OV3StyledText.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace
{

const QChar nbsp(0x00A0);

// Expected texts are written with visible underscores, so no text in the table may hold a real
// one: "15,5_MB." becomes the number and unit joined by U+00A0.
QString bound(const char16_t* text)
{
    return QString::fromUtf16(text).replace(QLatin1Char('_'), nbsp);
}

TEST(TypographyTest, ANumberKeepsItsUnitAndAOneLetterWordTheNextWord)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected; // '_' stands for a no-break space
    };
    const Case cases[] = {
        { u"około 15,5 MB.", u"około 15,5_MB." },
        { u"zajmuje (9 %) dysku", u"zajmuje (9_%) dysku" },
        { u"pliki w domu i z sieci", u"pliki w_domu i_z_sieci" },
        { u"A to nie o tym, u nas", u"A_to nie o_tym, u_nas" },
        { u"(w Koszu) „i dalej”", u"(w_Koszu) „i_dalej”" },
        // Longer words ending in those letters, a letter at the end, and a number before a
        // break stay as they are.
        { u"nowa lista jest tu z", u"nowa lista jest tu z" },
        { u"abc 12  razy", u"abc 12  razy" },
        { u"Zwolniono 1 002 plików", u"Zwolniono 1_002_plików" },
        { u"x y", u"x y" },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString result = OV3Typography::withPolishBreaks(text);
        EXPECT_EQ(result, bound(c.expected)) << text.toStdString();
        EXPECT_EQ(result.size(), text.size()) << "positions in the text stay valid";
    }
}

// A line followed by another never ends in a number (its unit would start the next line)
// nor in a one-letter word.
void expectPolishBreaks(
    const std::function<QStringList(int)>& linesAt, const QString& text, int from, int to)
{
    // A listed letter counts only as a word of its own, at the line's start or after white space,
    // a bracket or a low quote: "dysku i" matches, "roku" does not, as its u follows a k.
    static const QRegularExpression badEnd(QStringLiteral("(\\d|(^|[\\s(„])[wziouaWZIOUA])$"));
    int wrappedWidths = 0;
    for (int width = from; width <= to; ++width) {
        const QStringList lines = linesAt(width);
        wrappedWidths += lines.size() > 1;
        // The last line is left out, since nothing follows it and it may end in any way.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_FALSE(badEnd.match(lines.at(i)).hasMatch())
                << "width " << width << ": \"" << lines.at(i).toStdString() << "\" / \""
                << lines.at(i + 1).toStdString() << "\"";
        QString joined = lines.join(QLatin1Char(' '));
        EXPECT_EQ(joined.replace(nbsp, QLatin1Char(' ')).simplified(), text)
            << "the lines keep the text's own spaces";
    }
    // Without this the loop could pass on unwrapped text alone. For widths 90 to 420, more than
    // 165 of the 331 must give several lines.
    EXPECT_GT(wrappedWidths, (to - from) / 2) << "the widths tried do wrap the text";
}

const QString sample = QStringLiteral(
    "Zbiera się około 15,5 MB. Zajmuje (9 %) dysku i w tym roku o 2 GB więcej, a z tego u nas "
    "zostaje 3 KB.");

TEST(TypographyTest, WrappedTextBlocksAndStyledParagraphsBreakThePolishWay)
{
    OV3TextBlock block(sample, OV3Fonts::system(13), OV3::Palette::ink());
    expectPolishBreaks([&](int width) { return block.linesForWidth(width); }, sample, 90, 420);

    // The first run is 17 characters long, its final space included, so the style changes right
    // before "15,5" and the two runs together are the sample again.
    OV3StyledText styled(
        { { QStringLiteral("Zbiera się około "), false }, { sample.mid(17), true } },
        OV3Fonts::system(13), OV3::Palette::ink(), OV3::Palette::ink2());
    expectPolishBreaks([&](int width) { return styled.linesForWidth(width); }, sample, 90, 420);
}

} // namespace
