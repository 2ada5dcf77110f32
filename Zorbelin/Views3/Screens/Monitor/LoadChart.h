#pragma once

#include "Models/TemperatureSample.h"

#include <QList>
#include <QWidget>

// A load's recent samples as a filled curve on a fixed 0 to 100 scale, without axes: the
// same monotone curve as a sensor's chart, so it never shows a peak that was not read.
class LoadChart : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit LoadChart(const QColor& color, QWidget* parent = nullptr);

    void setHistory(const QList<TemperatureSample>& history);
    const QList<TemperatureSample>& history() const { return history_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QList<TemperatureSample> history_;
};
