/*
 * Wraps a content widget in a painted glass surface that may act as a button. Whether an action
 * was given at construction decides the rest: only then are the press style, the hover transition
 * and the click connected, and only then does the pointer change the look. Both animations report
 * their changes as repaints, and painting reads the hover value afresh each time. Size questions
 * are passed on to the layout around the content.
 */
#include "Views3/MenuBarCard3.h"

#include "DesignSystem3/Controls/OV3CtaPressStyle.h"
#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Surfaces/OV3GlassLook.h"
#include "DesignSystem3/Theme/OV3Palette.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace
{

constexpr qreal cardRadius = 16;

} // namespace

MenuBarCard3::MenuBarCard3(QWidget* content, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , content_(content)
    , action_(std::move(action))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(content_);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Nothing is connected for a plain surface and press_ stays null, so paintEvent has to test
    // it.
    if (!action_) {
        setFocusPolicy(Qt::NoFocus);
        // Mouse events must still arrive here, since a transparent parent would also cut off the
        // buttons inside the content.
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        return;
    }
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    press_ = new OV3CtaPressStyle(this);
    connect(press_, &OV3CtaPressStyle::changed, this, qOverload<>(&QWidget::update));
    connect(&hover_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { action_(); });
}

QSize MenuBarCard3::sizeHint() const
{
    return layout()->sizeHint();
}

QSize MenuBarCard3::minimumSizeHint() const
{
    return layout()->minimumSize();
}

bool MenuBarCard3::hasHeightForWidth() const
{
    return layout()->hasHeightForWidth();
}

int MenuBarCard3::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

bool MenuBarCard3::hitButton(const QPoint& position) const
{
    // Clicks in the corners outside the rounded shape don't count, and without an action no point
    // does.
    return action_ && OV3Shapes::continuousRect(QRectF(rect()), cardRadius).contains(position);
}

void MenuBarCard3::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (!action_)
        return;
    hovered_ = true;
    hover_.change(1, OV3Motion::hover());
}

void MenuBarCard3::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (!action_)
        return;
    hovered_ = false;
    hover_.change(0, OV3Motion::hover());
}

void MenuBarCard3::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal hover = hover_.value();
    // With reduced motion the card stays put, but the colours below still follow the hover value.
    const qreal lift = OV3Motion::reduceMotion() ? 0 : hover;
    // The top keeps 1.5 points free so that a full lift of 1 still leaves 0.5: a card 100 high
    // paints from 1.5 to 99.5 at rest and from 0.5 to 98.5 when hovered.
    QRectF body = QRectF(rect()).adjusted(0.5, 1.5, -0.5, -0.5).translated(0, -lift);
    if (press_)
        press_->apply(painter, body);

    const auto mix = [hover](const QColor& from, const QColor& to) {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * hover,
            from.greenF() + (to.greenF() - from.greenF()) * hover,
            from.blueF() + (to.blueF() - from.blueF()) * hover,
            from.alphaF() + (to.alphaF() - from.alphaF()) * hover);
    };
    const OV3GlassLook look { mix(OV3::Palette::glass(), OV3::Palette::glass2()),
        mix(OV3::Palette::line(), OV3::Palette::lineGlass()), 0, OV3::rgb(0, 0, 0, 0.28), 8,
        { 0, 4 } };
    look.paintBackground(painter, body, cardRadius);
    look.paintBorder(painter, body, cardRadius);

    // The light falling on the top edge.
    QLinearGradient edge(body.topLeft(), body.bottomLeft());
    edge.setColorAt(0, QColor(255, 255, 255, int(0.08 * 255)));
    edge.setColorAt(1, Qt::transparent);
    painter.setPen(QPen(QBrush(edge), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a point further in, the 1-point pen stays within the body instead of straddling its
    // outline.
    painter.drawPath(OV3Shapes::continuousRect(body.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius));
    if (action_)
        OV3FocusRing::paint(painter, *this, OV3Shapes::continuousRect(body, cardRadius));
}
