#include "Views3/Screens/Monitor/LoadChart.h"

#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Monitor/MonotoneCurve.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

LoadChart::LoadChart(const QColor& color, QWidget* parent)
    : QWidget(parent)
    , color_(color)
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LoadChart::setHistory(const QList<TemperatureSample>& history)
{
    if (history == history_)
        return;
    history_ = history;
    update();
}

void LoadChart::paintEvent(QPaintEvent*)
{
    if (history_.isEmpty())
        return;
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qint64 first = history_.first().date.toMSecsSinceEpoch();
    const qint64 span = std::max<qint64>(history_.last().date.toMSecsSinceEpoch() - first, 1);
    QList<QPointF> points;
    for (const TemperatureSample& sample : history_) {
        const double x = history_.size() == 1 ? area.right()
                                              : area.left()
                + area.width() * double(sample.date.toMSecsSinceEpoch() - first) / double(span);
        const double y = area.bottom() - area.height() * std::clamp(sample.value, 0.0, 100.0) / 100;
        points.append({ x, y });
    }
    // Drawn again at every pass, as the history moves along: the cubic pieces cost the painter
    // far less than the same curve cut into straight lines.
    const QPainterPath line = MonotoneCurve::path(points);
    QPainterPath fill = line;
    fill.lineTo(points.last().x(), area.bottom());
    fill.lineTo(points.first().x(), area.bottom());
    fill.closeSubpath();

    QPainter painter(this);
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, OV3::withOpacity(color_, 0.28));
    gradient.setColorAt(1, OV3::withOpacity(color_, 0));
    // The area's only slanted edge lies under the line, which is smoothed: filled without
    // smoothing it looks the same and costs the painter a fraction of it.
    painter.fillPath(fill, gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color_, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(line);
}
