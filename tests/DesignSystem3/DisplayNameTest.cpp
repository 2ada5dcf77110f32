/*
 * Checks how file names, paths and tooltips are turned into text that is fit to draw. Names are
 * compared with exact expected strings, each wrapped in a pair of invisible isolate marks. Since
 * the right characters can still be drawn in the wrong order, other tests lay the text out and
 * compare where single letters land. Tooltips are checked by rendering their markup and reading
 * the plain text back.
 */
#include "DesignSystem3/Painting/OV3DisplayName.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace
{

// Opens an isolate, a run whose direction is taken from its own first strong letter and does not
// affect the text around it. The next constant closes it.
const QString fsi(QChar(0x2068));
const QString pdi(QChar(0x2069));
// Forces everything after it to run right to left until it is ended or the paragraph stops.
const QString rlo(QChar(0x202E));
const QString rli(QChar(0x2067));
// The visible sign drawn in place of a line break.
const QString lineBreak(QChar(0x23CE));

// Where each character of the drawn text lands across the line, by its logical index.
qreal xOf(const QString& drawn, qsizetype index)
{
    QTextLayout layout(drawn, OV3Fonts::system(13).font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough that the text never wraps, so positions of any two characters can be compared on
    // one line.
    line.setLineWidth(10'000);
    layout.endLayout();
    return line.cursorToX(int(index));
}

} // namespace

TEST(DisplayNameTest, ANameIsDrawnOnOneLineWithItsDirectionKeptInside)
{
    // The table fixes how breaks are counted: a carriage return with a line feed gives one sign,
    // either alone gives one, and two line feeds give two. The Unicode line and paragraph
    // separators and U+0085 count as breaks too, while a tab or an escape character becomes a
    // space. An empty name still gets its pair of marks.
    const struct {
        QString name;
        QString drawn;
    } cases[] = {
        { QStringLiteral("Caches"), fsi + QStringLiteral("Caches") + pdi },
        { QStringLiteral("raport\nkońcowy"),
            fsi + QStringLiteral("raport") + lineBreak + QStringLiteral("końcowy") + pdi },
        { QStringLiteral("a\r\nb"),
            fsi + QStringLiteral("a") + lineBreak + QStringLiteral("b") + pdi },
        { QStringLiteral("a\rb\n\nc"),
            fsi + QStringLiteral("a") + lineBreak + QStringLiteral("b") + lineBreak + lineBreak
                + QStringLiteral("c") + pdi },
        { QStringLiteral("a") + QChar(0x2028) + QStringLiteral("b") + QChar(0x2029)
                + QStringLiteral("c") + QChar(0x85) + QStringLiteral("d"),
            fsi + QStringLiteral("a") + lineBreak + QStringLiteral("b") + lineBreak
                + QStringLiteral("c") + lineBreak + QStringLiteral("d") + pdi },
        { QStringLiteral("tab\there\x1b"), fsi + QStringLiteral("tab here ") + pdi },
        // Direction controls are shown by name, never obeyed: none of them reaches the
        // drawn text, so none can open or close an isolate either.
        { rlo + QStringLiteral("gnp.exe"), fsi + QStringLiteral("⟨RLO⟩gnp.exe") + pdi },
        { pdi + rlo + QStringLiteral("x"), fsi + QStringLiteral("⟨PDI⟩⟨RLO⟩x") + pdi },
        { rli + QStringLiteral("abc"), fsi + QStringLiteral("⟨RLI⟩abc") + pdi },
        { rli + QStringLiteral("a") + pdi + QStringLiteral("b"),
            fsi + QStringLiteral("⟨RLI⟩a⟨PDI⟩b") + pdi },
        { QString(QChar(0x200F)) + QChar(0x202A) + QChar(0x202B) + QChar(0x202C) + QChar(0x202D)
                + QChar(0x2066) + QChar(0x2068) + QChar(0x200E) + QChar(0x061C),
            fsi + QStringLiteral("⟨RLM⟩⟨LRE⟩⟨RLE⟩⟨PDF⟩⟨LRO⟩⟨LRI⟩⟨FSI⟩⟨LRM⟩⟨ALM⟩") + pdi },
        // Right-to-left letters keep their own direction, inside the isolate.
        { QStringLiteral("שלום.txt"), fsi + QStringLiteral("שלום.txt") + pdi },
        { QString(), fsi + pdi },
    };
    // The width of 10'000 leaves room for every name here, so shortening plays no part in these
    // results.
    const QFontMetricsF metrics(OV3Fonts::system(13).font);
    for (const auto& c : cases) {
        EXPECT_EQ(OV3DisplayName::fitted(c.name, metrics, 10'000), c.drawn) << c.name.toStdString();
    }
}

TEST(DisplayNameTest, AReversingNameLeavesWhatFollowsItInReadingOrder)
{
    const QString name = rlo + QStringLiteral("abc");
    const QString tail = QStringLiteral(" de");
    // Drawn as it is, the control turns the rest of the line around: "d" lands right of "e".
    const QString raw = name + tail;
    // Shows first that the raw text really is turned around by the layout engine; without that,
    // the checks on the drawn text would prove nothing.
    ASSERT_GT(xOf(raw, raw.indexOf(u'd')), xOf(raw, raw.indexOf(u'e')));

    const QFontMetricsF metrics(OV3Fonts::system(13).font);
    // The tail is added after the closing mark, as a caller would put its own words after a name.
    const QString drawn = OV3DisplayName::fitted(name, metrics, 10'000) + tail;
    EXPECT_LT(xOf(drawn, drawn.indexOf(u'd')), xOf(drawn, drawn.indexOf(u'e')));
    // The name itself reads as it is stored, never turned around.
    ASSERT_GT(xOf(raw, raw.indexOf(u'b')), xOf(raw, raw.indexOf(u'c')));
    // The control is spelled out in capitals, so searching for a lower-case letter finds the one
    // in the name itself.
    EXPECT_LT(xOf(drawn, drawn.indexOf(u'a')), xOf(drawn, drawn.indexOf(u'b')));
    EXPECT_LT(xOf(drawn, drawn.indexOf(u'b')), xOf(drawn, drawn.indexOf(u'c')));

    // In a path every folder's name is kept apart from the names after it.
    const QString rawPath = QStringLiteral("/Users/tester/") + rlo + QStringLiteral("evil/qx/jk");
    // The letters q, x, j, k and U each occur once in this path, so the searches by letter cannot
    // hit another folder.
    ASSERT_GT(xOf(rawPath, rawPath.indexOf(u'q')), xOf(rawPath, rawPath.indexOf(u'x')));
    const QString path = OV3DisplayName::fittedPath(
        QStringLiteral("/Users/tester/") + rlo + QStringLiteral("evil/qx/jk"), metrics, 10'000);
    EXPECT_LT(xOf(path, path.indexOf(u'q')), xOf(path, path.indexOf(u'x')));
    EXPECT_LT(xOf(path, path.indexOf(u'j')), xOf(path, path.indexOf(u'k')));
    // Letters within a folder are in order by now; this one checks that the folders themselves
    // also run from left to right.
    EXPECT_LT(xOf(path, path.indexOf(u'U')), xOf(path, path.indexOf(u'j')));
}

TEST(DisplayNameTest, ALongPathIsShortenedInTheMiddleOnOneLine)
{
    const QFontMetricsF metrics(OV3Fonts::system(13).font);
    // The line break sits inside one long folder name, so the path is far too wide for 300 and
    // also holds a character that must not reach the drawn line.
    const QString path = QStringLiteral("/Users/tester/Library/Caches/") + QString(120, u'x')
        + QStringLiteral("\nsecond line/last-part.cache");
    const qreal width = 300;
    const QString drawn = OV3DisplayName::fittedPath(path, metrics, width);
    EXPECT_FALSE(drawn.contains(u'\n'));
    EXPECT_TRUE(drawn.contains(QChar(0x2026)));
    // The slash stays outside the marks and each folder gets its own pair, so one name's direction
    // cannot reach the next.
    EXPECT_TRUE(drawn.startsWith(QStringLiteral("/") + fsi + QStringLiteral("Users") + pdi))
        << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith(fsi + QStringLiteral("last-part.cache") + pdi))
        << drawn.toStdString();
    // The marks take no room.
    EXPECT_LE(metrics.horizontalAdvance(drawn), width);
    // Cutting the middle out must not separate an opening mark from its closing one, or the
    // isolate would run on into later text.
    EXPECT_EQ(drawn.count(fsi), drawn.count(pdi));
}

TEST(DisplayNameTest, ATooltipShowsItsTextAsWrittenWhateverMarkupItHolds)
{
    const QString texts[] = {
        QStringLiteral("Zamknij"),
        QStringLiteral("~/Library/Caches/a < b"),
        QStringLiteral("<h1>DUŻA.app"),
        QStringLiteral("Profile <h1>DUŻY <img src=x width=20000 height=20000>"),
        QStringLiteral("<b>pierwsza</b>\ndruga &amp;  dwie spacje"),
    };
    for (const QString& text : texts) {
        const QString tip = OV3DisplayName::toolTip(text);
        // Qt uses this same guess to decide whether a tooltip is rich text. Text it takes for
        // plain must come back unchanged; anything else must be markup that renders to the
        // original.
        if (!Qt::mightBeRichText(tip)) {
            EXPECT_EQ(tip, text);
            continue;
        }
        QTextDocument shown;
        shown.setHtml(tip);
        // The last sample makes this strict: its line break, its double space and its literal
        // "&amp;" all have to survive the round trip.
        EXPECT_EQ(shown.toPlainText(), text) << text.toStdString();
        // No picture or heading is made of the text.
        for (QTextBlock block = shown.begin(); block.isValid(); block = block.next())
            EXPECT_EQ(block.blockFormat().headingLevel(), 0) << text.toStdString();
    }
    EXPECT_EQ(OV3DisplayName::toolTip(QStringLiteral("Zamknij")), QStringLiteral("Zamknij"))
        << "a text without markup is passed as it is";
}
