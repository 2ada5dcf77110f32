#include "DesignSystem3/Graphics/OV3Spinner.h"

#include "DesignSystem3/Motion/OV3FrameTimer.h"
#include "DesignSystem3/Painting/OV3Accessible.h"

#include <QDateTime>
#include <QPainter>

#include <cmath>

OV3Spinner::OV3Spinner(const QColor& color, qreal lineWidth, QWidget* parent)
    : QWidget(parent)
    , color_(color)
    , lineWidth_(lineWidth)
    , clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    ov3MarkDecorative(this);
    // The frame timer's pace, but not its Reduce Motion stop (see the header).
    frames_.setInterval(OV3FrameTimer::framePeriodMs);
    connect(&frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void OV3Spinner::setClock(OV3Transition::Clock clock)
{
    clock_ = std::move(clock);
    update();
}

qreal OV3Spinner::angleAt(qint64 ms)
{
    const qint64 into = ((ms % turnMs) + turnMs) % turnMs;
    return 360.0 * qreal(into) / qreal(turnMs);
}

qreal OV3Spinner::angle() const
{
    return angleAt(clock_());
}

void OV3Spinner::paint(
    QPainter& painter, const QRectF& frame, const QColor& color, qreal lineWidth, qreal angle)
{
    const qreal side = std::min(frame.width(), frame.height());
    if (side <= lineWidth)
        return;
    // The stroke stays inside the frame: the circle is inset by half the line.
    QRectF circle(0, 0, side - lineWidth, side - lineWidth);
    circle.moveCenter(frame.center());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, lineWidth, Qt::SolidLine, Qt::RoundCap));
    // The arc starts at three o'clock, as a trimmed circle does, and turns clockwise; Qt
    // counts anticlockwise in sixteenths of a degree.
    const int start = int(std::lround(-angle * 16));
    const int span = int(std::lround(-arcFraction * 360 * 16));
    painter.drawArc(circle, start, span);
    painter.restore();
}

void OV3Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), color_, lineWidth_, angle());
}

void OV3Spinner::showEvent(QShowEvent* event)
{
    frames_.start();
    QWidget::showEvent(event);
}

void OV3Spinner::hideEvent(QHideEvent* event)
{
    frames_.stop();
    QWidget::hideEvent(event);
}
