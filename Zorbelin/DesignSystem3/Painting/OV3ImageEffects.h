#pragma once

#include <QImage>

// Colour effects that Qt's painter has no mode for, done on an offscreen image.
namespace OV3ImageEffects
{

// Adds amount (0…1) to every colour component of the visible pixels, as a brightness
// adjustment does; transparent pixels stay transparent.
void addBrightness(QImage& image, qreal amount);
// Blends layer over base with the soft-light rule; both premultiplied ARGB32 of one size.
void softLight(QImage& base, const QImage& layer);

} // namespace OV3ImageEffects
