#pragma once

#include "DesignSystem3/Motion/OV3Animation.h"

#include <QObject>
#include <QTimer>

#include <functional>

// A number that moves to its targets along a motion, measured on a clock a test can replace,
// so that a frame at any moment can be drawn exactly.
class OV3Transition : public QObject
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit OV3Transition(qreal value = 0, QObject* parent = nullptr);

    static Clock systemClock();
    void setClock(Clock clock);

    qreal value() const;
    qreal target() const { return to_; }
    bool isRunning() const;

    // Moves to target along the motion, starting from where the value is now.
    void animateTo(qreal target, const OV3Animation& animation);
    // Sets the value at once.
    void jumpTo(qreal target);
    // Jumps when the user has asked to reduce motion (read now), animates otherwise.
    void change(qreal target, const OV3Animation& animation);
    // The least change of the value that shows (a pixel along a ring's arc, say): while
    // moving, a frame comes only once the value has moved that far, or at the end. 0, the
    // default, gives a frame every 16 ms.
    void setStep(qreal step);
    // Milliseconds from now to the next frame while moving; 0 at rest.
    qint64 nextFrameIn() const;

Q_SIGNALS:
    // Emitted on every frame while moving and once on every jump.
    void changed();

private:
    void tick();
    qreal valueAt(qint64 elapsed) const;

    Clock clock_;
    QTimer frames_;
    qreal from_ = 0;
    qreal to_ = 0;
    qint64 start_ = 0;
    OV3Animation animation_;
    qreal step_ = 0;
};
