/*
 * Paints a ratio as a rounded fill over a track of the widget's own size; the width is worked out
 * afresh from the current size at each paint, so a resize needs no stored state.
 */
#include "Views3/Screens/Monitor/MonitorBar.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

MonitorBar::MonitorBar(double ratio, qreal minimumFill, QWidget* parent)
    : QWidget(parent)
    , ratio_(ratio)
    , minimumFill_(minimumFill)
{
}

void MonitorBar::setRatio(double ratio)
{
    if (ratio == ratio_)
        return;
    ratio_ = ratio;
    update();
}

qreal MonitorBar::fillWidth(qreal trackWidth, double ratio, qreal minimumFill)
{
    // The track's limit is applied last, so it wins over the minimum: with a minimum of 8, a ratio
    // of 0.01 on a track of 200 gives 8, 1.3 gives 200, and a track only 5 wide gives 5.
    return std::min(std::max(trackWidth * ratio, minimumFill), trackWidth);
}

qreal MonitorBar::filledWidth() const
{
    return fillWidth(width(), ratio_, minimumFill_);
}

void MonitorBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, OV3::rgb(120, 120, 128, 0.16));
    const QRectF filled(track.left(), track.top(), filledWidth(), track.height());
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    gradient.setColorAt(0, OV3::Palette::cyan());
    gradient.setColorAt(1, OV3::Palette::blue());
    QPainterPath fill;
    fill.addRoundedRect(filled, radius, radius);
    painter.fillPath(fill, gradient);
}
