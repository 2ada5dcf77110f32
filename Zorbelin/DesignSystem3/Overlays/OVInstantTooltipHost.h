#pragma once

#include "DesignSystem3/Overlays/OVInstantTooltipCenter.h"

#include <QPointer>
#include <QWidget>

class OVInstantTooltipBubble;

// The tooltip layer of one window: it owns the window's centre and draws its bubble above
// everything else in the root, toasts included. It never takes the pointer, so clicks and
// hovering reach the controls below.
class OVInstantTooltipHost : public QWidget
{
    Q_OBJECT
public:
    // Puts a host over root, which it covers for as long as both live.
    explicit OVInstantTooltipHost(QWidget* root);

    OVInstantTooltipCenter& center() { return center_; }
    // The host at the root of the widget's window; none when no host is above it.
    static OVInstantTooltipHost* of(const QWidget* widget);
    // The bubble on show, for tests and screenshots; none while no tooltip is current.
    const OVInstantTooltipBubble* bubble() const { return bubble_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followRoot();
    void placeBubble();

    OVInstantTooltipCenter center_;
    OVInstantTooltipBubble* bubble_ = nullptr;
};
