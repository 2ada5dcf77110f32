/*
 * Draws a thin line between groups of entries, 6 points clear above and below. Collapsed, it draws
 * nothing but keeps its height of 13, so the spacing stays.
 */
#include "Views3/SidebarSeparator3.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

SidebarSeparator3::SidebarSeparator3(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(13);
    setObjectName(QStringLiteral("sidebar-separator"));
}

void SidebarSeparator3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    update();
}

void SidebarSeparator3::paintEvent(QPaintEvent*)
{
    if (collapsed_)
        return;
    QPainter painter(this);
    painter.fillRect(QRectF(10, 6, width() - 20, 1), OV3::Palette::lineGlass());
}
