/*
 * Both forms of the curve share one set of slopes, so the sampled points and the painter path
 * trace the same shape. The slopes are first estimated from the neighbouring gaps, then shortened
 * where a piece could overshoot; each gap is afterwards drawn as a cubic between its two samples.
 */
#include "Views3/Screens/Monitor/MonotoneCurve.h"

#include <cmath>

namespace
{

// The curve's slope at each sample (at least two).
QList<double> tangentsAt(const QList<QPointF>& points)
{
    const qsizetype n = points.size();
    QList<double> slopes(n - 1, 0);
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const double width = points[k + 1].x() - points[k].x();
        // A gap of no width counts as flat, which avoids a division by zero and also flattens the
        // curve at both of its samples.
        slopes[k] = width > 0 ? (points[k + 1].y() - points[k].y()) / width : 0;
    }
    QList<double> tangents(n, 0);
    tangents[0] = slopes[0];
    tangents[n - 1] = slopes[n - 2];
    // At a peak, a valley or the edge of a flat stretch the neighbouring slopes differ in sign or
    // one is 0, so the tangent is level there; elsewhere it is their mean.
    for (qsizetype k = 1; k + 1 < n; ++k)
        tangents[k] = slopes[k - 1] * slopes[k] <= 0 ? 0 : (slopes[k - 1] + slopes[k]) / 2;
    // Tangents short enough that no piece overshoots its two samples.
    for (qsizetype k = 0; k + 1 < n; ++k) {
        if (slopes[k] == 0) {
            tangents[k] = 0;
            tangents[k + 1] = 0;
            continue;
        }
        // For samples (0,0), (1,1), (2,10) the slopes are 1 and 9 and the tangents 1, 5, 9. In the
        // first gap a = 1 and b = 5, so the squared length 26 exceeds 9 and the pair shrinks to
        // about 0.59 and 2.94. Shrinking never pushes an earlier gap back over the limit.
        const double a = tangents[k] / slopes[k];
        const double b = tangents[k + 1] / slopes[k];
        const double length = a * a + b * b;
        if (length > 9) {
            const double scale = 3 / std::sqrt(length);
            tangents[k] = scale * a * slopes[k];
            tangents[k + 1] = scale * b * slopes[k];
        }
    }
    return tangents;
}

} // namespace

namespace MonotoneCurve
{

QList<QPointF> densified(const QList<QPointF>& points, int steps)
{
    const qsizetype n = points.size();
    // The slopes need at least two samples, and fewer than two steps would add nothing between
    // them.
    if (n < 2 || steps < 2)
        return points;
    const QList<double> tangents = tangentsAt(points);
    QList<QPointF> curve;
    curve.reserve((n - 1) * steps + 1);
    curve.append(points[0]);
    for (qsizetype k = 0; k + 1 < n; ++k) {
        const QPointF& from = points[k];
        const QPointF& to = points[k + 1];
        const double width = to.x() - from.x();
        if (width > 0) {
            // The ends are left out because the samples are appended exactly: 3 samples at 8 steps
            // give 17 points.
            for (int i = 1; i < steps; ++i) {
                const double t = double(i) / steps;
                const double t2 = t * t;
                const double t3 = t2 * t;
                // The tangents are per unit of x while t runs from 0 to 1, hence the factor width.
                const double y = (2 * t3 - 3 * t2 + 1) * from.y()
                    + (t3 - 2 * t2 + t) * width * tangents[k] + (-2 * t3 + 3 * t2) * to.y()
                    + (t3 - t2) * width * tangents[k + 1];
                curve.append({ from.x() + t * width, y });
            }
        }
        curve.append(to);
    }
    return curve;
}

QPainterPath path(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return {};
    QPainterPath curve(points.first());
    if (points.size() < 2)
        return curve;
    const QList<double> tangents = tangentsAt(points);
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        const QPointF& from = points[k];
        const QPointF& to = points[k + 1];
        const double third = (to.x() - from.x()) / 3;
        // The Hermite piece of the two tangents, as its cubic Bézier.
        if (third > 0)
            curve.cubicTo(from + QPointF(third, third * tangents[k]),
                to - QPointF(third, third * tangents[k + 1]), to);
        else
            curve.lineTo(to);
    }
    return curve;
}

} // namespace MonotoneCurve
