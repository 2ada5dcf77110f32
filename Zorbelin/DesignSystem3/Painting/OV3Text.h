#pragma once

#include "DesignSystem3/Theme/OV3Font.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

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

} // namespace OV3Text
