#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"

#include <QWidget>

// A thin 6-pt meter: a grey track and a fill of the theme's accent gradient over the clamped
// share of its width.
class OV3Meter : public QWidget
{
    Q_OBJECT
public:
    OV3Meter(double fraction, OV3::Theme theme, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }

    QSize sizeHint() const override { return { 120, 6 }; }
    QSize minimumSizeHint() const override { return { 0, 6 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    OV3::Theme theme_;
};
