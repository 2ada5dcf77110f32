/*
 * Draws a small list row whose switch is turned on by a pointer, working out each picture from the
 * time elapsed since the widget was shown. showEvent() restarts that time and, unless motion is
 * reduced, a timer that only asks for repaints; hideEvent() stops it. paintEvent() takes one frame
 * from ToggleDemoTimeline and passes it to both the switch and the pointer, so the two agree
 * within a picture.
 */
#include "Views3/Screens/Onboarding/ToggleDemoAnimation.h"

#include "DesignSystem3/Motion/OV3Transition.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "Platform/Accessibility.h"
#include "Platform/Symbols.h"
#include "Platform/Widgets/FileIcons.h"

#include <QPainter>

namespace
{

constexpr QSizeF trackSize { 44, 26 };
constexpr double knobDiameter = 22;
constexpr double knobPadding = 2;
// The track's width less the knob's slot: 44 - (22 + 2 * 2) = 18.
constexpr double knobTravel = 18;
constexpr double pointerPoints = 20;

QColor white(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

// Scales about the centre of box for the painting that follows.
void scaleAbout(QPainter& painter, const QRectF& box, double factor)
{
    // The last call acts first on a point: the centre moves to the origin, the scale applies, and
    // the centre moves back. The caller saves and restores the painter.
    painter.translate(box.center());
    painter.scale(factor, factor);
    painter.translate(-box.center());
}

} // namespace

ToggleDemoAnimation::ToggleDemoAnimation(std::optional<QString> applicationPath, QWidget* parent)
    : QWidget(parent)
    , applicationPath_(std::move(applicationPath))
    , clock_(OV3Transition::systemClock())
{
    setAccessibleName(QStringLiteral("Animacja: włącz przełącznik obok Zorbelin na liście"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // About 60 repaints a second. A late or dropped tick costs smoothness but not timing, as the
    // frame comes from the clock.
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void ToggleDemoAnimation::setClock(Clock clock)
{
    // The start is read again from the new clock, because a difference between two clocks would
    // mean nothing. The clock must be callable, as it is called at once.
    clock_ = std::move(clock);
    startedAt_ = clock_();
}

ToggleDemoFrame ToggleDemoAnimation::frame() const
{
    // Milliseconds become seconds: 5000 ms after the start is 5.0, which the timeline wraps to 1.2
    // in its cycle, while the switch is pressed.
    return ToggleDemoTimeline::at((clock_() - startedAt_) / 1000.0, reduceMotion_);
}

void ToggleDemoAnimation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The loop begins from its first frame whenever the widget is shown again.
    startedAt_ = clock_();
    reduceMotion_ = Platform::accessibility().reduceMotion();
    if (!reduceMotion_)
        frames_.start();
}

void ToggleDemoAnimation::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    frames_.stop();
}

void ToggleDemoAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so that the one-pixel border drawn last lies wholly inside the widget; its
    // radius shrinks likewise from 12 to 11.5.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath card = OV3Shapes::continuousRect(QRectF(rect()), 12);
    painter.fillPath(card, white(0.08));

    const QRectF inner = QRectF(rect()).adjusted(12, 6, -12, -6);
    const QRectF icon(inner.left(), inner.center().y() - 12, 24, 24);
    if (applicationPath_) {
        // Twice the 24 pt it is drawn at, which keeps the icon sharp on a double-density display.
        const QImage image = Platform::fileIcons().icon(*applicationPath_, QSize(48, 48));
        painter.drawImage(icon, image);
    } else {
        Platform::Symbols::draw(
            painter, QStringLiteral("sparkles"), icon, 24 / 1.25, QFont::Normal, Qt::white);
    }
    const OV3Font name = OV3Fonts::system(13, QFont::DemiBold);
    painter.setPen(Qt::white);
    // The 36 is the icon's 24 plus the gap of 12. At the hinted width of 260 the inner width is
    // 236, leaving 236 - 36 - 44 = 156 for the name, which ends where the switch begins.
    OV3Text::draw(painter,
        QRectF(
            icon.right() + 12, inner.top(), inner.width() - 36 - trackSize.width(), inner.height()),
        Qt::AlignLeft | Qt::AlignVCenter, name, QStringLiteral("Zorbelin"));

    const ToggleDemoFrame now = frame();
    const QRectF box(inner.right() - trackSize.width(), inner.center().y() - trackSize.height() / 2,
        trackSize.width(), trackSize.height());
    paintSwitch(painter, box, now);
    paintPointer(painter, box, now);

    painter.setPen(QPen(white(0.14), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(OV3Shapes::continuousRect(outer, 11.5));
}

void ToggleDemoAnimation::paintSwitch(
    QPainter& painter, const QRectF& box, const ToggleDemoFrame& frame) const
{
    painter.fillPath(OV3Shapes::capsule(box),
        OV3::mix(white(0.22), QColor::fromRgbF(0.16f, 0.48f, 1.0f), frame.onAmount));
    const double side = knobDiameter + 2 * knobPadding;
    // Off puts the slot 26 + 18 = 44 from the right edge, which is the track's left edge; fully on
    // puts it against the right edge.
    const QRectF slot(box.right() - side - knobTravel * (1 - frame.onAmount),
        box.center().y() - side / 2, side, side);
    const QRectF knob = slot.adjusted(knobPadding, knobPadding, -knobPadding, -knobPadding);
    painter.save();
    // A full press shrinks the knob to 0.9 of its size about its own centre.
    scaleAbout(painter, knob, 1 - 0.1 * frame.pressAmount);
    QPainterPath circle;
    circle.addEllipse(knob);
    OV3Blur::drawShadow(painter, circle, QColor(0, 0, 0, 77), 2, QPointF(0, 1));
    painter.fillPath(circle, Qt::white);
    painter.restore();
}

void ToggleDemoAnimation::paintPointer(
    QPainter& painter, const QRectF& box, const ToggleDemoFrame& frame) const
{
    const QSizeF size = Platform::Symbols::size(pointerPoints);
    // At offset 0 the pointer's box ends 4 pt past the switch and its centre sits 12 pt below the
    // switch's, so the knob stays visible.
    const QRectF pointer(box.right() - size.width() + frame.cursorOffset + 4,
        box.center().y() - size.height() / 2 + 12, size.width(), size.height());
    painter.save();
    scaleAbout(painter, pointer, 1 - 0.15 * frame.pressAmount);
    // The symbol's shadow: the glyph itself, blurred.
    const qreal ratio = devicePixelRatioF();
    // Eight points of room on every side let the blur fade out before the image's edge. The pixel
    // size is scaled by the display's ratio, while painting stays in points.
    QImage glyph((pointer.size() * ratio + QSizeF(16, 16) * ratio).toSize(),
        QImage::Format_ARGB32_Premultiplied);
    glyph.setDevicePixelRatio(ratio);
    glyph.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is read for blurring.
        QPainter shadow(&glyph);
        shadow.setRenderHint(QPainter::Antialiasing);
        Platform::Symbols::draw(shadow, QStringLiteral("cursorarrow"),
            QRectF(QPointF(8, 8), pointer.size()), pointerPoints, QFont::Bold,
            QColor(0, 0, 0, 153));
    }
    // Moved back by the same 8 pt margin, so the shadow lies under the glyph. The blur's sigma is
    // multiplied by the ratio because it works on the image's pixels.
    painter.drawImage(pointer.topLeft() - QPointF(8, 8),
        OV3Blur::gaussian(glyph, OV3Blur::sigmaForRadius(2) * ratio));
    Platform::Symbols::draw(
        painter, QStringLiteral("cursorarrow"), pointer, pointerPoints, QFont::Bold, Qt::white);
    painter.restore();
}
