/*
 * Measures, draws and shortens single lines of text. For a font with tabular digits, measuring and
 * drawing walk the same runs with the same digit cell, so the drawn line takes up the width that
 * size() reported; other fonts hand the whole line to OV3ShapedText. The fitting functions stand
 * apart from this and work on a plain QFont: one shrinks the font, one cuts at a word, and
 * drawFittedLine shrinks first and elides what is still too wide.
 */
#include "DesignSystem3/Painting/OV3Text.h"

#include "DesignSystem3/Painting/OV3ShapedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace OV3Text
{

namespace
{

qreal digitCell(const QFont& font)
{
    qreal widest = 0;
    for (char c = '0'; c <= '9'; ++c)
        widest = std::max(widest, OV3ShapedText::advance(font, QString(QLatin1Char(c))));
    return widest;
}

// Splits text into runs of digits and of everything else.
template <typename Visit> void forEachRun(const QString& text, Visit visit)
{
    // "12:05" is visited as "12", ":" and "05"; an empty text is not visited at all. The views
    // point into text and are valid during the visit.
    qsizetype start = 0;
    while (start < text.size()) {
        const bool digits = text.at(start).isDigit();
        qsizetype end = start;
        while (end < text.size() && text.at(end).isDigit() == digits)
            ++end;
        visit(QStringView(text).mid(start, end - start), digits);
        start = end;
    }
}

qreal width(const OV3Font& font, const QString& text)
{
    if (!font.tabularDigits)
        return OV3ShapedText::advance(font.font, text);
    // With a cell of 8 and a colon 4 wide, "12:05" measures 4 * 8 + 4 = 36, whichever digits it
    // holds.
    const qreal cell = digitCell(font.font);
    qreal total = 0;
    forEachRun(text, [&](QStringView run, bool digits) {
        total += digits ? cell * qreal(run.size())
                        : OV3ShapedText::advance(font.font, run.toString());
    });
    return total;
}

} // namespace

qreal lineHeight(const OV3Font& font)
{
    return QFontMetricsF(font.font).height();
}

QSizeF size(const OV3Font& font, const QString& text)
{
    return { width(font, text), lineHeight(font) };
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const OV3Font& font,
    const QString& text)
{
    if (!font.tabularDigits) {
        OV3ShapedText::draw(painter, rect, alignment, font.font, text);
        return;
    }
    const QFontMetricsF metrics(font.font);
    const QSizeF extent = size(font, text);
    qreal x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - extent.width() / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - extent.width();
    qreal top = rect.top();
    if (alignment & Qt::AlignVCenter)
        top = rect.center().y() - extent.height() / 2;
    else if (alignment & Qt::AlignBottom)
        top = rect.bottom() - extent.height();
    // The pieces are drawn from a shared baseline, so the top of the line is moved down by the
    // ascent.
    const qreal baseline = top + metrics.ascent();
    const qreal cell = digitCell(font.font);
    forEachRun(text, [&](QStringView run, bool digits) {
        if (!digits) {
            const QString part = run.toString();
            OV3ShapedText::draw(painter, QPointF(x, baseline), font.font, part);
            // Has to be the same advance that width() adds up, or centred and right-aligned lines
            // would drift from their place.
            x += OV3ShapedText::advance(font.font, part);
            return;
        }
        for (QChar digit : run) {
            const QString one(digit);
            const qreal advance = OV3ShapedText::advance(font.font, one);
            // Centres the digit in its cell: one 6 wide in a cell of 8 starts 1 further right. The
            // step after it is the full cell, so what follows stays put when the digit changes.
            OV3ShapedText::draw(
                painter, QPointF(x + (cell - advance) / 2, baseline), font.font, one);
            x += cell;
        }
    });
}

QFont shrunkToFit(const QFont& font, const QString& text, qreal width, qreal minimumScale)
{
    const qreal natural = OV3ShapedText::advance(font, text);
    // The second test covers empty text and keeps the division below from dividing by zero.
    if (natural <= width || natural <= 0)
        return font;
    // A text 120 wide in a width of 100 asks for 0.833; a minimum of 0.85 holds it at 0.85.
    qreal factor = std::max(minimumScale, width / natural);
    QFont smaller = font;
    smaller.setPointSizeF(font.pointSizeF() * factor);
    // A font's advance does not scale exactly with its size: a text shrunk by the ratio alone
    // can still be a hair too wide, and is then cut short.
    while (factor > minimumScale && QFontMetricsF(smaller).horizontalAdvance(text) > width) {
        // Steps down from the original size, so rounding does not build up; the clamp lands on the
        // minimum and so ends the loop.
        factor = std::max(minimumScale, factor - 0.005);
        smaller.setPointSizeF(font.pointSizeF() * factor);
    }
    return smaller;
}

namespace
{

// The words kept before an ellipsis, without the stop or comma that ended the last of them:
// "wykonuje." and an ellipsis would read as four dots.
QString keptWords(const QString& text, qsizetype length)
{
    QString words = text.left(length).trimmed();
    while (!words.isEmpty() && QStringView(u".,;:\u2026").contains(words.back()))
        words.chop(1);
    // Trimmed again because dropping the comma of "word ," leaves a space. Text of nothing but
    // such marks comes back empty, which the callers test for.
    return words.trimmed();
}

} // namespace

QString elidedAtWord(const QFontMetricsF& metrics, const QString& text, qreal width)
{
    const QString cut = metrics.elidedText(text, Qt::ElideRight, width);
    if (cut == text || !cut.endsWith(QChar(0x2026)))
        return cut;
    // The number of characters left of the ellipsis, which is also the index in text of the first
    // one dropped. "open the door" cut to "open the do…" keeps 11; the search below steps back to
    // the space after "the" and gives "open the…".
    const qsizetype kept = cut.size() - 1;
    if (kept < text.size() && text.at(kept).isSpace()) {
        const QString words = keptWords(text, kept);
        if (!words.isEmpty())
            return words + QChar(0x2026);
        return cut;
    }
    // Cut within a word: step back to the space before it.
    if (kept < text.size()) {
        for (qsizetype at = kept; at > 0; --at) {
            if (text.at(at - 1).isSpace()) {
                const QString words = keptWords(text, at);
                if (!words.isEmpty())
                    return words + QChar(0x2026);
                // Nothing but punctuation stands before this space, so the cut within the word is
                // used, as for a text without spaces.
                break;
            }
        }
    }
    return cut;
}

void drawFittedLine(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text)
{
    const QFont fitted = shrunkToFit(font, text, rect.width(), 0.85);
    // The painter keeps the fitted font after the call. Eliding below measures with that same
    // font, so the cut matches what is painted.
    painter.setFont(fitted);
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

} // namespace OV3Text
