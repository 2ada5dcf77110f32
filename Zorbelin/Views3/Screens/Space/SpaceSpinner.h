#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class OV3FrameTimer;

// The small spinning progress indicator of the space map: a faint ring with a turning
// three-quarter arc. The angle comes from the clock, so a picture taken with a fixed clock
// comes out the same every time.
class SpaceSpinner : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal side = 16;
    // One turn per second.
    static constexpr qint64 turnMs = 1000;

    explicit SpaceSpinner(const QColor& tint, QWidget* parent = nullptr);

    void setClock(OV3Transition::Clock clock);
    qreal angle() const;

    QSize sizeHint() const override;
    static void paint(QPainter& painter, const QRectF& box, const QColor& tint, qreal angle);
    // The angle at a time on a clock, for views that paint the spinner in place.
    static qreal angleAt(qint64 ms);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor tint_;
    OV3Transition::Clock clock_;
    OV3FrameTimer* frames_;
};
