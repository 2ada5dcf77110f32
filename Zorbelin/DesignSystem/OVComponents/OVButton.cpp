/*
 * Builds, measures and paints a push button whose look follows its style, its size and one press
 * transition. The base class's pressed and released signals drive that transition, each change of
 * it asks for a repaint, and paintEvent() reads the opacity and scale derived from its current
 * value. The tables for font, padding and symbol size serve both sizeHint() and painting, so the
 * two must keep using the same ones to agree.
 */
#include "DesignSystem/OVComponents/OVButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"

#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Motion/OV3Motion.h"
#include "DesignSystem3/Painting/OV3ColorMix.h"
#include "DesignSystem3/Painting/OV3Material.h"
#include "DesignSystem3/Painting/OV3ScaledAlpha.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "Platform/Symbols.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

namespace
{

constexpr qreal cornerRadius = 10;
constexpr qreal labelSpacing = 6;

struct SizeValues {
    // Refers to a token font held in a function's static variable, so it stays valid after
    // valuesFor() returns.
    const OV3Font& font;
    qreal horizontal;
    qreal vertical;
};

SizeValues valuesFor(OVButtonSize size)
{
    using namespace OVDesignTokens::Typography;
    switch (size) {
    case OVButtonSize::small:
        return { buttonSmall(), 12, 6 };
    case OVButtonSize::regular:
        return { buttonRegular(), 16, 8 };
    case OVButtonSize::large:
        return { buttonLarge(), 22, 12 };
    }
    // Reached only by a value outside the enumerators; it is treated as regular, as in
    // symbolPoints().
    return { buttonRegular(), 16, 8 };
}

// A symbol in the label takes the size's font size.
qreal symbolPoints(OVButtonSize size)
{
    switch (size) {
    case OVButtonSize::small:
        return 12;
    case OVButtonSize::regular:
        return 13;
    case OVButtonSize::large:
        return 15;
    }
    return 13;
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

} // namespace

OVButton::OVButton(OVButtonStyle style, OVButtonSize size, std::function<void()> action,
    OVButtonLabel label, QWidget* parent)
    : QAbstractButton(parent)
    , style_(style)
    , size_(size)
    , systemImage_(std::move(label.systemImage))
    , pressed_(0, this)
{
    // The text lives in the base class and is read back through text() for measuring and painting;
    // only the symbol is kept here.
    setText(label.text);
    // Tab reaches the button, while a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // An empty function would throw when called, so without an action a click is simply left
    // unconnected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    connect(this, &QAbstractButton::pressed, this, [this] { pressChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressChanged(false); });
    // update() has several overloads; qOverload<>() picks the one without arguments, which
    // repaints the whole button.
    connect(&pressed_, &OV3Transition::changed, this, qOverload<>(&QWidget::update));
}

OVButton::OVButton(const QString& text, OVButtonStyle style, OVButtonSize size,
    std::function<void()> action, QWidget* parent)
    : OVButton(style, size, std::move(action), OVButtonLabel { std::nullopt, text }, parent)
{
}

void OVButton::pressChanged(bool down)
{
    pressed_.change(down ? 1 : 0, OV3Animation::easeOut(120));
}

qreal OVButton::currentOpacity() const
{
    if (!isEnabled())
        return 0.45;
    // Fully pressed gives 0.85 and half way 0.925; a disabled button stays at 0.45 whatever the
    // transition's value.
    return 1 - 0.15 * pressed_.value();
}

qreal OVButton::currentScale() const
{
    // Reduce Motion keeps the size still; the dimming stays.
    if (OV3Motion::reduceMotion())
        return 1;
    // Only the painting shrinks, not the widget: a 200 pixel wide button fully pressed is drawn
    // 197 wide.
    return 1 - 0.015 * pressed_.value();
}

QSizeF OVButton::labelSize() const
{
    const QSizeF textSize = OV3Text::size(valuesFor(size_).font, text());
    if (!systemImage_)
        return textSize;
    const QSizeF symbol = Platform::Symbols::size(symbolPoints(size_));
    return { symbol.width() + labelSpacing + textSize.width(),
        std::max(symbol.height(), textSize.height()) };
}

QSize OVButton::sizeHint() const
{
    const SizeValues values = valuesFor(size_);
    const QSizeF label = labelSize();
    // A regular button with a label 50.3 wide and 16 high asks for 83 by 32.
    return { qCeil(label.width() + 2 * values.horizontal),
        qRound(label.height() + 2 * values.vertical) };
}

void OVButton::paintBackground(QPainter& painter, const QRectF& body, const QPainterPath& shape)
{
    using namespace OVDesignTokens::Color;
    // Only the secondary and soft fills blend with the press here; the other styles show it
    // through the opacity and scale set by paintEvent().
    const qreal p = pressed_.value();
    switch (style_) {
    case OVButtonStyle::primary:
        painter.fillPath(shape, vertical(body, OV3::scaledAlpha(accent(), 0.95), accent()));
        break;
    case OVButtonStyle::secondary:
    case OVButtonStyle::soft:
        painter.fillPath(shape, OV3::mix(surfaceFillHover(), surfaceFillPressed(), p));
        break;
    case OVButtonStyle::destructive:
        painter.fillPath(shape, vertical(body, dangerLight(), danger()));
        break;
    case OVButtonStyle::glass:
        OV3Material::paintRegular(painter, this, shape);
        break;
    case OVButtonStyle::glassProminent:
        // The material goes first, since the accent at 0.85 is laid over it and lets a little of
        // it through.
        OV3Material::paintRegular(painter, this, shape);
        painter.fillPath(shape, OV3::scaledAlpha(accent(), 0.85));
        break;
    }
}

void OVButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    painter.setOpacity(currentOpacity());
    const qreal s = currentScale();
    // Moving the origin to the centre and back makes the button shrink towards its middle instead
    // of its top left corner.
    painter.translate(body.center());
    painter.scale(s, s);
    painter.translate(-body.center());

