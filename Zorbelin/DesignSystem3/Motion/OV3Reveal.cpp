/*
 * Turns one number between 0 and 1 into the height, opacity and visibility of the content.
 * Presenting and dismissing only set the target of motion_; its changed signal brings showFrame,
 * which stores the number in shown_. The size hints scale by shown_, so the layout above gives the
 * reveal its new height, and the resize places the content again.
 */
#include "DesignSystem3/Motion/OV3Reveal.h"

#include "DesignSystem3/Motion/OV3Motion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>

OV3Reveal::OV3Reveal(QWidget* content, Entry entry, QWidget* parent)
    : QWidget(parent)
    , content_(content)
    , entry_(entry)
    , fade_(new QGraphicsOpacityEffect(content))
{
    content_->setParent(this);
    // Drawn straight when at rest: an effect repaints through an offscreen picture.
    fade_->setEnabled(false);
    content_->setGraphicsEffect(fade_);
    connect(&motion_, &OV3Transition::changed, this, &OV3Reveal::showFrame);
    hide();
}

void OV3Reveal::setClock(const OV3Transition::Clock& clock)
{
    motion_.setClock(clock);
    showFrame();
}

void OV3Reveal::present(const OV3Animation& animation)
{
    follow(animation, 1);
}

void OV3Reveal::dismiss(const OV3Animation& animation)
{
    follow(animation, 0);
}

void OV3Reveal::follow(const OV3Animation& animation, qreal target)
{
    // A repeated call for the same target must not restart a motion under way. If the motion has
    // run out but its last frame is not drawn yet, shown_ still differs and the call goes on to
    // draw it.
    if (motion_.target() == target && (motion_.isRunning() || shown_ == target))
        return;
    if (animation.totalMs() <= 0 || OV3Motion::reduceMotion())
        motion_.jumpTo(target);
    else
        motion_.animateTo(target, animation);
}

qreal OV3Reveal::opacity() const
{
    // isHidden looks at this widget's own flag, so the answer does not depend on whether the
    // window is shown.
    if (isHidden())
        return 0;
    return fade_->isEnabled() ? fade_->opacity() : 1;
}

void OV3Reveal::showFrame()
{
    const qreal now = std::clamp(motion_.value(), 0.0, 1.0);
    const bool moving = motion_.isRunning();
    const bool changedSize = now != shown_;
    shown_ = now;
    fade_->setOpacity(now);
    fade_->setEnabled(moving && now < 1);
    const bool wasGone = isHidden();
    // The first frame of coming in has the value 0; the target keeps the widget visible then,
    // while a dismissal that reaches 0 hides it.
    setVisible(now > 0 || isPresented());
    if (changedSize || wasGone != isHidden()) {
        updateGeometry();
        placeContent();
    }
    if (isHidden() && !wasGone)
        Q_EMIT gone();
}

int OV3Reveal::fullHeight(int width) const
{
    return content_->hasHeightForWidth() ? content_->heightForWidth(width)
                                         : content_->sizeHint().height();
}

int OV3Reveal::heightForWidth(int width) const
{
    return int(std::lround(fullHeight(width) * shown_));
}

QSize OV3Reveal::sizeHint() const
{
    const QSize full = content_->sizeHint();
    return { full.width(), int(std::lround(full.height() * shown_)) };
}

QSize OV3Reveal::minimumSizeHint() const
{
    return { content_->minimumSizeHint().width(), 0 };
}

void OV3Reveal::placeContent()
{
    const int full = fullHeight(width());
    // With content 80 high and 20 open, fromTop puts the content at -60, so its lowest 20 rows
    // show; inPlace leaves it at 0 and shows the topmost 20.
    const int top = entry_ == Entry::fromTop ? height() - full : 0;
    content_->setGeometry(0, top, width(), full);
}

void OV3Reveal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

bool OV3Reveal::event(QEvent* event)
{
    // The content asks for another size when its text changes.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        placeContent();
    }
    return QWidget::event(event);
}
