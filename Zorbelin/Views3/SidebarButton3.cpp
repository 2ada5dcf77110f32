/*
 * Draws one sidebar entry, an icon with its label, and turns clicks and keys into the activated
 * signal. Pointer events go through setHovering, which drives hover_ towards 0 or 1, and its
 * changes repaint the entry. A left click and a key both end in press(), which drops the hover
 * look, writes the log line and then emits. The active and collapsed flags are set from outside
 * and choose what paintEvent draws; a press does not make the entry active by itself.
 */
#include "Views3/SidebarButton3.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Overlays/OVInstantTooltipBinding.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Platform/Symbols.h"
#include "Services/Core/AppLogger.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{

// The alpha is int(15.3), so 15 of 255 at full hover; paintEvent scales it by the hover's
// progress, to about 0.03 at a progress of 0.5.
const QColor kHoverFill(120, 120, 128, int(0.06 * 255));

} // namespace

SidebarButton3::SidebarButton3(const OV3SidebarItem& item, AppLogger& logger, QWidget* parent)
    : QWidget(parent)
    , item_(item)
    , logger_(logger)
{
    setObjectName(QStringLiteral("sidebar-") + item.id());
    setFixedHeight(44);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches every entry, as it does every control; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    tooltip_ = ovInstantTooltip(this, item.label(), item.help(), 300);
    setAccessibleName(item.label());
    // The hint is the help text alone, not the tooltip's title and message.
    setAccessibleDescription(item.help());
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

QSize SidebarButton3::sizeHint() const
{
    return { collapsed_ ? 44 : 230, 44 };
}

void SidebarButton3::setActive(bool active)
{
    active_ = active;
    update();
}

void SidebarButton3::setCollapsed(bool collapsed)
{
    collapsed_ = collapsed;
    update();
}

void SidebarButton3::setHovering(bool hovering)
{
    // A repeated report must not restart the transition: one leaving can arrive through leaveEvent
    // and through the window's filter.
    if (hovering == hovering_)
        return;
    hovering_ = hovering;
    hover_.change(hovering ? 1 : 0, OV3Motion::hover());
}

void SidebarButton3::press()
{
    // Cleared at once, although the pointer is still over the button.
    hovering_ = false;
    // Skips the fade that setHovering(false) would run. The leave that follows finds hovering_
    // false already and changes nothing; the look returns with the next enter.
    hover_.jumpTo(0);
    // The frame is in the window's coordinates, the pointer in the screen's, so the two cannot be
    // compared directly.
    const QRect frame(mapTo(window(), QPoint(0, 0)), size());
    const QPoint pointer = QCursor::pos();
    logger_.write(QStringLiteral("INFO"), QStringLiteral("nav"),
        QStringLiteral("sidebar press: %1 frame=%2,%3 %4x%5 mouse(screen)=%6,%7 active=%8")
            .arg(item_.label())
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(pointer.x())
            .arg(pointer.y())
            .arg(active_ ? QStringLiteral("true") : QStringLiteral("false")));
    // Emitted last, so the log line holds active_ as it was before the listeners act on the press.
    Q_EMIT activated();
}

void SidebarButton3::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void SidebarButton3::leaveEvent(QEvent*)
{
    setHovering(false);
}

void SidebarButton3::showEvent(QShowEvent*)
{
    // The window can differ from one show to the next when the entry gets a new parent, so the
    // filter moves along here. watchedWindow_ turns null when the old window is destroyed, and
    // then there is no filter to remove.
    if (watchedWindow_ == window())
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window();
    watchedWindow_->installEventFilter(this);
}

bool SidebarButton3::eventFilter(QObject* watched, QEvent* event)
{
    // The window system tells the window that the pointer left it, but not always the row
    // it left from: one entered before a sheet came over it hears nothing of the leaving.
    if (watched == watchedWindow_ && event->type() == QEvent::Leave)
        setHovering(false);
    return QWidget::eventFilter(watched, event);
}

void SidebarButton3::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the entry does nothing, so dragging off it cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void SidebarButton3::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key presses once: its repeats end here and do not reach the parent.
        if (!event->isAutoRepeat())
            press();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SidebarButton3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    const qreal hover = active_ ? 1 : hoverProgress();
    if (active_) {
        painter.fillPath(OV3Shapes::continuousRect(body, 12), OV3::Palette::glassStrong());
        painter.setPen(QPen(OV3::Palette::lineGlass(), 1));
        painter.drawPath(OV3Shapes::continuousRect(OV3Shapes::insetForStroke(body, 1), 11.5));
    } else if (hover > 0) {
        QColor fill = kHoverFill;
        fill.setAlphaF(kHoverFill.alphaF() * float(hover));
        painter.fillPath(OV3Shapes::continuousRect(body, 12), fill);
    }
    if (active_ && !collapsed_)
        painter.fillPath(
            OV3Shapes::capsule(QRectF(2, (height() - 22) / 2.0, 3, 22)), OV3::Palette::link());
    // Inside the entry: the entries stand close, and the column clips what lies beyond it.
    const qreal ring = OV3FocusRing::kWidth / 2;
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(body.adjusted(ring, ring, -ring, -ring), 12 - ring));
    const QColor ink = OV3::mix(OV3::Palette::ink2(), OV3::Palette::ink(), hover);
    // At the collapsed width of 44 the centred icon starts at (44 - 22) / 2 = 11, the same place
    // as expanded, so it does not shift between the modes.
    const QRectF icon(collapsed_ ? (width() - 22) / 2.0 : 11, (height() - 22) / 2.0, 22, 22);
    Platform::Symbols::draw(painter, item_.systemImage(), icon, 18, QFont::Normal, ink);
    if (collapsed_)
        return;
    painter.setPen(ink);
    // The icon spans 11 to 33, so the label starts at 44; at a width of 230 it gets 230 - 11 - 44
    // = 175 points.
    const qreal textLeft = icon.right() + 11;
    OV3Text::drawFittedLine(painter, QRectF(textLeft, 0, width() - 11 - textLeft, height()),
        OV3::Font2::sideItem().font, item_.label());
}
