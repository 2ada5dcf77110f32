/*
 * A widget that paints one symbol centred in its rectangle, over an optional disc. The setters
 * store a value and ask for a repaint, a new layout or both, depending on whether sizeHint reads
 * that value.
 */
#include "DesignSystem3/Graphics/SymbolGlyph.h"

#include "Platform/Symbols.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SymbolGlyph::SymbolGlyph(const QString& name, qreal pointSize, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , name_(name)
    , pointSize_(pointSize)
    , color_(color)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolGlyph::setCircle(qreal diameter, const QColor& fill)
{
    diameter_ = diameter;
    circle_ = fill;
    updateGeometry();
    update();
}

void SymbolGlyph::setWeight(QFont::Weight weight)
{
    weight_ = weight;
    // The size hint does not depend on the weight, so a repaint is enough.
    update();
}

void SymbolGlyph::setSymbol(const QString& name, const QColor& color)
{
    name_ = name;
    color_ = color;
    update();
}

void SymbolGlyph::setBoxWidth(qreal width)
{
    boxWidth_ = width;
    updateGeometry();
}

QSize SymbolGlyph::sizeHint() const
{
    const QSizeF glyph = Platform::Symbols::size(pointSize_);
    // The circle can widen and heighten the box, the box width only widen it: a 20 × 18 glyph with
    // a circle of 32 and a box width of 40 asks for 40 × 32.
    const qreal side = std::max({ glyph.width(), diameter_ });
    return { int(std::ceil(std::max(side, boxWidth_))),
        int(std::ceil(std::max(glyph.height(), diameter_))) };
}

void SymbolGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (circle_) {
        QRectF disc(0, 0, diameter_, diameter_);
        disc.moveCenter(box.center());
        painter.setPen(Qt::NoPen);
        painter.setBrush(*circle_);
        painter.drawEllipse(disc);
    }
    QRectF glyph(QPointF(), Platform::Symbols::size(pointSize_));
    glyph.moveCenter(box.center());
    Platform::Symbols::draw(painter, name_, glyph, pointSize_, weight_, color_);
}
