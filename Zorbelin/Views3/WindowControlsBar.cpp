/*
 * Paints three round window buttons at the left of a strip of fixed height and turns mouse presses
 * into requests. Drawing and hit testing both go through buttonRect(), so they cannot drift apart.
 * For the buttons the bar only emits signals; a left press elsewhere starts a system move
 * directly.
 */
#include "Views3/WindowControlsBar.h"

#include "Views3/WindowGeometry.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace
{

constexpr int kDiameter = 12;
constexpr int kSpacing = 8;
constexpr int kSlop = 3;

} // namespace

WindowControlsBar::WindowControlsBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(int(WindowGeometry::titleBarHeight));
}

QRect WindowControlsBar::buttonRect(Button button)
{
    const int index = int(button);
    // The buttons and gaps take 3 * 12 + 2 * 8 = 52 of the 76, so they start at x = 12, 32 and 52,
    // with y = 20.
    const int start = (leadingZone - (3 * kDiameter + 2 * kSpacing)) / 2;
    const int y = int((WindowGeometry::titleBarHeight - kDiameter) / 2);
    return { start + index * (kDiameter + kSpacing), y, kDiameter, kDiameter };
}

std::optional<WindowControlsBar::Button> WindowControlsBar::buttonAt(const QPoint& at)
{
    // With 3 added on each side, neighbouring areas stay 2 apart, so a point matches one button at
    // most.
    for (Button button : { Button::close, Button::minimise, Button::zoom })
        if (buttonRect(button).adjusted(-kSlop, -kSlop, kSlop, kSlop).contains(at))
            return button;
    return std::nullopt;
}

void WindowControlsBar::paintButtons(QPainter& painter) const
{
    const QColor lights[] = { QColor(255, 95, 87), QColor(254, 188, 46), QColor(40, 200, 64) };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (Button button : { Button::close, Button::minimise, Button::zoom }) {
        // The enum's order picks the colour here and the place in buttonRect().
        painter.setBrush(lights[int(button)]);
        painter.drawEllipse(buttonRect(button));
    }
    painter.restore();
}

void WindowControlsBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintButtons(painter);
}

void WindowControlsBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto button = buttonAt(event->position().toPoint())) {
        switch (*button) {
        case Button::close:
            Q_EMIT closeRequested();
            break;
        case Button::minimise:
            Q_EMIT minimiseRequested();
            break;
        case Button::zoom:
            Q_EMIT zoomRequested();
            break;
        }
        return;
    }
    // The handle is null until the native window has been created.
    if (QWindow* handle = window()->windowHandle())
        handle->startSystemMove();
}

void WindowControlsBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Two quick clicks on a button must not zoom the window as well.
    if (event->button() == Qt::LeftButton && !buttonAt(event->position().toPoint()))
        Q_EMIT zoomRequested();
}
