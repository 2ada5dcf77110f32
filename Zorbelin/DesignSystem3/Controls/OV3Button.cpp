/*
 * Paints and animates a push button whose look is worked out anew at each paint from its kind and
 * the current hover value. Enter and leave events drive the hover motion, and holding the button
 * drives the press motion; both report changes to the overflow helper, which calls back into
 * paintButton with the body's rectangle. There the press scale and hover lift are set on the
 * painter first, so that shadow, body and focus ring move as one. Measuring and painting share
 * labelSize, which keeps the label centred in the room that sizeHint asked for.
 */
#include "DesignSystem3/Controls/OV3Button.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3ImageEffects.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "Platform/Symbols.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

namespace
{

constexpr qreal labelSpacing = 8;
constexpr qreal disabledOpacity = 0.45;

// Room for the largest shadow of any kind, its offset and the hover lift.
QMargins overflowFor()
{
    // 13 is the largest shadow radius that OV3ButtonLook::of sets. The extra 2 above covers the
    // 1-pt lift, and the 7 below covers the largest shadow offset, 6 for the dark kind. A kind
    // with a bigger shadow needs these raised, or its edge is cut off.
    const int reach = int(OV3Blur::shadowReach(13));
    return { reach, reach + 2, reach, reach + 7 };
}

} // namespace

OV3Button::OV3Button(const QString& title, std::optional<QString> systemImage,
    OV3ButtonStyleKind kind, bool fullWidth, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , systemImage_(std::move(systemImage))
    , kind_(kind)
    , hover_(0, this)
    , press_(new OV3CtaPressStyle(this))
    , overflow_(new OV3Overflow(
          this, overflowFor(), [this](QPainter& p, const QRectF& body) { paintButton(p, body); }))
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty std::function throws when called, so a button without an action gets no connection.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    // Both motions repaint the overflow rather than the button alone, because shadow and lift show
    // outside the button's rectangle.
    connect(&hover_, &OV3Transition::changed, overflow_, qOverload<>(&OV3Overflow::update));
    connect(press_, &OV3CtaPressStyle::changed, overflow_, qOverload<>(&OV3Overflow::update));
}

void OV3Button::setClock(const OV3Transition::Clock& clock)
{
    hover_.setClock(clock);
    press_->transition().setClock(clock);
}

// The label is symbol, gap and title in a row, as tall as the taller part: a symbol 13 wide and a
// title 60 wide give 13 + 8 + 60 = 81. Without a symbol the gap goes too.
QSizeF OV3Button::labelSize(const OV3ButtonLook& look) const
{
    const QSizeF text = OV3Text::size(look.font, this->text());
    if (!systemImage_)
        return text;
    const QSizeF symbol = Platform::Symbols::size(look.symbolSize);
    return { symbol.width() + labelSpacing + text.width(),
        std::max(symbol.height(), text.height()) };
}

void OV3Button::setSystemImage(std::optional<QString> systemImage)
{
    if (systemImage == systemImage_)
        return;
    systemImage_ = std::move(systemImage);
    // Gaining or losing the symbol changes the label's width, so the layout has to ask for
    // sizeHint again.
    updateGeometry();
    update();
}

QSize OV3Button::sizeHint() const
{
    // Measured at rest, which holds for every hover value: hover changes shadow colour, brightness
    // and lift, but no font or padding.
    const OV3ButtonLook look = OV3ButtonLook::of(kind_, 0);
    const QSizeF label = labelSize(look);
    // The width is rounded up so that the title is not cut: a primary label 60.2 wide gives 60.2 +
    // 52 = 112.2, hence 113.
    return { qCeil(label.width() + 2 * look.horizontalPadding),
        qRound(label.height() + 2 * look.verticalPadding) };
}

void OV3Button::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void OV3Button::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

