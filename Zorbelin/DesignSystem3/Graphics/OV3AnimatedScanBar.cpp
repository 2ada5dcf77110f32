/*
 * Draws a scan's progress in one of three ways, chosen by whether the fraction is known and
 * whether motion is reduced. setFraction stores the value, renews the spoken text and moves
 * share_, the eased copy that is drawn. paintEvent then hands that share, or none, to the static
 * paint together with the clock's time. While no fraction is known, frames_ is what keeps the
 * picture moving.
 */
#include "DesignSystem3/Graphics/OV3AnimatedScanBar.h"

#include "DesignSystem3/Graphics/OV3ScanValues.h"
#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Accessible.h"
#include "DesignSystem3/Painting/OV3OffscreenLayer.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>

namespace
{

// The outer stops are equal, so the light is strongest in the middle of rect and falls off alike
// to both sides.
QLinearGradient across(const QRectF& rect, const QColor& edge, const QColor& middle)
{
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setStops({ { 0, edge }, { 0.5, middle }, { 1, edge } });
    return gradient;
}

} // namespace

// share_ starts at the value itself, so a bar made with a known fraction does not fill up from
// zero.
OV3AnimatedScanBar::OV3AnimatedScanBar(
    std::optional<double> fraction, const QColor& accent, QWidget* parent)
    : QWidget(parent)
    , fraction_(fraction)
    , accent_(accent)
    , share_(fraction ? OV3ScanValues::drawnShare(*fraction) : 0, this)
    , clock_(OV3Transition::systemClock())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Postęp skanowania"));
    ov3SetAccessibleValue(this, OV3ScanValues::spokenValue(fraction_));
    // The sweep exists only while the progress is unknown.
    frames_ = new OV3FrameTimer(this, [this] { return !fraction_.has_value(); });
    connect(&share_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

void OV3AnimatedScanBar::setClock(OV3Transition::Clock clock)
{
    // Copied before the move below, which may leave clock empty. Both members need it: share_
    // times its easing by it and paintEvent places the sweep.
    clock_ = clock;
    share_.setClock(std::move(clock));
}

void OV3AnimatedScanBar::setFraction(std::optional<double> fraction)
{
    const bool wasKnown = fraction_.has_value();
    fraction_ = fraction;
    ov3SetAccessibleValue(this, OV3ScanValues::spokenValue(fraction_));
    if (fraction_) {
        const double target = OV3ScanValues::drawnShare(*fraction_);
        // The fill eases also under Reduce Motion; a bar that only now knows its progress
        // starts from the value itself.
        if (wasKnown)
            share_.animateTo(target, OV3Animation::easeOut(350));
        else
            share_.jumpTo(target);
    }
    // Has to come after fraction_ is set, because the timer's condition reads it.
    frames_->refresh();
    // Needed when the progress becomes unknown: share_ is left alone then and has no change to
    // report.
    update();
}

QSize OV3AnimatedScanBar::sizeHint() const
{
    return { 200, barHeight };
}

QSize OV3AnimatedScanBar::minimumSizeHint() const
{
    // A width of 0 lets a layout squeeze the bar as far as it must; only the height is fixed.
    return { 0, barHeight };
}

void OV3AnimatedScanBar::paint(QPainter& painter, const QRectF& rect, const QColor& accent,
    std::optional<double> share, double seconds, bool reduceMotion)
{
    const double w = OV3ScanValues::barWidth(rect.width());
    const qreal h = rect.height();
    QImage layer = OV3OffscreenLayer::make(QSizeF(w, h), OV3OffscreenLayer::pixelRatio(painter));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bar(0, 0, w, h);
        p.fillPath(OV3Shapes::capsule(bar), QColor(255, 255, 255, qRound(0.117 * 255)));
        if (share) {
            // Never narrower than the bar is high, so a tiny share still shows as a round dot:
            // 0.01 of 200 would be 2 and is drawn 8 wide.
            const QRectF fill(0, 0, std::max(w * *share, qreal(barHeight)), h);
            p.fillPath(
                OV3Shapes::capsule(fill), across(fill, OV3::withOpacity(accent, 0.72), accent));
        } else if (reduceMotion) {
            const QRectF still(0, 0, OV3ScanValues::stillSegmentWidth(w), h);
            p.fillPath(OV3Shapes::capsule(still), OV3::withOpacity(accent, 0.78));
        } else {
            const OV3ScanValues::Sweep sweep = OV3ScanValues::sweep(w, seconds);
            const QRectF moving(sweep.x, 0, sweep.width, h);
            p.fillPath(
                OV3Shapes::capsule(moving), across(moving, OV3::withOpacity(accent, 0.08), accent));
        }
    }
    // Both layers share the track's capsule, with smooth ends.
    OV3OffscreenLayer::clipTo(layer, OV3Shapes::capsule(QRectF(0, 0, w, h)));
    painter.drawImage(rect.topLeft(), layer);
}

void OV3AnimatedScanBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The eased share is passed on, not fraction_, so the fill is drawn where the transition
    // stands now.
    const std::optional<double> share
        = fraction_ ? std::optional<double>(share_.value()) : std::nullopt;
    // paint takes seconds, so a clock value of 1500 becomes 1.5; dividing as doubles keeps the
    // parts of a second that make the sweep smooth.
    paint(painter, QRectF(0, 0, width(), barHeight), accent_, share, double(clock_()) / 1000.0,
        OV3Motion::reduceMotion());
}

bool OV3AnimatedScanBar::isSweeping() const
{
    return frames_->isTicking();
}
