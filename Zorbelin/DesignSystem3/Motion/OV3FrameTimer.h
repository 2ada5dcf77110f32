#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <type_traits>

class QWidget;

// Redraws a view with the clock, at most 30 times a second, while it is shown and something
// in it moves. Under Reduce Motion nothing is redrawn; a check once a second notices when
// motion is allowed again. A view whose frame costs much names what it shows with a frame
// key, and a tick redraws it only when the key has changed, so motion slower than the clock
// is drawn at its own pace; while the key stays, the ticks slow down too.
class OV3FrameTimer : public QObject
{
    Q_OBJECT
public:
    // redraw repaints the view (its update() when none is given).
    OV3FrameTimer(QWidget* view, std::function<bool()> moving, std::function<void()> redraw = {});

    // The drawn state at this moment, to the precision it is seen at; a tick that finds the key
    // of the last frame drawn draws nothing. Frames forced by a start or a stop are drawn
    // whatever their key.
    template <class KeyOf> void setFrameKey(KeyOf key)
    {
        using Key = std::invoke_result_t<KeyOf&>;
        keyChanged_ = [key = std::move(key), drawn = std::optional<Key>()]() mutable {
            Key now = key();
            if (drawn == now)
                return false;
            drawn = std::move(now);
            return true;
        };
    }
    // For a view whose motion stays under Reduce Motion (slower, or only while work runs):
    // it is then redrawn with the clock while it moves, as at any other time.
    void setRunsUnderReducedMotion(bool runs);

    // To be called when what moves may have changed.
    void refresh();
    // Whether the view is being redrawn with the clock now.
    bool isTicking() const;

    // The time to the next tick now: a frame, or longer while the frame key has not changed.
    int periodMs() const { return timer_.interval(); }

    // A turn of degrees counted in the steps a point at radius (in points) takes to move one
    // device pixel along its circle: the key of a turning arc, at the precision it is seen at.
    static qint64 turnStep(qreal degrees, qreal radius, qreal pixelRatio);

    static constexpr int framePeriodMs = 1000 / 30;
    static constexpr int slowestPeriodMs = 100;
    static constexpr int reducedCheckMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the frame key changed (always, without one).
    bool draw(bool forced);

    QWidget* view_;
    std::function<bool()> moving_;
    std::function<void()> redraw_;
    std::function<bool()> keyChanged_;
    bool runsReduced_ = false;
    // Under Reduce Motion: the timer only checks, once a second, whether motion is back.
    bool waitingForMotion_ = false;
    QTimer timer_;
};
