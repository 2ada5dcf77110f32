/*
 * Paints the fill on every paint, then a one-pixel line over it when the border flag is set;
 * changing the flag schedules a repaint.
 */
#include "DesignSystem3/Surfaces/OV3FilledCard.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

OV3FilledCard::OV3FilledCard(const QColor& fill, qreal radius, QWidget* parent)
    : QWidget(parent)
    , fill_(fill)
    , radius_(radius)
{
}

void OV3FilledCard::setBordered(bool bordered)
{
    bordered_ = bordered;
    update();
}

void OV3FilledCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    painter.fillPath(OV3Shapes::continuousRect(body, radius_), fill_);
    if (!bordered_)
        return;
    // Laid inside, so the card never grows by its line.
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    // The radius shrinks by half the pen's width, so the line's curve follows the edge of the
    // fill.
    painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), radius_ - 0.5));
}
