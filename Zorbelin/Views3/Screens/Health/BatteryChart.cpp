/*
 * Draws battery samples as a line with dots over it. setPoints() stores both lists and asks for a
 * repaint, and paintEvent() places line and dots through the same position(), so a dot shares the
 * line's time axis and scale.
 */
#include "Views3/Screens/Health/BatteryChart.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QPainterPath>

BatteryChart::BatteryChart(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BatteryChart::setPoints(QList<BatteryPoint> points, QList<BatteryPoint> chargingStarts)
{
    points_ = std::move(points);
    chargingStarts_ = std::move(chargingStarts);
    update();
}

QPointF BatteryChart::position(
    const BatteryPoint& point, const QList<BatteryPoint>& points, QSizeF plot)
{
    if (points.isEmpty())
        return {};
    const QDateTime start = points.first().czas;
    // At least one second, so a single sample, or several with one timestamp, never divides by
    // zero. Samples at 0, 50 and 100 s in a plot 300 wide give x = 0, 150 and 300.
    const double span = std::max(1.0, double(start.msecsTo(points.last().czas)) / 1000.0);
    const double x = double(start.msecsTo(point.czas)) / 1000.0 / span * plot.width();
    // Widget y grows downwards, hence the inversion: level 75 in a plot 90 high lies at 22.5.
    const double y = plot.height() * (1.0 - double(point.poziom) / 100.0);
    return { x, y };
}

void BatteryChart::paintEvent(QPaintEvent*)
{
    if (points_.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF plot = size();
    QPainterPath line;
    line.moveTo(position(points_.first(), points_, plot));
    for (qsizetype i = 1; i < points_.size(); ++i)
        line.lineTo(position(points_[i], points_, plot));
    painter.setPen(QPen(OV3::Palette::green(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OV3::Palette::amber());
    // drawEllipse() takes radii, so the 7 wide dot passes 3.5.
    for (const BatteryPoint& start : chargingStarts_)
        painter.drawEllipse(position(start, points_, plot), kDot / 2, kDot / 2);
}
