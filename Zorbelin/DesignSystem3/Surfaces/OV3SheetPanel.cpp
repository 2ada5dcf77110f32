#include "DesignSystem3/Surfaces/OV3SheetPanel.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QPainterPath>

OV3SheetPanel::OV3SheetPanel(QWidget* parent)
    : QWidget(parent)
{
}

void OV3SheetPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hairline is centred on the outline half a point inside, so it stays whole.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, OV3::Palette::windowBgEnd());
    painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
    painter.drawPath(shape);
}
