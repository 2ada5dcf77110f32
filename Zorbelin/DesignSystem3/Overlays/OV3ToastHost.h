#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class OV3ToastCenter;
class OV3ToastView;
class QWidget;

// Lays the centre's current toast over the root, centred 24 pt above its bottom edge, or,
// given an area, centred across the area and 24 pt above its bottom or above the footer bar
// shown at its foot, so the card hides neither the footer's buttons nor what lies beside the
// area. Each item is a card of its own that slides in from the bottom and out again (at once
// with Reduce Motion). Only the card takes the pointer; nothing covers the rest of the root.
class OV3ToastHost : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBottomPadding = 24;

    // The centre is observed, not owned: the window that owns it outlives the host.
    OV3ToastHost(OV3ToastCenter& center, QWidget* root);

    // The card of the current item; none while nothing is shown.
    OV3ToastView* card() const { return card_; }
    void setClock(OV3Transition::Clock clock);
    // The part of the root the cards belong to, a widget inside it; none means the root.
    void setArea(QWidget* area);
    // Where a card of that height sits at its place, in the root's coordinates.
    QRect placeFor(int height) const;
    // Puts every card where it belongs at this moment of its slide.
    void relayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void enter();
    void leave(OV3ToastView* card);
    void place(OV3ToastView* card) const;

    OV3ToastCenter& center_;
    QWidget* root_;
    QPointer<QWidget> area_;
    QPointer<OV3ToastView> card_;
    OV3Transition::Clock clock_ = OV3Transition::systemClock();
};
