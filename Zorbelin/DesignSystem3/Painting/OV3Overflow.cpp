/*
 * Lets a widget paint beyond its own edges through a second, larger widget stacked beneath it. The
 * layer belongs to the owner's parent, or to a host further up, and calls the paint function with
 * the owner's rectangle in its own coordinates. attach() decides where the layer lives and
 * follow() copies the owner's geometry, stacking and visibility; the event filter runs them again
 * when the owner or an ancestor in between changes.
 */
#include "DesignSystem3/Painting/OV3Overflow.h"

#include <QEvent>
#include <QPainter>

// The widget under the owner. It takes neither mouse nor focus, so input in the margins is not
// caught by it.
class OV3Overflow::Layer : public QWidget
{
public:
    Layer(OV3Overflow* overflow, QWidget* parent)
        : QWidget(parent)
        , overflow_(overflow)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!overflow_)
            return;
        QPainter painter(this);
        const QMargins m = overflow_->margins();
        // Removing the margins gives back the owner's rectangle: with 10 on each side, a 120 by 50
        // layer yields a body at (10, 10) of 100 by 30.
        const QRectF body(
            m.left(), m.top(), width() - m.left() - m.right(), height() - m.top() - m.bottom());
        overflow_->paint_(painter, body);
    }

private:
    QPointer<OV3Overflow> overflow_;
};

OV3Overflow::OV3Overflow(QWidget* owner, QMargins margins, Paint paint)
    : QObject(owner)
    , owner_(owner)
    , margins_(margins)
    , paint_(std::move(paint))
{
    owner_->installEventFilter(this);
    attach();
}

OV3Overflow::~OV3Overflow()
{
    // The layer is a child of the owner's parent or host, not of this object, so it must be
    // deleted here.
    delete layer_.data();
}

QWidget* OV3Overflow::layerParent() const
{
    // A host counts only while it is an ancestor of the owner, because mapTo() and the stacking
    // walk in follow() need one.
    return host_ && host_->isAncestorOf(owner_) ? host_.data() : owner_->parentWidget();
}

void OV3Overflow::setHost(QWidget* host)
{
    if (host == host_)
        return;
    for (const QPointer<QWidget>& ancestor : std::as_const(between_))
        if (ancestor)
            ancestor->removeEventFilter(this);
    between_.clear();
    host_ = host;
    // Moving a container between owner and host moves the owner within the host without a Move
    // event for the owner, so these containers are watched too.
    for (QWidget* ancestor = owner_->parentWidget(); ancestor && ancestor != layerParent();
         ancestor = ancestor->parentWidget()) {
        ancestor->installEventFilter(this);
        between_ << ancestor;
    }
    attach();
    follow();
}

void OV3Overflow::attach()
{
    QWidget* parent = layerParent();
    if (layer_ && layer_->parentWidget() == parent)
        return;
    // A layer under the wrong parent is replaced, not moved; an owner without a parent is left
    // with none.
    delete layer_.data();
    if (!parent)
        return;
    layer_ = new Layer(this, parent);
    follow();
}

void OV3Overflow::follow()
{
    if (!layer_)
        return;
    QWidget* parent = layer_->parentWidget();
    layer_->setGeometry(
        QRect(owner_->mapTo(parent, QPoint()), owner_->size()).marginsAdded(margins_));
    // Under the owner, or under the container in the host that holds it.
    QWidget* above = owner_;
    // Only siblings can be stacked against each other, so this climbs to the ancestor that is a
    // direct child of the layer's parent.
    while (above->parentWidget() != parent)
        above = above->parentWidget();
    layer_->stackUnder(above);
    layer_->setVisible(owner_->isVisibleTo(parent));
}

void OV3Overflow::update()
{
    owner_->update();
    if (layer_)
        layer_->update();
}

void OV3Overflow::update(const QRect& rect)
{
    owner_->update(rect);
    // The owner's origin lies at (left, top) inside the layer, so the rectangle is shifted by
    // those margins.
    if (layer_)
        layer_->update(rect.translated(margins_.left(), margins_.top()));
}

void OV3Overflow::setMargins(QMargins margins)
{
    margins_ = margins;
    follow();
    update();
}

void OV3Overflow::paintInOwner(QPainter& painter)
{
    if (!isActive())
        paint_(painter, QRectF(owner_->rect()));
}

bool OV3Overflow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != owner_ && layer_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    }
    if (watched == owner_) {
        switch (event->type()) {
        case QEvent::ParentChange:
            attach();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        // An owner hidden or shown while its parent is not on screen gets no Hide or Show,
        // only these; the layer must take the same state, or it paints a hidden owner.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::ZOrderChange:
            follow();
            break;
        // The layer draws the owner's focus ring too.
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ov3HostOverflow(QWidget* owner, QWidget* host)
{
    if (auto* overflow = owner->findChild<OV3Overflow*>(QString(), Qt::FindDirectChildrenOnly))
        overflow->setHost(host);
}
