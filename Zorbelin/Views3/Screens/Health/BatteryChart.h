#pragma once

#include "Models/BatteryPoint.h"

#include <QList>
#include <QPointF>
#include <QWidget>

// The charge level over the kept samples as one green line in stored order, with an amber
// dot at each charging start; no axes, no grid. Time runs from the first sample to the
// last (at least one second), 100 % at the top edge and 0 % at the bottom.
class BatteryChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 90;
    static constexpr qreal kDot = 7;

    explicit BatteryChart(QWidget* parent = nullptr);
    void setPoints(QList<BatteryPoint> points, QList<BatteryPoint> chargingStarts);

    // Where a sample lies in a plot of this size.
    static QPointF position(
        const BatteryPoint& point, const QList<BatteryPoint>& points, QSizeF plot);

    QSize sizeHint() const override { return { 300, kHeight }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<BatteryPoint> points_;
    QList<BatteryPoint> chargingStarts_;
};
