#include "DesignSystem3/Painting/OV3DevicePicture.h"

#include "DesignSystem3/Painting/OV3OffscreenLayer.h"

#include <QCache>
#include <QPainter>

#include <cmath>

namespace OV3DevicePicture
{

qreal evenScale(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0)
        return 0;
    return device.m11();
}

QImage make(QSizeF area, qreal scale, const std::function<void(QPainter&)>& paint)
{
    // Whole pixels rounded up, so a glow's last partial row is kept.
    QImage picture = OV3OffscreenLayer::make(area * scale, 1);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    paint(painter);
    return picture;
}

void blit(QPainter& painter, QPointF topLeft, const QImage& picture)
{
    const QTransform device = painter.deviceTransform();
    const QPointF at = device.map(topLeft);
    // The world transform that leaves the device one a move to a whole pixel, so the image
    // is copied instead of being drawn through the scale.
    const QTransform place
        = QTransform::fromTranslate(std::round(at.x()), std::round(at.y())) * device.inverted();
    painter.save();
    painter.setWorldTransform(place * painter.worldTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(0, 0), picture);
    painter.restore();
}

void appendToKey(QString& key, std::initializer_list<double> values)
{
    key.reserve(key.size() + 1 + qsizetype(values.size() * sizeof(double) / sizeof(QChar)));
    key.append(QLatin1Char('|'));
    for (const double value : values)
        key.append(reinterpret_cast<const QChar*>(&value), sizeof(double) / sizeof(QChar));
}

void drawCached(QPainter& painter, const QRectF& area, const QString& look,
    const std::function<void(QPainter&)>& paint)
{
    const qreal scale = evenScale(painter);
    // Parts of a picture laid over each other blend otherwise when faded as one.
    if (scale == 0 || painter.opacity() < 1) {
        paint(painter);
        return;
    }
    const QPointF at = painter.deviceTransform().map(area.topLeft());
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    // Where the area starts inside its first pixel, in sixteenths: finer than that no eye
    // tells a shadow or an edge apart.
    const QPoint part = ((at - whole) * 16).toPoint();
    QString key = look;
    appendToKey(key, { area.width(), area.height(), scale, double(part.x()), double(part.y()) });
    // Bounded by bytes: a window resized makes a picture per size on its way.
    static QCache<QString, QImage> cache(48 * 1024);
    const QImage* picture = cache.object(key);
    if (!picture) {
        const QPointF shift = QPointF(part) / 16 / scale;
        auto* made = new QImage(make(area.size() + QSizeF(1, 1) / scale, scale, [&](QPainter& p) {
            p.translate(shift - area.topLeft());
            paint(p);
        }));
        const int kilobytes = int(made->sizeInBytes() / 1024) + 1;
        if (!cache.insert(key, made, kilobytes)) {
            // Larger than the whole cache: drawn as it is, kept nowhere.
            paint(painter);
            return;
        }
        picture = cache.object(key);
    }
    const QPointF topLeft = painter.deviceTransform().inverted().map(whole);
    blit(painter, topLeft, *picture);
}

} // namespace OV3DevicePicture
