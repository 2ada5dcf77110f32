#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QObject>
#include <QRectF>

class QAbstractButton;
class QPainter;

// The press feedback of call-to-action buttons and cards: the content shrinks to 0.98 about
// its centre while the button is held, easing with the press motion (at once with Reduce
// Motion). Attach it to any button and apply it before painting the content.
class OV3CtaPressStyle : public QObject
{
    Q_OBJECT
public:
    explicit OV3CtaPressStyle(QAbstractButton* button);

    qreal scale() const { return scale_.value(); }
    // Scales the painter about the centre of content.
    void apply(QPainter& painter, const QRectF& content) const;
    OV3Transition& transition() { return scale_; }

Q_SIGNALS:
    void changed();

private:
    OV3Transition scale_;
};
