/*
 * Keeps the tooltip current in a window and works out its bubble's width and place. Setting an
 * equal payload emits nothing, so repeated frame reports cause no new layout.
 */
#include "DesignSystem3/Overlays/OVInstantTooltipCenter.h"

#include <algorithm>

namespace
{
// The placement counts on this height rather than measuring the bubble.
constexpr double kAssumedHeight = 64;
constexpr double kGap = 8;
constexpr double kMargin = 14;
} // namespace

void OVInstantTooltipCenter::setCurrent(const OVInstantTooltipPayload& payload)
{
    if (current_ == payload)
        return;
    current_ = payload;
    Q_EMIT currentChanged();
}

void OVInstantTooltipCenter::hide(const QUuid& id)
{
    // A source that leaves late cannot clear the bubble another has put up since.
    if (!current_ || current_->id != id)
        return;
    current_.reset();
    Q_EMIT currentChanged();
}

double OVInstantTooltipCenter::bubbleWidth(double preferredWidth, double layerWidth)
{
    return std::min(std::max(layerWidth - 28, 220.0), preferredWidth);
}

QPointF OVInstantTooltipCenter::offset(
    const OVInstantTooltipPayload& payload, double bubbleWidth, QSizeF layer)
{
    const QRectF& source = payload.sourceFrame;
    const double x0 = source.left();
    double y0 = source.bottom() + kGap;
    // In a layer 600 high, a source from 520 to 540 gives y0 = 548; 548 + 64 passes 586, so the
    // bubble flips to 520 - 64 - 8 = 448.
    if (!(layer.height() - kMargin > y0 + kAssumedHeight))
        y0 = source.top() - kAssumedHeight - kGap;
    const double x
        = std::min(std::max(layer.width() - bubbleWidth - kMargin, kMargin), std::max(x0, kMargin));
    const double y = std::min(
        std::max(layer.height() - kAssumedHeight - kMargin, kMargin), std::max(y0, kMargin));
    return { x, y };
}
