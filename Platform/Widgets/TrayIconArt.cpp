#include "Platform/Widgets/TrayIconArt.h"

#include "Platform/Symbols.h"

#include <QPainter>
#include <QtMath>

namespace Platform
{

namespace
{

QImage glyphIn(const QString& symbol, int edge, qreal inset, const QColor& color)
{
    QImage image(edge, edge, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(inset, inset, edge - 2 * inset, edge - 2 * inset);
    // The symbol's ink fills about 1.25 times its point size.
    Symbols::draw(painter, symbol, box, box.width() / 1.25, QFont::Normal, color);
    return image;
}

} // namespace

QImage trayIconImage(const QString& symbol, int edge)
{
    const qreal ring = std::max(1.0, edge / 14.0);
    const QImage light = glyphIn(symbol, edge, ring + 0.5, Qt::white);
    const QImage dark = glyphIn(symbol, edge, ring + 0.5, QColor(16, 18, 24));
    QImage icon(edge, edge, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The dark glyph stamped around a circle makes the ring; the white one lies on top.
    constexpr int steps = 16;
    for (int step = 0; step < steps; ++step) {
        const qreal angle = 2 * M_PI * step / steps;
        painter.drawImage(QPointF(ring * qCos(angle), ring * qSin(angle)), dark);
    }
    painter.drawImage(QPointF(0, 0), light);
    return icon;
}

} // namespace Platform