bool OV3Button::event(QEvent* event)
{
    // Enabling and focus alter the opacity of the shadow and the ring around the body, both
    // outside the button's rectangle, so the overflow is repainted with them.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        overflow_->update();
        break;
    case QEvent::Hide:
        // Shown again, the button starts unhovered, whatever it was when it went.
        hovered_ = false;
        // Flag and motion are reset together; a flag left true would make setHovered ignore the
        // next enter.
        hover_.jumpTo(0);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void OV3Button::setHovered(bool hovered)
{
    // A disabled button keeps whatever hover state it had.
    if (!isEnabled() || hovered == hovered_)
        return;
    hovered_ = hovered;
    hover_.change(hovered ? 1 : 0, OV3Motion::hover());
}

void OV3Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    overflow_->paintInOwner(painter);
}

void OV3Button::paintButton(QPainter& painter, const QRectF& body)
{
    const OV3ButtonLook look = OV3ButtonLook::of(kind_, hover_.value());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);
    // Scaling comes before the lift, so the lift is scaled too: -1 at a scale of 0.98 moves the
    // button by 0.98.
    press_->apply(painter, body);
    painter.translate(0, look.lift);

    const QPainterPath shape = OV3Shapes::continuousRect(body, look.cornerRadius);
    OV3Blur::drawShadow(painter, shape, look.shadowColor, look.shadowRadius, look.shadowOffset);
    if (look.brightness <= 0) {
        paintBody(painter, look, body);
    } else {
        // Brightening acts on the finished body, so it is drawn apart and lightened.
        const qreal ratio = painter.device()->devicePixelRatioF();
        // The extra pixel covers a fractional body size that toSize rounds down: 100.4 becomes
        // 100, and the layer is 101 wide.
        QImage layer(
            (body.size() * ratio).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            // The inner painter must end before the layer's pixels are changed and drawn, hence
            // the block around it.
            QPainter inner(&layer);
            inner.setRenderHint(QPainter::Antialiasing);
            inner.translate(-body.topLeft());
            paintBody(inner, look, body);
        }
        OV3ImageEffects::addBrightness(layer, look.brightness);
        painter.drawImage(body.topLeft(), layer);
    }
    const qreal gap = OV3FocusRing::kGap;
    // The ring's radius grows by the same gap as its rectangle, which keeps its corners parallel
    // to the body's.
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(body.adjusted(-gap, -gap, gap, gap), look.cornerRadius + gap));
}

void OV3Button::paintBody(QPainter& painter, const OV3ButtonLook& look, const QRectF& body)
{
    const QPainterPath shape = OV3Shapes::continuousRect(body, look.cornerRadius);
    painter.fillPath(shape, look.background(body));
    if (const auto border = look.border(body)) {
        // A stroke is centred on its path, so the border follows a line half a point inside the
        // body, and its radius shrinks to match: 12 becomes 11.5.
        const QRectF inset = OV3Shapes::insetForStroke(body, 1);
        painter.strokePath(
            OV3Shapes::continuousRect(inset, look.cornerRadius - 0.5), QPen(*border, 1));
    }
    const QSizeF label = labelSize(look);
    // Symbol and title are centred as one: in a body from 0 to 200, an 81-wide label starts at
    // 59.5, and after a 13-wide symbol the title starts at 80.5.
    qreal x = body.center().x() - label.width() / 2;
    const qreal centreY = body.center().y();
    if (systemImage_) {
        const QSizeF symbol = Platform::Symbols::size(look.symbolSize);
        Platform::Symbols::draw(painter, *systemImage_,
            QRectF(QPointF(x, centreY - symbol.height() / 2), symbol), look.symbolSize, QFont::Bold,
            look.ink);
        x += symbol.width() + labelSpacing;
    }
    const QSizeF text = OV3Text::size(look.font, this->text());
    painter.setPen(look.ink);
    OV3Text::draw(painter, QRectF(QPointF(x, centreY - text.height() / 2), text),
        Qt::AlignLeft | Qt::AlignVCenter, look.font, this->text());
}
