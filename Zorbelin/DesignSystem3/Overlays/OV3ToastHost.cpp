/*
 * Keeps the cards on the root in step with the centre's current item. Each change of the item
 * sends the old card out and brings a new one in, and every card owns a transition that drives its
 * own slide, so a leaving card can finish while another arrives. Each frame of a slide, and each
 * resize, move or layout request of the root or area, works the card's place out anew.
 */
#include "DesignSystem3/Overlays/OV3ToastHost.h"

#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Overlays/OV3ToastView.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Surfaces/OV3FooterBar.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace
{

// How far in a card is, 0 below the root's bottom edge and 1 at its place.
OV3Transition* slide(const OV3ToastView* card)
{
    // The name ties this lookup to the transition made in enter; place also copes with a card that
    // has none.
    return card->findChild<OV3Transition*>(QStringLiteral("slide"), Qt::FindDirectChildrenOnly);
}

} // namespace

OV3ToastHost::OV3ToastHost(OV3ToastCenter& center, QWidget* root)
    : QObject(root)
    , center_(center)
    , root_(root)
{
    root->installEventFilter(this);
    connect(&center_, &OV3ToastCenter::currentChanged, this, &OV3ToastHost::follow);
    // The centre may already have a current item, for which no signal will come.
    follow();
}

void OV3ToastHost::setClock(OV3Transition::Clock clock)
{
    clock_ = std::move(clock);
}

void OV3ToastHost::follow()
{
    const auto& current = center_.current();
    // Compared by id, so a signal that leaves the same item current keeps its card. Clearing card_
    // only forgets the card: it stays a child of the root until its slide out ends.
    if (card_ && (!current || card_->item().id != current->id)) {
        leave(card_);
        card_.clear();
    }
    if (current && !card_)
        enter();
}

void OV3ToastHost::enter()
{
    OV3ToastCenter* center = &center_;
    auto* card = new OV3ToastView(
        *center_.current(), [center] { center->dismiss(); },
        [center](bool hovering) { center->setHovering(hovering); }, root_);
    card->setClock(clock_);
    // A child of the card, so it goes when the card goes. It starts at 0, below the root's bottom
    // edge.
    auto* motion = new OV3Transition(0, card);
    motion->setObjectName(QStringLiteral("slide"));
    motion->setClock(clock_);
    connect(motion, &OV3Transition::changed, card, [this, card] { place(card); });
    card_ = card;
    // Placed before it is shown, so the card does not appear first at a default position.
    place(card);
    card->show();
    card->raise();
    // Made last, the card's buttons would come last in the window's Tab order, past every
    // control of the screen, and the card would be gone before a keyboard got there: they
    // come next after the focused control instead.
    QWidget* focused = QApplication::focusWidget();
    // With the focus outside the root, the order is left as it is.
    if (focused && root_->isAncestorOf(focused)) {
        QWidget* after = focused;
        for (QWidget* control : { static_cast<QWidget*>(card->actionButton()),
                 static_cast<QWidget*>(card->closeButton()) }) {
            // A card without an action may have no action button; the close button then follows
            // the focused control directly.
            if (!control)
                continue;
            QWidget::setTabOrder(after, control);
            after = control;
        }
    }
    // Tooltips stay above the toasts.
    if (auto* tooltips
        = root_->findChild<OVInstantTooltipHost*>(QString(), Qt::FindDirectChildrenOnly))
        tooltips->raise();
    motion->change(1, OV3Motion::toastIn());
}

void OV3ToastHost::leave(OV3ToastView* card)
{
    OV3Transition* motion = slide(card);
    // The leaving card no longer takes the pointer: hovering it must not hold the next one.
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Connected before the motion starts, because with Reduce Motion the change below jumps and
    // signals at once, and that signal may be the only one. deleteLater is needed because the
    // signal comes from a child of the card, which must outlive its own emission.
    connect(motion, &OV3Transition::changed, card, [card, motion] {
        if (!motion->isRunning() && motion->value() <= 0)
            card->deleteLater();
    });
    motion->change(0, OV3Motion::toastIn());
}

void OV3ToastHost::setArea(QWidget* area)
{
    if (area_)
        area_->removeEventFilter(this);
    area_ = area;
    if (area_)
        area_->installEventFilter(this);
    relayout();
}

QRect OV3ToastHost::placeFor(int height) const
{
    QRect area = root_->rect();
    // The area is brought into the root's coordinates and cut to what lies within the root; a
    // hidden area counts as the whole root.
    if (area_ && area_->isVisible())
        area = QRect(area_->mapTo(root_, QPoint()), area_->size()).intersected(area);
    // The lowest footer bar in sight at the area's foot: the card stands above it.
    int bottom = area.bottom() + 1;
    if (area_) {
        for (const OV3FooterBar* footer : area_->findChildren<OV3FooterBar*>()) {
            if (!footer->isVisible())
                continue;
            const int top = footer->mapTo(root_, QPoint()).y();
            // Only a footer that starts below the area's middle counts. In an area from 0 to 600
            // with a footer at 550, a card 80 high gets its top at 550 - 24 - 80 = 446.
            if (top > area.center().y())
                bottom = std::min(bottom, top);
        }
    }
    const int width = std::min(OV3ToastView::kMaxWidth, area.width());
    return { area.left() + (area.width() - width) / 2, bottom - kBottomPadding - height, width,
        height };
}

void OV3ToastHost::place(OV3ToastView* card) const
{
    // The width comes first, since the card's height depends on it.
    const int width = std::min(
        OV3ToastView::kMaxWidth, area_ && area_->isVisible() ? area_->width() : root_->width());
    QRect at = placeFor(card->heightForWidth(width));
    const qreal progress = slide(card) ? slide(card)->value() : 1;
    const int below = root_->height();
    // Runs from the root's bottom edge to the final place: with a root 600 high and a place at
    // 496, a progress of 0 gives 600, 0.5 gives 548 and 1 gives 496.
    at.moveTop(int(std::lround(below + (at.top() - below) * progress)));
    card->setGeometry(at);
}

void OV3ToastHost::relayout()
{
    // Goes through the root's children rather than card_, so that cards on their way out move too.
    for (auto* card : root_->findChildren<OV3ToastView*>(Qt::FindDirectChildrenOnly))
        place(card);
}

bool OV3ToastHost::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == root_ || watched == area_)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::LayoutRequest))
        relayout();
    return QObject::eventFilter(watched, event);
}
