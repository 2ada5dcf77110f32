/*
 * Changes the pixels of an image in place, either by raising its colour channels directly or by
 * letting a painter composite a second image over it.
 */
#include "DesignSystem3/Painting/OV3ImageEffects.h"

#include <QPainter>

#include <algorithm>

namespace OV3ImageEffects
{

void addBrightness(QImage& image, qreal amount)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            const int alpha = qAlpha(px);
            // Premultiplied: the added light is scaled by the pixel's own coverage.
            const int add = qRound(amount * alpha);
            // A premultiplied channel may not exceed its alpha. With alpha 128 and amount 0.5, add
            // is 64, so a channel of 100 stops at 128 instead of 164.
            auto up = [&](int c) { return std::clamp(c + add, 0, alpha); };
            line[x] = qRgba(up(qRed(px)), up(qGreen(px)), up(qBlue(px)), alpha);
        }
    }
}

void softLight(QImage& base, const QImage& layer)
{
    QPainter painter(&base);
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    painter.drawImage(0, 0, layer);
}

} // namespace OV3ImageEffects
