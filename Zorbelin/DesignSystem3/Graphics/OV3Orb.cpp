#include "DesignSystem3/Graphics/OV3Orb.h"

#include "DesignSystem3/Graphics/OV3OrbGeometry.h"
#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Motion/OV3Loop.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3DevicePicture.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QCache>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace
{

QPainterPath circle(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

void fillCircle(QPainter& painter, qreal s, const QBrush& brush)
{
    painter.fillPath(circle(QRectF(0, 0, s, s)), brush);
}

// The highlight: a soft white ellipse, turned and slightly blurred, up and left of centre.
void paintHighlight(QPainter& painter, qreal s, qreal ratio)
{
    const QSizeF box(0.46 * s, 0.30 * s);
    const qreal side = std::max(box.width(), box.height()) * 1.2;
    QImage layer = OV3OffscreenLayer::make(QSizeF(side, side), ratio);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(side / 2, side / 2);
        p.rotate(-18);
        QRadialGradient glow(QPointF(), 0.23 * s);
        glow.setStops({ { 0, QColor(255, 255, 255, 217) }, { 1, QColor(255, 255, 255, 0) } });
        p.fillPath(
            circle(QRectF(-box.width() / 2, -box.height() / 2, box.width(), box.height())), glow);
    }
    QPointF shift;
    const QImage soft = OV3OffscreenLayer::blurred(layer, 2, &shift);
    painter.drawImage(QPointF(0.39 * s - side / 2, 0.24 * s - side / 2) + shift, soft);
}

QImage renderSphere(qreal s, OV3::OrbStyle style, const QString& systemImage, qreal iconScale,
    const OV3OrbGeometry& g, qreal ratio)
{
    QImage sphere = OV3OffscreenLayer::make(QSizeF(s, s), ratio);
    QPainter painter(&sphere);
    painter.setRenderHint(QPainter::Antialiasing);

    QRadialGradient base(g.lightCentre * s, 0.78 * s);
    base.setStops(OV3::stops(style));
    fillCircle(painter, s, base);

    QRadialGradient shade(QPointF(0.25, 0.20) * s, 0.70 * s, QPointF(0.25, 0.20) * s, 0.35 * s);
    shade.setStops({ { 0, QColor(4, 16, 56, 0) }, { 1, QColor(4, 16, 56, 140) } });
    fillCircle(painter, s, shade);

    if (g.counterShadeCentre) {
        QRadialGradient counter(*g.counterShadeCentre * s, 0.75 * s);
        counter.setStops({ { 0.55, QColor(0, 0, 0, 0) }, { 1, QColor(0, 0, 0, 107) } });
        fillCircle(painter, s, counter);
    }
    paintHighlight(painter, s, ratio);
    OV3OffscreenLayer::drawSymbolWithShadow(painter, systemImage,
        QPointF(s / 2, s / 2) + g.symbolOffset, iconScale * s, QFont::DemiBold, Qt::white,
        QColor(0, 0, 0, 89), 3, QPointF(0, 3));

    painter.end();
    // Everything, the symbol's shadow included, stays inside the sphere.
    OV3OffscreenLayer::clipTo(sphere, circle(QRectF(0, 0, s, s)));
    return sphere;
}

// What a cached picture of the orb is kept under: its look at a number of pixels per point.
QString lookKey(
    qreal s, OV3::OrbStyle style, const QString& systemImage, qreal iconScale, qreal ratio)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(s)
        .arg(int(style))
        .arg(systemImage)
        .arg(iconScale)
        .arg(ratio);
}

QImage cachedSphere(qreal s, OV3::OrbStyle style, const QString& systemImage, qreal iconScale,
    const OV3OrbGeometry& g, qreal ratio)
{
    // The pointer moves the light continuously; only the still sphere is worth keeping.
    if (g.counterShadeCentre || g.lightCentre != QPointF(0.34, 0.28))
        return renderSphere(s, style, systemImage, iconScale, g, ratio);
    static QCache<QString, QImage> cache(64);
    const QString key = lookKey(s, style, systemImage, iconScale, ratio);
    if (const QImage* hit = cache.object(key))
        return *hit;
    QImage sphere = renderSphere(s, style, systemImage, iconScale, g, ratio);
    cache.insert(key, new QImage(sphere));
    return sphere;
}

// The whole orb, glow included, as device pixels for one look and one scale: a floating orb
// moves this picture by whole pixels instead of blending its glow and sphere again through
// the view's scaling at every step.
QImage cachedPicture(qreal s, OV3::OrbStyle style, const QString& systemImage, qreal iconScale,
    QMargins reach, qreal scale)
{
    static QCache<QString, QImage> cache(16);
    const QString key = lookKey(s, style, systemImage, iconScale, scale);
    if (const QImage* hit = cache.object(key))
        return *hit;
    const QSizeF area(s + reach.left() + reach.right(), s + reach.top() + reach.bottom());
    // Drawn at one pixel a point and shrunk as it is drawn, since painting onto an image of
    // less than a pixel a point loses the sphere's edge.
    const QImage picture = OV3DevicePicture::make(area, scale, [&](QPainter& painter) {
        OV3Orb::paint(
            painter, QRectF(reach.left(), reach.top(), s, s), style, systemImage, iconScale);
    });
    cache.insert(key, new QImage(picture));
    return picture;
}

} // namespace

