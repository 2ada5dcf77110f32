/*
 * Rounds a symbol's size up to whole points and renders the symbol into a transparent pixmap of
 * that size, wrapped as an icon.
 */
#include "DesignSystem3/Graphics/SymbolBox.h"

#include "Platform/Symbols.h"

#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace SymbolBox
{

QSize of(qreal points)
{
    const QSizeF box = Platform::Symbols::size(points);
    return { int(std::ceil(box.width())), int(std::ceil(box.height())) };
}

QIcon icon(
    const QString& name, qreal points, QFont::Weight weight, const QColor& color, qreal scale)
{
    const QSize box = of(points);
    // Allocated in device pixels: a box of 20 × 18 points at scale 2 gives 40 × 36, while the
    // painting below stays in points.
    QPixmap pixmap(box * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::Symbols::draw(painter, name, QRectF(QPointF(), QSizeF(box)), points, weight, color);
    painter.end();
    return QIcon(pixmap);
}

} // namespace SymbolBox
