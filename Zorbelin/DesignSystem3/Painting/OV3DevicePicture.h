#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <initializer_list>

class QPainter;

// Pictures made at the pixels they are shown at and copied, never resampled. A view that
// draws a costly still part again and again (a soft shadow under a card that a floating orb
// crosses, the orb itself) keeps it as such a picture: a scaled painter would blend every
// pixel of it through the scaling at every frame.
namespace OV3DevicePicture
{

// The scale the painter draws at when it only moves and scales evenly; 0 when it turns,
// shears or scales unevenly, where no copy of device pixels can stand in for painting.
qreal evenScale(const QPainter& painter);
// A transparent image covering area points at scale pixels a point, with the painter
// drawing in points; its pixel ratio stays 1, so blit() copies it pixel for pixel.
QImage make(QSizeF area, qreal scale, const std::function<void(QPainter&)>& paint);
// Copies picture, pixel for pixel, with its top-left corner at the device pixel nearest to
// topLeft (in the painter's points).
void blit(QPainter& painter, QPointF topLeft, const QImage& picture);
// Paints area (in the painter's points) from a picture kept under look, made by paint at the
// painter's scale and where area falls between device pixels, so that what is copied is what
// paint would have drawn; paints directly where the painter turns or scales unevenly. look
// names everything paint draws except where: the same look elsewhere shares the picture.
void drawCached(QPainter& painter, const QRectF& area, const QString& look,
    const std::function<void(QPainter&)>& paint);
// Adds the values to a look's name as their own bits: as exact as the numbers, and built at
// every paint for far less than their text.
void appendToKey(QString& key, std::initializer_list<double> values);

} // namespace OV3DevicePicture