OV3Orb::OV3Orb(OV3::OrbStyle style, qreal size, const QString& systemImage, qreal iconScale,
    bool floating, QPointF parallax, QWidget* parent)
    : QWidget(parent)
    , style_(style)
    , size_(size)
    , systemImage_(systemImage)
    , iconScale_(iconScale)
    , floating_(floating)
    , parallax_(parallax)
    , parallaxX_(parallax.x(), this)
    , parallaxY_(parallax.y(), this)
    , parallaxSwitch_([] { return OV3Motion::parallax(); })
    , clock_(OV3Transition::systemClock())
{
    setFixedSize(sizeHint());
    ov3MarkDecorative(this);
    for (OV3Transition* axis : { &parallaxX_, &parallaxY_ })
        connect(axis, &OV3Transition::changed, this, [this] { overflow_->update(); });
    overflow_
        = new OV3Overflow(this, overflow(size_), [this](QPainter& painter, const QRectF& body) {
              paintWidget(painter, body.translated(0, floatOffset()));
          });
    // The float rises 9 pt in 2.5 s: it needs a frame only every few ticks, and a frame costs
    // the whole area around the orb.
    frames_ = new OV3FrameTimer(
        this, [this] { return floatUp_ && animating(); }, [this] { overflow_->update(); });
    // Drawn on whole device pixels, the orb moves on the screen only by whole pixels: a
    // frame is due when the lift, at the scale last drawn at, reaches the next one.
    frames_->setFrameKey([this] { return std::round(floatOffset() * drawnScale_); });
}

void OV3Orb::setClock(Clock clock)
{
    clock_ = clock;
    parallaxX_.setClock(clock);
    parallaxY_.setClock(std::move(clock));
    overflow_->update();
}

void OV3Orb::setParallaxSwitch(std::function<bool()> allowed)
{
    parallaxSwitch_ = std::move(allowed);
    overflow_->update();
}

void OV3Orb::setParallax(QPointF parallax)
{
    if (parallax == parallax_)
        return;
    parallax_ = parallax;
    if (OV3Motion::reduceMotion()) {
        parallaxX_.jumpTo(parallax.x());
        parallaxY_.jumpTo(parallax.y());
    } else {
        parallaxX_.animateTo(parallax.x(), OV3Motion::orbHover());
        parallaxY_.animateTo(parallax.y(), OV3Motion::orbHover());
    }
}

QSize OV3Orb::sizeHint() const
{
    const int side = int(std::ceil(size_));
    return { side, side };
}

QMargins OV3Orb::overflow(qreal size)
{
    const OV3OrbGeometry g = OV3OrbGeometry::make(size, {}, false);
    const int reach = int(std::ceil(OV3Blur::shadowReach(g.glowBlur) + g.travel));
    return { reach, reach + int(kFloatLift), reach, reach + int(std::ceil(g.glowDrop)) };
}

bool OV3Orb::animating() const
{
    return floating_ && !OV3Motion::reduceMotion();
}

bool OV3Orb::parallaxOn() const
{
    return parallaxSwitch_ && parallaxSwitch_();
}

qreal OV3Orb::floatOffset() const
{
    if (!floatUp_ || !animating())
        return 0;
    // Up in one leg, down in the next, for as long as the orb is shown.
    static const OV3Loop loop { OV3Animation::easeInOut(2500), true };
    return -std::round(2 * kFloatLift * loop.progressAt(clock_() - floatStart_)) / 2;
}

void OV3Orb::paint(QPainter& painter, const QRectF& rect, OV3::OrbStyle style,
    const QString& systemImage, qreal iconScale, QPointF parallax, bool parallaxOn)
{
    const qreal s = rect.width();
    const OV3OrbGeometry g = OV3OrbGeometry::make(s, parallax, parallaxOn);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(painter.opacity() * g.glowOpacity);
    OV3Blur::drawShadow(painter, circle(rect), OV3::withOpacity(OV3::main(style), 0.44), g.glowBlur,
        QPointF(0, g.glowDrop));
    painter.setOpacity(painter.opacity() / g.glowOpacity);
    const QImage sphere
        = cachedSphere(s, style, systemImage, iconScale, g, OV3OffscreenLayer::pixelRatio(painter));
    painter.drawImage(rect.topLeft() + g.sphereOffset, sphere);
    painter.restore();
}

void OV3Orb::paintWidget(QPainter& painter, const QRectF& body)
{
    // The view may scale or move what it shows (the home's content is shrunk), never turn it.
    const qreal scale = OV3DevicePicture::evenScale(painter);
    if (parallaxOn() || scale == 0) {
        paint(painter, body, style_, systemImage_, iconScale_, shownParallax(), parallaxOn());
        return;
    }
    const QMargins reach = overflow(size_);
    drawnScale_ = scale;
    OV3DevicePicture::blit(painter, body.topLeft() - QPointF(reach.left(), reach.top()),
        cachedPicture(size_, style_, systemImage_, iconScale_, reach, scale));
}

void OV3Orb::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

void OV3Orb::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (animating() && !floatUp_) {
        // Started on a later turn of the event loop, never inside the showing itself.
        QTimer::singleShot(0, this, [this] {
            floatUp_ = true;
            floatStart_ = clock_();
            frames_->refresh();
        });
    }
}
