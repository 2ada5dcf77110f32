#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

// A circular activity indicator: an arc over the first 72 % of a circle that makes one full
// turn every 0.9 s. It fills whatever frame its user gives it and turns only while shown.
// It has no still form under Reduce Motion: a spinner that stopped would read as a hang.
class OV3Spinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 turnMs = 900;
    static constexpr qreal arcFraction = 0.72;

    OV3Spinner(const QColor& color, qreal lineWidth, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    qreal lineWidth() const { return lineWidth_; }
    // Where the clock is read; tests and screenshots pin it.
    void setClock(OV3Transition::Clock clock);

    // Degrees turned clockwise at a time on the clock.
    static qreal angleAt(qint64 ms);
    qreal angle() const;
    bool isTurning() const { return frames_.isActive(); }

    static void paint(
        QPainter& painter, const QRectF& frame, const QColor& color, qreal lineWidth, qreal angle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QColor color_;
    qreal lineWidth_;
    OV3Transition::Clock clock_;
    QTimer frames_;
};
