#include "Views3/Screens/Space/SpaceSpinner.h"

#include "DesignSystem3/Motion/OV3FrameTimer.h"

#include <QDateTime>
#include <QPainter>

#include <cmath>

SpaceSpinner::SpaceSpinner(const QColor& tint, QWidget* parent)
    : QWidget(parent)
    , tint_(tint)
    , clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
    , frames_(new OV3FrameTimer(this, [] { return true; }))
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A turn a second is faster than the clock only at the arc's rim, and a stopped clock
    // turns nothing: a tick draws only when the arc has moved by a pixel there.
    frames_->setFrameKey(
        [this] { return OV3FrameTimer::turnStep(angle(), side / 2, devicePixelRatioF()); });
}

void SpaceSpinner::setClock(OV3Transition::Clock clock)
{
    clock_ = std::move(clock);
    update();
}

qreal SpaceSpinner::angleAt(qint64 ms)
{
    return 360.0 * qreal(((ms % turnMs) + turnMs) % turnMs) / qreal(turnMs);
}

qreal SpaceSpinner::angle() const
{
    return angleAt(clock_());
}

QSize SpaceSpinner::sizeHint() const
{
    return { int(side), int(side) };
}

void SpaceSpinner::paint(QPainter& painter, const QRectF& box, const QColor& tint, qreal angle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = std::max<qreal>(1.5, box.width() / 8);
    const QRectF ring = box.adjusted(line, line, -line, -line);
    QColor track = tint;
    track.setAlphaF(0.25f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(ring);
    painter.setPen(QPen(tint, line, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles anticlockwise in sixteenths of a degree; the arc turns clockwise.
    painter.drawArc(ring, int(std::lround((90 - angle) * 16)), -270 * 16);
    painter.restore();
}

void SpaceSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), tint_, angle());
}
