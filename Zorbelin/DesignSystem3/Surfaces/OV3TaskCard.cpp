/*
 * Turns a content widget into one large button by keeping that widget hidden and rendering it
 * inside the card's own painting. Hover and press each drive a transition, and a change in either
 * repaints through the overflow object, whose callback is paintCard. That callback applies the
 * lift and press to the painter first, so glass, content, border and ring move as one. Layout
 * works apart from this: the size methods and resizeEvent use the resting card and ignore the
 * lift.
 */
#include "DesignSystem3/Surfaces/OV3TaskCard.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem3/Controls/OV3CtaPressStyle.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QLayout>
#include <QPainter>

#include <cmath>

namespace
{

// Room for the hovered shadow, which falls below the card, the lift and the focus ring: no
// more, since whatever lies in that room is drawn again with the card.
QMargins overflowFor()
{
    const OV3GlassLook look = OV3GlassLook::taskCard(true);
    const qreal blur = OV3Blur::shadowReach(look.shadowRadius);
    const qreal ring = OV3FocusRing::kGap + OV3FocusRing::kWidth;
    // The offset moves the shadow down, so it takes from the room above and adds to the room
    // below. With a reach of 20, an offset of (0, 8) and a narrower ring, the sides get 20, the
    // top 12 + 3 = 15 and the bottom 28.
    const int side = int(std::ceil(std::max(blur + std::abs(look.shadowOffset.x()), ring)));
    const int top
        = int(std::ceil(std::max(blur - look.shadowOffset.y(), ring) + OV3TaskCard::kLift));
    const int bottom = int(std::ceil(blur + look.shadowOffset.y()));
    return { side, top, side, bottom };
}

} // namespace

OV3TaskCard::OV3TaskCard(std::function<void()> action, QWidget* content, qreal minHeight,
    qreal padding, qreal radius, QWidget* parent)
    : QAbstractButton(parent)
    , action_(std::move(action))
    , content_(content)
    , minHeight_(minHeight)
    , padding_(padding)
    , radius_(radius)
    , hover_(0, this)
    , press_(new OV3CtaPressStyle(this))
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The content is drawn by the card, never on its own, so it moves with the lift and press.
    content_->setParent(this);
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden, the content is skipped by Qt's own painting of child widgets, yet render() can still
    // draw it.
    content_->hide();
    overflow_ = new OV3Overflow(this, overflowFor(),
        [this](QPainter& painter, const QRectF& body) { paintCard(painter, body); });
    // Calling an empty std::function throws, so a card without an action gets no connection.
    if (action_)
        connect(this, &QAbstractButton::clicked, this, [this] { action_(); });
    connect(&hover_, &OV3Transition::changed, overflow_, qOverload<>(&OV3Overflow::update));
    connect(press_, &OV3CtaPressStyle::changed, overflow_, qOverload<>(&OV3Overflow::update));
}

void OV3TaskCard::setClock(const OV3Transition::Clock& clock)
{
    hover_.setClock(clock);
    // Lift and press share one clock, so they advance on the same time.
    press_->transition().setClock(clock);
}

qreal OV3TaskCard::lift() const
{
    return kLift * hover_.value();
}

void OV3TaskCard::refresh()
{
    // A hidden widget's own update requests paint nothing, so whoever changes the content must
    // call this; the new content may also need another height.
    updateGeometry();
    overflow_->update();
}

QRect OV3TaskCard::contentRect(const QRect& body) const
{
    const int inset = int(std::lround(padding_));
    return body.adjusted(inset, inset, -inset, -inset);
}

int OV3TaskCard::heightForWidth(int width) const
{
    const int inset = int(std::lround(padding_));
    // A negative answer means the content's height does not depend on width, and its size hint is
    // used instead. With padding 12 and width 200, the content is asked at 176; an answer of 50
    // gives 74, unless the minimum height is larger.
    const int inner = content_ ? content_->heightForWidth(width - 2 * inset) : -1;
    const int natural
        = (inner >= 0 ? inner : (content_ ? content_->sizeHint().height() : 0)) + 2 * inset;
    return std::max(natural, int(std::ceil(minHeight_)));
}

QSize OV3TaskCard::sizeHint() const
{
    const int inset = int(std::lround(padding_));
    const QSize inner = content_ ? content_->sizeHint() : QSize();
    const int width = inner.width() + 2 * inset;
    return { width, heightForWidth(width) };
}

void OV3TaskCard::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (content_) {
        // At its own height in the top-leading corner; the card may be taller.
        const QRect inner = contentRect(rect());
        const int natural = content_->hasHeightForWidth() ? content_->heightForWidth(inner.width())
                                                          : content_->sizeHint().height();
        content_->setGeometry(inner.x(), inner.y(), inner.width(), natural);
        // A hidden widget's resize event is held back until it is shown, so the layout is run here
        // to place the children before they are rendered.
        if (content_->layout())
            content_->layout()->activate();
    }
}

void OV3TaskCard::setHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    // Border, highlight and shadow follow the pointer always; the card rises only with motion.
    if (OV3Motion::reduceMotion())
        hover_.jumpTo(0);
    else
        hover_.animateTo(hovered ? 1 : 0, OV3Motion::card());
    // Needed besides the transition's signal: under reduced motion the lift may stay at 0 while
    // the look still changes.
    overflow_->update();
}

void OV3TaskCard::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void OV3TaskCard::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

bool OV3TaskCard::hitButton(const QPoint& pos) const
{
    // Tests the resting outline, so clicks in the cut-off corners miss and the target does not
    // shift with the lift.
    return OV3Shapes::continuousRect(QRectF(rect()), radius_).contains(QPointF(pos));
}

void OV3TaskCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

void OV3TaskCard::paintCard(QPainter& painter, const QRectF& body)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0, -lift());
    press_->apply(painter, body);
    const OV3GlassLook glass = look();
    glass.paintBackground(painter, body, radius_);
    if (content_) {
        // The rounded clip must end with the content, or it would also cut the focus ring, which
        // lies outside the body.
        painter.save();
        painter.setClipPath(OV3Shapes::continuousRect(body, radius_), Qt::IntersectClip);
        const QPoint offset = (body.topLeft() + QPointF(padding_, padding_)).toPoint();
        content_->render(&painter, offset, QRegion(), QWidget::DrawChildren);
        painter.restore();
    }
    glass.paintBorder(painter, body, radius_);
    const qreal gap = OV3FocusRing::kGap;
    // The radius grows by the same gap as the rectangle, keeping the ring's corners parallel to
    // the card's.
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(body.adjusted(-gap, -gap, gap, gap), radius_ + gap));
}
