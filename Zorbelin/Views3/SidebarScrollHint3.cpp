/*
 * Paints an arrow for one end of the scrolling entries and turns a click on it into a page step of
 * the scroll bar it was given. below_ is fixed at construction and sets the direction of fade,
 * arrow and step alike. The widget starts hidden and leaves it to its owner to show it.
 */
#include "Views3/SidebarScrollHint3.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

SidebarScrollHint3::SidebarScrollHint3(bool below, QScrollBar* bar, QWidget* parent)
    : QWidget(parent)
    , below_(below)
    , bar_(bar)
{
    setObjectName(
        below ? QStringLiteral("sidebar-more-below") : QStringLiteral("sidebar-more-above"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(
        below ? QStringLiteral("Więcej modułów niżej") : QStringLiteral("Więcej modułów wyżej"));
    // The constant 26, which hides QWidget::height() inside this class; paintEvent takes its size
    // from rect() instead.
    setFixedHeight(height);
    hide();
}

void SidebarScrollHint3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    update();
}

void SidebarScrollHint3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (!collapsed_) {
        QLinearGradient fade(0, below_ ? 0 : area.height(), 0, below_ ? area.height() : 0);
        QColor clear = OV3::Palette::sidebarBg();
        clear.setAlphaF(0);
        fade.setColorAt(0, clear);
        // Solid from 0.6 * 26 = 15.6 points on, counted from the clear edge; the arrow spans 8 to
        // 24 on that same count.
        fade.setColorAt(0.6, OV3::Palette::sidebarBg());
        fade.setColorAt(1, OV3::Palette::sidebarBg());
        painter.fillRect(area, fade);
    }
    const QRectF arrow(
        area.center().x() - 14, below_ ? area.bottom() - 18 : area.top() + 2, 28, 16);
    painter.fillPath(OV3Shapes::capsule(arrow), OV3::Palette::glassStrong());
    Platform::Symbols::draw(painter,
        below_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"), arrow, 11,
        QFont::DemiBold, OV3::Palette::ink());
}

void SidebarScrollHint3::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // setValue holds the result within the bar's range, so a step near the end is shorter than a
    // page.
    bar_->setValue(bar_->value() + (below_ ? bar_->pageStep() : -bar_->pageStep()));
}
