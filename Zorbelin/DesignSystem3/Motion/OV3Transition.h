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

Q_SIGNALS:
    // Emitted on every frame while moving and once on every jump.
    void changed();

private:
    void tick();

    Clock clock_;
    QTimer frames_;
    qreal from_ = 0;
    qreal to_ = 0;
    qint64 start_ = 0;
    OV3Animation animation_;
};
