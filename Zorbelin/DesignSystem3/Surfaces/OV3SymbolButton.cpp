/*
 * Paints a fixed-size symbol button in layers: an optional disc, the symbol centred over it, and
 * the focus ring on top. Setters store state and ask for a repaint; the painting reads that state
 * afresh.
 */
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include "Platform/Symbols.h"

#include <QPainter>

OV3SymbolButton::OV3SymbolButton(const QString& symbol, qreal pointSize, QFont::Weight weight,
    const QColor& color, QSize frame, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
    , pointSize_(pointSize)
    , weight_(weight)
    , color_(color)
    , frame_(frame)
{
    setFixedSize(frame);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void OV3SymbolButton::setDisc(const QColor& fill)
{
    disc_ = fill;
    update();
}

void OV3SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (disc_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*disc_);
        painter.drawEllipse(QRectF(rect()));
    }
    const QSizeF box = Platform::Symbols::size(pointSize_);
    QRectF area(QPointF(0, 0), box);
    area.moveCenter(QRectF(rect()).center());
    Platform::Symbols::draw(painter, symbol_, area, pointSize_, weight_, color_);
    // Pulled in from the edge because a widget's painting is clipped to its rectangle; the ring
    // follows the disc's round outline when there is one.
    const QRectF inside = QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25);
    OV3FocusRing::paint(
        painter, *this, disc_ ? OV3Shapes::capsule(inside) : OV3Shapes::continuousRect(inside, 6));
}
