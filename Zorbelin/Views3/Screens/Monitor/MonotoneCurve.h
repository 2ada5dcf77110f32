#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>

// The monotone cubic through a series of samples: between two samples it never rises above or
// falls below both, so a chart of readings shows no peak that was not read. The chart's area
// and line both follow it.
namespace MonotoneCurve
{

// `points` in increasing x, as points close enough to draw the curve with straight lines: each
// gap is cut into `steps` pieces, the samples themselves included. A gap of no width gives its
// two samples only.
QList<QPointF> densified(const QList<QPointF>& points, int steps = 8);
// The same curve as a painter path of one cubic piece per gap, which the painter flattens only
// as finely as each piece's size needs; a gap of no width is a straight line.
QPainterPath path(const QList<QPointF>& points);

} // namespace MonotoneCurve