    const QPainterPath shape = OV3Shapes::continuousRect(body, cornerRadius);
    paintBackground(painter, body, shape);
    if (style_ == OVButtonStyle::soft || style_ == OVButtonStyle::glass)
        painter.strokePath(shape, QPen(OVDesignTokens::Color::surfaceStroke(), 1));

    // These three styles have a strong coloured fill, so they take white ink; the same flag
    // decides on the focus band below.
    const bool lightInk = style_ == OVButtonStyle::primary || style_ == OVButtonStyle::destructive
        || style_ == OVButtonStyle::glassProminent;
    const QColor ink = lightInk ? QColor(Qt::white) : OVDesignTokens::Color::primary();
    const QSizeF label = labelSize();
    // Centres symbol, gap and text as one row, using the same width that sizeHint() was built
    // from.
    qreal x = body.center().x() - label.width() / 2;
    if (systemImage_) {
        const QSizeF symbol = Platform::Symbols::size(symbolPoints(size_));
        Platform::Symbols::draw(painter, *systemImage_,
            QRectF(QPointF(x, body.center().y() - symbol.height() / 2), symbol),
            symbolPoints(size_), QFont::DemiBold, ink);
        x += symbol.width() + labelSpacing;
    }
    painter.setPen(ink);
    OV3Text::draw(painter, QRectF(x, body.top(), body.right() - x, body.height()),
        Qt::AlignLeft | Qt::AlignVCenter, valuesFor(size_).font, text());
    // The ring lies inside the button, whose rectangle leaves no room round it; on a fill of
    // the accent itself a white band inside the ring shows where the keyboard is.
    painter.setOpacity(1);
    // Full opacity is restored before this so that the ring is not dimmed with a pressed or
    // disabled button; the scaling still applies, so the ring stays within the shrunken shape.
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(body.adjusted(1.5, 1.5, -1.5, -1.5), cornerRadius - 1.5));
    if (lightInk && hasFocus()) {
        constexpr qreal band = 1.5;
        // The ring's path lies 1.5 in; adding half the ring's width and half the band's own puts
        // the band's outer edge half a ring width inside that path. With a kWidth of 2 the inset
        // would be 3.25 and the corner radius 6.75.
        constexpr qreal inset = 1.5 + OV3FocusRing::kWidth / 2 + band / 2;
        painter.strokePath(OV3Shapes::continuousRect(body.adjusted(inset, inset, -inset, -inset),
                               std::max<qreal>(0, cornerRadius - inset)),
            QPen(QColor(255, 255, 255, 235), band));
    }
}
