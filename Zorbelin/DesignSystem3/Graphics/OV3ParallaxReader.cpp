/*
 * Turns pointer positions over the widget into an eased cursor and passes its changes on. Hover
 * and move events set target_ and start the x_ and y_ transitions, whose changed signals run
 * cursorChanged(); that hands the tilt to the effect and the cursor to the follower. The parallax
 * switch is asked again at each event and each transform, so its answer may change while the
 * widget lives.
 */
#include "DesignSystem3/Graphics/OV3ParallaxReader.h"

#include "DesignSystem3/Graphics/OV3ParallaxGeometry.h"
#include "DesignSystem3/Motion/OV3Motion.h"

#include <QEvent>
#include <QGraphicsEffect>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>

// Draws the content's own offscreen rendering through the projective tilt; the content keeps
// its geometry and input, only its picture turns.
class OV3TiltEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setTransform(const QTransform& transform)
    {
        if (transform == transform_)
            return;
        transform_ = transform;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        // With parallax off the transform is the identity, and drawing the source directly avoids
        // resampling it.
        if (transform_.isIdentity()) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        // Combined with the painter's transform, not replacing it, so the content keeps its place;
        // picture and offset are in logical coordinates to match.
        painter->setTransform(transform_, true);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    QTransform transform_;
};

OV3ParallaxReader::OV3ParallaxReader(bool tilt, QWidget* content, Content follow, QWidget* parent)
    : QWidget(parent)
    , tilt_(tilt)
    , content_(content)
    , follow_(std::move(follow))
    , x_(0, this)
    , y_(0, this)
    , parallaxSwitch_([] { return OV3Motion::parallax(); })
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (content_) {
        content_->setParent(this);
        // Moves over the content must reach the reader: a child without tracking would
        // swallow them.
        content_->setMouseTracking(true);
        // Reaches descendants at every depth, but just those that exist now, so the content should
        // be built before it is handed over.
        for (QWidget* child : content_->findChildren<QWidget*>())
            child->setMouseTracking(true);
        content_->setGeometry(rect());
        if (tilt_) {
            effect_ = new OV3TiltEffect(content_);
            content_->setGraphicsEffect(effect_);
        }
    }
    for (OV3Transition* axis : { &x_, &y_ })
        connect(axis, &OV3Transition::changed, this, &OV3ParallaxReader::cursorChanged);
}

QPointF OV3ParallaxReader::cursor() const
{
    return { x_.value(), y_.value() };
}

QTransform OV3ParallaxReader::contentTransform() const
{
    if (!tilt_ || !parallaxOn())
        return {};
    return OV3ParallaxGeometry::transform(OV3ParallaxGeometry::tilt(cursor()), QSizeF(size()));
}

void OV3ParallaxReader::setClock(OV3Transition::Clock clock)
{
    x_.setClock(clock);
    y_.setClock(std::move(clock));
}

void OV3ParallaxReader::setParallaxSwitch(std::function<bool()> allowed)
{
    // Applied at once: a switch that now refuses flattens the content without waiting for a
    // pointer event.
    parallaxSwitch_ = std::move(allowed);
    cursorChanged();
}

bool OV3ParallaxReader::parallaxOn() const
{
    // An empty function counts as off; calling it would throw.
    return parallaxSwitch_ && parallaxSwitch_();
}

bool OV3ParallaxReader::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::MouseMove:
        if (parallaxOn()) {
            // Hover and mouse events share this base class, so one cast serves all three cases. In
            // a 400 × 200 area, a pointer at (300, 50) gives the cursor (0.5, -0.5), a tilt of
            // 1.75 degrees about both axes.
            const QPointF at = static_cast<QSinglePointEvent*>(event)->position();
            moveCursor(OV3ParallaxGeometry::cursor(at, QSizeF(size())), OV3Motion::orbHover());
        }
        break;
    case QEvent::HoverLeave:
        if (parallaxOn())
            moveCursor({}, OV3Motion::orbRelease());
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void OV3ParallaxReader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (content_)
        content_->setGeometry(rect());
    // The tilt's centre and perspective depend on the size, so an unchanged cursor still needs a
    // new transform.
    cursorChanged();
}

void OV3ParallaxReader::moveCursor(QPointF cursor, const OV3Animation& animation)
{
    // Compared with the target, not the eased value, so a repeated position does not restart a
    // running animation.
    if (cursor == target_)
        return;
    target_ = cursor;
    x_.animateTo(cursor.x(), animation);
    y_.animateTo(cursor.y(), animation);
}

void OV3ParallaxReader::cursorChanged()
{
    if (effect_)
        effect_->setTransform(contentTransform());
    if (follow_)
        follow_(cursor());
}
