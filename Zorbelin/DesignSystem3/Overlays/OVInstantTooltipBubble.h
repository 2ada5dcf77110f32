#pragma once

#include "DesignSystem3/Overlays/OVInstantTooltipCenter.h"

#include <QWidget>

// The bubble of a hover tooltip: a bold title and, when there is one, the explanation wrapped
// at its full height, on the translucent regular material. The widget reaches beyond the
// bubble by its shadow's margin on every side.
class OVInstantTooltipBubble : public QWidget
{
    Q_OBJECT
public:
    explicit OVInstantTooltipBubble(QWidget* parent);

    // Lays the bubble out exactly width points wide, its height following the texts.
    void setTooltip(const OVInstantTooltipPayload& tooltip, double width);
    // The bubble itself, in the widget's coordinates.
    QRectF body() const;
    // Where the widget goes so that the bubble's top-left corner lands on the point.
    QPoint bodyOrigin(QPoint bubbleTopLeft) const;
    // The bubble with its shadow's margin, as last laid out.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasMessage() const;

    OVInstantTooltipPayload tooltip_;
    QSizeF bodySize_;
};
