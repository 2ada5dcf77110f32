/*
 * Draws a glossy tile with a symbol in two parts: a coloured shadow made afresh at each painting
 * and a body taken from a cache. The static paint joins the two and serves both the widget and
 * views that have none of their own. In the widget, overflow_ calls it and provides the room for
 * the shadow outside the fixed square.
 */
#include "DesignSystem3/Graphics/OV3Icon3D.h"

#include "DesignSystem3/Graphics/OV3OrbGeometry.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3ImageEffects.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QCache>
#include <QPainter>

#include <cmath>

namespace
{

// The tile without its outer shadow: gradient body, soft-light gloss, symbol.
QImage renderTile(qreal s, OV3::IconStyle style, const QString& systemImage, qreal ratio)
{
    const OV3::IconColors colors = OV3::colors(style);
    const QRectF rect(0, 0, s, s);
    const QPainterPath shape
        = OV3Shapes::continuousRect(rect, OV3Icon3DGeometry::make(s).cornerRadius);

    QImage tile = OV3OffscreenLayer::make(rect.size(), ratio);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient body(rect.topLeft(), rect.bottomRight());
        body.setStops({ { 0, colors.light }, { 0.55, colors.main }, { 1, colors.dark } });
        painter.fillPath(shape, body);
    }
    QImage gloss = OV3OffscreenLayer::make(rect.size(), ratio);
    {
        QPainter painter(&gloss);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shine(rect.topLeft(), rect.bottomLeft());
        shine.setStops({ { 0, QColor(255, 255, 255, 115) }, { 0.46, QColor(255, 255, 255, 0) } });
        painter.fillPath(shape, shine);
    }
    // Blended in before the symbol is drawn, so the gloss changes only the body and the symbol
    // stays plain white.
    OV3ImageEffects::softLight(tile, gloss);
    {
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        OV3OffscreenLayer::drawSymbolWithShadow(painter, systemImage, rect.center(), 0.48 * s,
            QFont::Bold, Qt::white, QColor(0, 0, 0, 77), 2, QPointF(0, 2));
    }
    return tile;
}

// Lists show the same few tiles over and over; each is rendered once.
QImage cachedTile(qreal s, OV3::IconStyle style, const QString& systemImage, qreal ratio)
{
    // Holds up to 256 tiles, each counted as one, and drops those unused for longest. It has no
    // lock, so tiles must be asked for from one thread only.
    static QCache<QString, QImage> cache(256);
    // Whatever changes the picture has to be part of the key, as in "34|0|trash|2". The ratio
    // belongs to it because a denser screen needs more pixels for the same side.
    const QString key
        = QStringLiteral("%1|%2|%3|%4").arg(s).arg(int(style)).arg(systemImage).arg(ratio);
    // Returned as a QImage of its own that shares the pixels, so it stays valid when the cache
    // later drops the entry.
    if (const QImage* hit = cache.object(key))
        return *hit;
    QImage tile = renderTile(s, style, systemImage, ratio);
    // The cache owns this second QImage and may delete it; tile is not affected.
    cache.insert(key, new QImage(tile));
    return tile;
}

} // namespace

OV3Icon3D::OV3Icon3D(OV3::IconStyle style, qreal size, const QString& systemImage, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , size_(size)
    , systemImage_(systemImage)
{
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    // The members are read at each painting, so the setters need only store a value and ask for a
    // repaint.
    overflow_
        = new OV3Overflow(this, overflow(size_), [this](QPainter& painter, const QRectF& body) {
              // Multiplied, not replaced, so an opacity the painter already has still counts.
              painter.setOpacity(painter.opacity() * opacity_);
              paint(painter, body, style_, systemImage_);
          });
}

void OV3Icon3D::setOpacity(qreal opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    overflow_->update();
}

void OV3Icon3D::setStyle(OV3::IconStyle style)
{
    style_ = style;
    overflow_->update();
}

void OV3Icon3D::setSystemImage(const QString& systemImage)
{
    systemImage_ = systemImage;
    overflow_->update();
}

QSize OV3Icon3D::sizeHint() const
{
    // Rounded up because a widget's side is a whole number: 33.5 gives 34.
    const int side = int(std::ceil(size_));
    return { side, side };
}

QMargins OV3Icon3D::overflow(qreal size)
{
    const OV3Icon3DGeometry g = OV3Icon3DGeometry::make(size);
    const int reach = int(std::ceil(OV3Blur::shadowReach(g.shadowRadius)));
    // The blur reaches equally far all round and is then moved down. A reach of 12 with an offset
    // of 4.2 gives 12 on three sides and 17 at the bottom.
    return { reach, reach, reach, reach + int(std::ceil(g.shadowOffset)) };
}

void OV3Icon3D::paint(
    QPainter& painter, const QRectF& rect, OV3::IconStyle style, const QString& systemImage)
{
    // Everything is sized from the width, which is why rect has to be a square.
    const qreal s = rect.width();
    const OV3Icon3DGeometry g = OV3Icon3DGeometry::make(s);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The glow below the tile has the style's main colour, at 40 % opacity.
    QColor shadow = OV3::colors(style).main;
    shadow.setAlphaF(0.4f);
    OV3Blur::drawShadow(painter, OV3Shapes::continuousRect(rect, g.cornerRadius), shadow,
        g.shadowRadius, QPointF(0, g.shadowOffset));
    painter.drawImage(
        rect.topLeft(), cachedTile(s, style, systemImage, OV3OffscreenLayer::pixelRatio(painter)));
    painter.restore();
}

void OV3Icon3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}
