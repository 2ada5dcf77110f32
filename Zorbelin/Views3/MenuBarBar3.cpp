/*
 * Keeps a fill fraction with its colours and paints them as a capsule over a fainter one, a change
 * of either asking for a repaint.
 */
#include "Views3/MenuBarBar3.h"

#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/MenuBarPanelRules.h"

#include <QLinearGradient>
#include <QPainter>

MenuBarBar3::MenuBarBar3(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(7);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MenuBarBar3::setFill(double fraction, const QList<QColor>& colors)
{
    // Callers may repeat the same values at every refresh; equal ones cost no repaint.
    if (fraction == fraction_ && colors == colors_)
        return;
    fraction_ = fraction;
    colors_ = colors;
    update();
}

void MenuBarBar3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // One point of air above the bar itself.
    const QRectF track(0, 1, width(), 6);
    painter.setBrush(OV3::rgb(120, 120, 128, 0.18));
    painter.drawPath(OV3Shapes::capsule(track));
    QRectF fill = track;
    fill.setWidth(MenuBarPanelRules::barFillWidth(track.width(), fraction_));
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    // Stops are spread evenly, so three colours sit at 0, 0.5 and 1; a lone colour goes to 0,
    // which avoids dividing by zero.
    for (int i = 0; i < colors_.size(); ++i)
        gradient.setColorAt(colors_.size() == 1 ? 0 : double(i) / (colors_.size() - 1), colors_[i]);
    painter.setBrush(gradient);
    painter.drawPath(OV3Shapes::capsule(fill));
}
