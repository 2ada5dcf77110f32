/*
 * Hosts placeholder content and draws a moving light band over it in a child widget. The first
 * show queues start(), which records the start time and runs a 16 ms timer that repaints the band.
 * Each paint works out the position from the clock through phase(), so a late frame does not slow
 * the sweep. Hiding stops the timer but keeps the start time, and showing a started sweep again
 * resumes the timer.
 */
#include "DesignSystem3/Surfaces/OV3ShimmerSkeleton.h"

#include "DesignSystem3/Motion/OV3Animation.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include "DesignSystem3/Surfaces/OV3KeepOnTop.h"
#include "DesignSystem3/Surfaces/OV3RoundedClip.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

// Keeps no position of its own: each paint asks the skeleton, which owns it as a child.
class OV3ShimmerSkeleton::Band : public QWidget
{
public:
    explicit Band(OV3ShimmerSkeleton* skeleton)
        : QWidget(skeleton)
        , skeleton_(skeleton)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal w = width();
        // At a width of 100 the band is 80 wide, and its left edge travels from -100 to 120, so it
        // is wholly outside at both ends.
        const QRectF band(skeleton_->phase() * w, 0, 0.8 * w, height());
        if (!band.intersects(QRectF(rect())))
            return;
        QLinearGradient gradient(band.topLeft(), band.topRight());
        gradient.setColorAt(0, Qt::transparent);
        gradient.setColorAt(0.45, OV3::rgb(255, 255, 255, 0.10));
        gradient.setColorAt(0.5, OV3::rgb(255, 255, 255, 0.22));
        gradient.setColorAt(0.55, OV3::rgb(255, 255, 255, 0.10));
        gradient.setColorAt(1, Qt::transparent);
        QPainter(this).fillRect(band, gradient);
    }

private:
    OV3ShimmerSkeleton* skeleton_;
};

OV3ShimmerSkeleton::OV3ShimmerSkeleton(QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    band_ = new Band(this);
    ov3KeepOnTop(band_);
    frames_.setInterval(16);
    connect(&frames_, &QTimer::timeout, band_, qOverload<>(&QWidget::update));
    // Placeholders say nothing; the screen announces the data once it is there.
    setAccessibleName(QString());
    setAccessibleDescription(QString());
}

void OV3ShimmerSkeleton::setClock(OV3Transition::Clock clock)
{
    clock_ = std::move(clock);
    // A running sweep starts over on the new clock, whose readings need not be comparable with the
    // old one's.
    if (started_)
        started_ = clock_();
}

qreal OV3ShimmerSkeleton::phase() const
{
    if (!started_)
        return kStartPhase;
    // The remainder makes the sweep repeat: 4000 ms after the start it is 800, halfway through the
    // third sweep's time.
    const qint64 elapsed = (clock_() - *started_) % kSweepMs;
    const double progress = OV3Animation::easeInOut(kSweepMs).progressAt(int(elapsed));
    return kStartPhase + (kEndPhase - kStartPhase) * progress;
}

void OV3ShimmerSkeleton::start()
{
    if (!isVisible() || OV3Motion::reduceMotion())
        return;
    if (!started_)
        started_ = clock_();
    frames_.start();
}

void OV3ShimmerSkeleton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_) {
        if (started_)
            frames_.start();
        return;
    }
    shownOnce_ = true;
    // The sweep begins on the next turn of the event loop, as the skeleton settles in.
    QMetaObject::invokeMethod(this, &OV3ShimmerSkeleton::start, Qt::QueuedConnection);
}

void OV3ShimmerSkeleton::hideEvent(QHideEvent* event)
{
    frames_.stop();
    QWidget::hideEvent(event);
}

void OV3ShimmerSkeleton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Neither the band's geometry nor the mask follows the size by itself, so both are set again
    // here.
    band_->setGeometry(rect());
    ov3ClipToRoundedRect(this, 20);
}
