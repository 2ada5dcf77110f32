/*
 * Paints a push button by hand instead of leaving it to the widget style. The constructor sets the
 * font that the size hint measures and the painting draws with, so the two agree. Both also
 * reserve the same margin around the fill, which keeps the focus ring inside the widget.
 */
#include "MainButton.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

constexpr int kVerticalInset = 14;
constexpr qreal kRadius = 12;
constexpr qreal kRingWidth = 3;
// Room for the focus ring outside the fill.
constexpr int kRingRoom = 4;
const QColor kBlue(0x0a, 0x84, 0xff);
const QColor kGray(0x8e, 0x8e, 0x93);
const QColor kRing(0x0a, 0x84, 0xff, 0x80);

} // namespace

MainButton::MainButton(QWidget* parent)
    : QPushButton(parent)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize MainButton::sizeHint() const
{
    // Each side gets 14 + 4 pixels, so the hint is the text's size plus 36 both ways.
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(text()) + 2 * (kVerticalInset + kRingRoom),
        metrics.height() + 2 * (kVerticalInset + kRingRoom) };
}

void MainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF fill = QRectF(rect()).adjusted(kRingRoom, kRingRoom, -kRingRoom, -kRingRoom);
    if (hasFocus()) {
        painter.setPen(QPen(kRing, kRingWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path: 4 - 3 / 2 puts the path 2.5 outside the fill, so the
        // stroke covers 1 to 4 pixels out and ends at the widget's edge.
        const qreal out = kRingRoom - kRingWidth / 2;
        painter.drawRoundedRect(fill.adjusted(-out, -out, out, out), kRadius + out, kRadius + out);
    }
    QPainterPath shape;
    shape.addRoundedRect(fill, kRadius, kRadius);
    QColor colour = isEnabled() ? kBlue : kGray;
    if (isEnabled() && isDown())
        colour = colour.darker(115);
    painter.fillPath(shape, colour);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(fill, Qt::AlignCenter, text());
}
