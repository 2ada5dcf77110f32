#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// Offscreen layers: parts that are composited as one group, blurred, or cast a shadow from
// their own shape (a symbol's glyph) are painted into an image first.
namespace OV3OffscreenLayer
{

// A transparent image covering size points at the pixel ratio; painting into it uses points.
QImage make(QSizeF size, qreal pixelRatio);
// Keeps only what lies inside shape (in the layer's points), with smooth edges.
void clipTo(QImage& layer, const QPainterPath& shape);
// The pixel ratio the painter draws at.
qreal pixelRatio(const QPainter& painter);
// The layer blurred like a blur modifier of the given radius, grown so nothing is cut off;
// returns the image and where its top-left corner goes relative to the layer's.
QImage blurred(const QImage& layer, qreal radius, QPointF* shift);
// Draws the layer's own shape in colour, blurred by radius and moved by offset, then the
// layer itself, at topLeft.
void drawWithShadow(QPainter& painter, QPointF topLeft, const QImage& layer,
    const QColor& shadowColor, qreal radius, QPointF offset);
// A system symbol centred on centre, with a drop shadow of its glyph.
void drawSymbolWithShadow(QPainter& painter, const QString& name, QPointF centre, qreal pointSize,
    QFont::Weight weight, const QColor& color, const QColor& shadowColor, qreal radius,
    QPointF offset);

} // namespace OV3OffscreenLayer
