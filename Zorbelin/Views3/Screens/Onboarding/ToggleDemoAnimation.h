#pragma once

#include "Views3/Screens/Onboarding/ToggleDemoTimeline.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

// A miniature of our row in the System Settings list, in which a pointer turns the switch
// on, again and again. The loop runs only while the view is on screen; with reduced motion
// (read when it comes on screen) the switch simply stands on.
class ToggleDemoAnimation : public QWidget
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit ToggleDemoAnimation(std::optional<QString> applicationPath, QWidget* parent = nullptr);

    void setClock(Clock clock);

    ToggleDemoFrame frame() const;
    double cursorOffset() const { return frame().cursorOffset; }
    bool isOn() const { return frame().isOn; }
    bool pressed() const { return frame().pressed; }
    bool isLooping() const { return frames_.isActive(); }
    bool showsApplicationIcon() const { return applicationPath_.has_value(); }

    QSize sizeHint() const override { return { 260, 38 }; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintSwitch(QPainter& painter, const QRectF& box, const ToggleDemoFrame& frame) const;
    void paintPointer(QPainter& painter, const QRectF& box, const ToggleDemoFrame& frame) const;

    std::optional<QString> applicationPath_;
    Clock clock_;
    QTimer frames_;
    qint64 startedAt_ = 0;
    bool reduceMotion_ = false;
};
