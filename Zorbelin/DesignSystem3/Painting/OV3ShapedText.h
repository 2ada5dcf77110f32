#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;
class QRectF;

// Lines of plain text shaped once and kept, by font and text: a label or a live figure drawn
// again at every frame, and measured for its place before, is otherwise shaped anew each
// time. What is drawn from a kept line is what the painter's own text drawing gives.
namespace OV3ShapedText
{

struct Line {
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
    // Where the text's ink would be set without the space after it.
    qreal textWidth = 0;
    QList<QGlyphRun> runs;
};

// The text on one line in the font; kept for the main thread, the least used dropped beyond a
// few hundred lines.
Line line(const QFont& font, const QString& text);
// The advance of the text on one line, as QFontMetricsF gives it.
qreal advance(const QFont& font, const QString& text);
// Draws the text in the painter's pen with its baseline starting at baseline.
void draw(QPainter& painter, QPointF baseline, const QFont& font, const QString& text);
// Draws one line as QPainter::drawText(rect, alignment | Qt::TextSingleLine, text) does.
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QFont& font,
    const QString& text);

} // namespace OV3ShapedText
