#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QFontMetricsF;
class QPainter;

// One line of text in a design font. Fonts with tabular digits set every digit in a cell as
// wide as the widest digit, so numbers that change keep their width.
namespace OV3Text
{

QSizeF size(const OV3Font& font, const QString& text);
// Draws the line aligned inside rect with the painter's pen colour.
void draw(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const OV3Font& font,
    const QString& text);
// The height of a line, as layouts count it.
qreal lineHeight(const OV3Font& font);
// The font made smaller, down to minimumScale of its size, until text fits width; a text
// that still does not fit is elided by whoever draws it.
QFont shrunkToFit(const QFont& font, const QString& text, qreal width, qreal minimumScale);
// The text cut to width at the end of a word, with an ellipsis; a single word too long for
// the width is cut where it must.
QString elidedAtWord(const QFontMetricsF& metrics, const QString& text, qreal width);
// Draws one line leading-aligned and centred across rect's height, shrunk to 85 % at most
// and elided at the end beyond that.
void drawFittedLine(QPainter& painter, const QRectF& rect, const QFont& font, const QString& text);

} // namespace OV3Text
