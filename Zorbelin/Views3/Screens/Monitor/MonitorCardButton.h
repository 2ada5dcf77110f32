#pragma once

#include "DesignSystem3/Surfaces/OV3GlassCard.h"

#include <functional>

// A glass card whose whole surface is one button once it has an action: a click, or Space
// or Return while it has the keyboard focus, runs the action. The card clips its content to
// its outline, so the focus ring is drawn just inside that outline, over the content.
class MonitorCardButton : public OV3GlassCard
{
    Q_OBJECT
public:
    MonitorCardButton(qreal radius, qreal padding, QWidget* parent = nullptr);

    // Without an action the card takes no focus and ignores clicks.
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }
    void trigger();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Ring;

    std::function<void()> action_;
    bool pressed_ = false;
    Ring* ring_;
};
