/*
 * Lays segments side by side from the left, each as wide as its clamped share of the bar. edges()
 * and paintEvent() add up the widths in the same way, which lets setSegments() repaint only the
 * strips where a boundary moved. A change in that sum must be made in both, or stale strips would
 * remain.
 */
#include "DesignSystem3/Measures/OV3StorageBar.h"

#include "DesignSystem3/Painting/OV3Fraction.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{
constexpr qreal cornerRadius = 9;
constexpr qreal separatorWidth = 2;
} // namespace

OV3StorageBar::OV3StorageBar(OV3StorageSegments segments, qreal height, QWidget* parent)
    : QWidget(parent)
    , segments_(std::move(segments))
    , height_(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// At width 200 and pixel ratio 2, shares of 0.25 and 0.5 end at 50 and 150, giving edges 100 and
// 300. The running position is rounded, not each width, so rounding errors do not add up.
QList<qint64> OV3StorageBar::edges(const OV3StorageSegments& segments) const
{
    const qreal ratio = devicePixelRatioF();
    QList<qint64> edges;
    qreal x = 0;
    for (const OV3StorageSegment& segment : segments) {
        x += width() * ov3ClampFraction(segment.fraction);
        edges.append(std::llround(x * ratio));
    }
    return edges;
}

void OV3StorageBar::setSegments(OV3StorageSegments segments)
{
    // Compared before the move below replaces the old segments. A different number of segments
    // also counts as different, so past the early return both edge lists have the same length.
    const bool sameColours = std::ranges::equal(
        segments, segments_, [](const auto& a, const auto& b) { return a.color == b.color; });
    const QList<qint64> before = edges(segments_);
    segments_ = std::move(segments);
    if (!sameColours) {
        update();
        return;
    }
    // A live reading moves its edges by a few pixels at most: only the strips between where
    // an edge stood and where it stands now are drawn again, with the separator beside it
    // and the edge's antialiasing.
    const QList<qint64> after = edges(segments_);
    const qreal ratio = devicePixelRatioF();
    for (qsizetype i = 0; i < after.size(); ++i) {
        if (after[i] == before[i])
            continue;
        const qreal from = std::min(before[i], after[i]) / ratio;
        const qreal to = std::max(before[i], after[i]) / ratio;
        // If an edge goes from 100 to 104 at ratio 2, the strip runs from 49 to 55: the move from
        // 50 to 52, the separator of 2 and one unit at each side.
        update(QRectF(from - 1, 0, to - from + separatorWidth + 2, height()).toAlignedRect());
    }
}

QSize OV3StorageBar::sizeHint() const
{
    return { 200, qCeil(height_) };
}

QSize OV3StorageBar::minimumSizeHint() const
{
    return { 0, qCeil(height_) };
}

void OV3StorageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, width(), height_);
    const QPainterPath shape = OV3Shapes::continuousRect(bar, cornerRadius);
    painter.save();
    // The clip rounds the outer corners and cuts off segments whose shares add up to more than 1.
    painter.setClipPath(shape);
    qreal x = 0;
    for (qsizetype i = 0; i < segments_.size(); ++i) {
        const qreal w = bar.width() * ov3ClampFraction(segments_[i].fraction);
        painter.fillRect(QRectF(x, 0, w, bar.height()), segments_[i].color);
        if (i > 0)
            painter.fillRect(
                QRectF(x, 0, separatorWidth, bar.height()), OV3::rgb(255, 255, 255, 0.144));
        x += w;
    }
    painter.restore();
    QPen border(OV3::rgb(255, 255, 255, 0.13), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    border.setMiterLimit(10);
    // Half the pen's width comes off the radius to go with the inset path.
    painter.strokePath(
        OV3Shapes::continuousRect(OV3Shapes::insetForStroke(bar, 1), cornerRadius - 0.5), border);
}
