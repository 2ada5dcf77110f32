#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QColor>
#include <QWidget>

class OV3FrameTimer;

// The small round glyph of a running scan: two arcs turning against each other around a
// symbol. Its look depends only on the clock; it redraws (at most 30 times a second) only
// while shown and while motion is allowed.
class OV3ScanActivityGlyph : public QWidget
{
    Q_OBJECT
public:
    OV3ScanActivityGlyph(
        const QColor& accent, const QString& symbol, qreal size, QWidget* parent = nullptr);

    void setClock(OV3Transition::Clock clock);
    // Whether it redraws with the clock now.
    bool isTicking() const;
    // Seconds on the clock, as the arcs' angles are computed from.
    double seconds() const;

    QSize sizeHint() const override;
    static void paint(QPainter& painter, const QRectF& rect, const QColor& accent,
        const QString& symbol, double seconds, bool reduceMotion);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor accent_;
    QString symbol_;
    qreal size_;
    OV3Transition::Clock clock_;
    OV3FrameTimer* frames_;
};
