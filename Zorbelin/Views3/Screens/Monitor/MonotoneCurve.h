#pragma once

#include <QList>
#include <QPointF>

// The monotone cubic through a series of samples, as points close enough to draw it with
// straight lines: between two samples it never rises above or falls below both, so a chart
// of readings shows no peak that was not read. The chart's area and line both follow it.
namespace MonotoneCurve
{

// `points` in increasing x; each gap is cut into `steps` pieces, the samples themselves
// included. A gap of no width gives its two samples only.
QList<QPointF> densified(const QList<QPointF>& points, int steps = 8);

} // namespace MonotoneCurve
