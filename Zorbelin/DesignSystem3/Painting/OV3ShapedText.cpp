#include "DesignSystem3/Painting/OV3ShapedText.h"

#include <QCache>
#include <QCoreApplication>
#include <QHashFunctions>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <optional>

namespace OV3ShapedText
{

namespace
{

struct Key {
    QFont font;
    QString text;
    bool operator==(const Key& other) const = default;
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text);
}

constexpr qreal kUnbounded = 1 << 24;

// Laid out as the painter lays out a line it is given, with no width to break at.
Line shaped(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    Line result;
    if (first.isValid()) {
        first.setLineWidth(kUnbounded);
        result.advance = first.horizontalAdvance();
        result.ascent = first.ascent();
        result.descent = first.descent();
        result.textWidth = first.naturalTextWidth();
    }
    layout.endLayout();
    result.runs = layout.glyphRuns();
    return result;
}

// A text the kept line holds whole: one with a break or a tab is laid out otherwise.
bool isPlainLine(const QString& text)
{
    return !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\t'))
        && !text.contains(QChar::LineSeparator);
}

// What can be drawn from a kept line: one line of plain text, left to right, on a painter
// that only moves. Glyphs laid out unscaled and then scaled land elsewhere than glyphs laid
// out at the scale; a right-to-left painter turns the alignment round.
bool keeps(const QPainter& painter, const QString& text)
{
    return painter.deviceTransform().type() <= QTransform::TxTranslate
        && painter.layoutDirection() == Qt::LeftToRight && isPlainLine(text)
        && !text.isRightToLeft();
}

} // namespace

Line line(const QFont& font, const QString& text)
{
    // Painting is the main thread's; a worker drawing text shapes it each time. Never freed:
    // the kept glyphs hold font engines, which must not outlive the application's fonts.
    if (!QCoreApplication::instance() || QThread::currentThread() != qApp->thread())
        return shaped(font, text);
    static auto* kept = new QCache<Key, Line>(400);
    const Key key { font, text };
    if (const Line* known = kept->object(key))
        return *known;
    auto* made = new Line(shaped(font, text));
    const Line copy = *made;
    kept->insert(key, made);
    return copy;
}

qreal advance(const QFont& font, const QString& text)
{
    if (!isPlainLine(text))
        return QFontMetricsF(font).horizontalAdvance(text);
    return line(font, text).advance;
}

void draw(QPainter& painter, QPointF baseline, const QFont& font, const QString& text)
{
    if (!keeps(painter, text)) {
        painter.save();
        painter.setFont(font);
        painter.drawText(baseline, text);
        painter.restore();
        return;
    }
    const Line shown = line(font, text);
    const QPointF topLeft = baseline - QPointF(0, shown.ascent);
    for (const QGlyphRun& run : shown.runs)
        painter.drawGlyphRun(topLeft, run);
}

void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
    const QString& text)
{
    const std::optional<Line> shown
        = keeps(painter, text) ? std::optional(line(font, text)) : std::nullopt;
    // Placed as the painter places one line in a rectangle; a line that does not fit is
    // clipped there, which the painter's own drawing is left to do.
    qreal x = 0;
    qreal y = 0;
    QRectF bounds;
    if (shown) {
        const qreal height = shown->ascent + shown->descent;
        if (alignment & Qt::AlignBottom)
            y = rect.height() - height;
        else if (alignment & Qt::AlignVCenter)
            y = (rect.height() - height) / 2;
        qreal inkX = 0;
        if (alignment & Qt::AlignRight) {
            x = rect.width() - shown->advance;
            inkX = rect.width() - shown->textWidth;
        } else if (alignment & Qt::AlignHCenter) {
            x = (rect.width() - shown->advance) / 2;
            inkX = (rect.width() - shown->textWidth) / 2;
        }
        bounds = QRectF(rect.x() + inkX, rect.y() + y, shown->textWidth, height);
    }
    if (!shown || !rect.contains(bounds)) {
        painter.save();
        painter.setFont(font);
        painter.drawText(rect, int(alignment | Qt::TextSingleLine), text);
        painter.restore();
        return;
    }
    for (const QGlyphRun& run : shown->runs)
        painter.drawGlyphRun(QPointF(rect.x() + x, rect.y() + y), run);
}

} // namespace OV3ShapedText
