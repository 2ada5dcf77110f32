#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

// Redraws a view with the clock, at most 30 times a second, while it is shown and something
// in it moves. Under Reduce Motion nothing is redrawn; a check once a second notices when
// motion is allowed again.
class OV3FrameTimer : public QObject
{
    Q_OBJECT
public:
    // redraw repaints the view (its update() when none is given).
    OV3FrameTimer(QWidget* view, std::function<bool()> moving, std::function<void()> redraw = {});

    // To be called when what moves may have changed.
    void refresh();
    // Whether the view is being redrawn with the clock now.
    bool isTicking() const;

    static constexpr int framePeriodMs = 1000 / 30;
    static constexpr int reducedCheckMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* view_;
    std::function<bool()> moving_;
    std::function<void()> redraw_;
    QTimer timer_;
};
