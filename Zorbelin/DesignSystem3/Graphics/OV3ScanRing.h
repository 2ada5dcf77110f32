#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class OV3Overflow;

// A circular progress indicator: a faint track, a gradient arc growing clockwise from twelve
// o'clock, the caller's view in the middle and, on request, a percentage pill on the lower
// edge (which reaches below the ring's square). The progress is drawn, shown and spoken
// clamped to 0…1; a value that is not a number counts as 0.
class OV3ScanRing : public QWidget
{
    Q_OBJECT
public:
    OV3ScanRing(double progress, qreal size, qreal lineWidth, QList<QColor> gradientColors,
        bool showsPercentPill, QWidget* center = nullptr, QWidget* parent = nullptr);

    // Eases the arc to the new value, or jumps while motion is reduced.
    void setProgress(double progress);
    double progress() const { return progress_; }
    // The share of the circle the arc covers now, on its way to the progress.
    double drawnProgress() const;
    QWidget* center() const { return center_; }
    void setClock(OV3Transition::Clock clock);

    QSize sizeHint() const override;
    // Milliseconds until the arc's motion next draws; 0 at rest.
    qint64 nextFrameIn() const { return shown_.nextFrameIn(); }
    // The track colour, fixed whatever the theme.
    static QColor trackColor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeCenter();
    void paintRing(QPainter& painter, const QRectF& body) const;
    void paintPill(QPainter& painter, const QRectF& body) const;
    QSizeF pillSize() const;
    QMargins pillOverflow() const;
    // Where the arc of progress ends, in device pixels along the circle: the precision it is
    // seen at.
    qint64 seen(double progress) const;
    // Where the ring is drawn anew when its arc moves between the two values: round the part
    // of the circle between its ends, so the rest, and what lies under it, stays as drawn.
    QRect arcChange(double from, double to) const;

    double progress_;
    qreal size_;
    qreal lineWidth_;
    QList<QColor> colors_;
    bool showsPill_;
    QPointer<QWidget> center_;
    OV3Transition shown_;
    // What the last frame drew.
    mutable double painted_ = 0;
    // The screen's pixels per point, read as a change begins rather than at every frame of
    // its motion: asking the widget walks up to its window's screen.
    qreal pixelRatio_ = 1;
    OV3Overflow* overflow_;
};
