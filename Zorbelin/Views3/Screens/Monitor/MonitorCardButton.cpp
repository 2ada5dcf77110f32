/*
 * Turns a glass card into a button by keeping one stored action that both mouse and keyboard reach
 * through the same trigger. Setting the action also decides whether the card can take focus, and
 * focus in turn shows or hides a ring laid over the content. Events the button does not use go on
 * to the base card.
 */
#include "Views3/Screens/Monitor/MonitorCardButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3KeepOnTop.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

class MonitorCardButton::Ring : public QWidget
{
public:
    explicit Ring(MonitorCardButton* card)
        : QWidget(card)
        , card_(card)
    {
        // The ring covers the whole card, so without this it would take the clicks meant for the
        // card.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The outline moves in by half the ring's width and the corner radius shrinks by as much,
        // keeping the corners concentric; a radius smaller than the inset becomes 0 rather than
        // negative.
        const qreal inset = OV3FocusRing::kWidth / 2;
        OV3FocusRing::paint(painter, *card_,
            OV3Shapes::continuousRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset),
                std::max<qreal>(0, card_->radius() - inset)));
    }

private:
    MonitorCardButton* card_;
};

MonitorCardButton::MonitorCardButton(qreal radius, qreal padding, QWidget* parent)
    : OV3GlassCard(radius, padding, parent)
    , ring_(new Ring(this))
{
    setFocusPolicy(Qt::NoFocus);
    ov3KeepOnTop(ring_);
    // Shown only while it has a ring to draw: a layer over the whole card would otherwise be
    // drawn again for every live figure that changes under it.
    ring_->hide();
}

void MonitorCardButton::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    // An empty function turns the button off again: the card leaves the focus order and gets the
    // plain arrow back.
    setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MonitorCardButton::trigger()
{
    if (action_)
        action_();
}

void MonitorCardButton::mousePressEvent(QMouseEvent* event)
{
    pressed_ = action_ && event->button() == Qt::LeftButton;
    if (!pressed_)
        OV3GlassCard::mousePressEvent(event);
}

void MonitorCardButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A press dragged off the card before release is no click, as with any button.
    const bool click = pressed_ && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    // Cleared before the action runs, and by the release of any button, so a press counts for one
    // click at most.
    pressed_ = false;
    if (click)
        trigger();
    else
        OV3GlassCard::mouseReleaseEvent(event);
}

void MonitorCardButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (action_) {
            trigger();
            return;
        }
        break;
    default:
        break;
    }
    OV3GlassCard::keyPressEvent(event);
}

void MonitorCardButton::focusInEvent(QFocusEvent* event)
{
    OV3GlassCard::focusInEvent(event);
    ring_->show();
}

void MonitorCardButton::focusOutEvent(QFocusEvent* event)
{
    OV3GlassCard::focusOutEvent(event);
    ring_->hide();
}

void MonitorCardButton::resizeEvent(QResizeEvent* event)
{
    OV3GlassCard::resizeEvent(event);
    // No layout manages the ring, so it follows the card's size here.
    ring_->setGeometry(rect());
    ring_->raise();
}
