/*
 * Measures and paints a capsule label. contentSize() is the measure both others build on:
 * sizeHint() adds the padding to it, and paintEvent() centres the same width in the widget, so the
 * padding appears through the widget's size and is not applied again while painting.
 */
#include "DesignSystem/OVComponents/OVBadge.h"

#include "DesignSystem/OVDesignTokens.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Text.h"
#include "Platform/Symbols.h"

#include <QPainter>
#include <QtMath>

namespace
{
constexpr qreal spacing = 6;
constexpr qreal horizontalPadding = 10;
constexpr qreal verticalPadding = 5;
// The symbol takes the label's font size.
constexpr qreal badgeSymbolPoints = 12;
} // namespace

OVBadge::OVBadge(std::optional<QString> icon, const QString& label, const QColor& tint, Tone tone,
    QWidget* parent)
    : QWidget(parent)
    , icon_(std::move(icon))
    , label_(label)
    , tint_(tint)
    , tone_(tone)
{
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF OVBadge::contentSize() const
{
    const QSizeF text = OV3Text::size(OVDesignTokens::Typography::badgeLabel(), label_);
    if (!icon_)
        return text;
    const QSizeF symbol = Platform::Symbols::size(badgeSymbolPoints);
    return { symbol.width() + spacing + text.width(), std::max(symbol.height(), text.height()) };
}

QSize OVBadge::sizeHint() const
{
    const QSizeF content = contentSize();
    // The width is rounded up so that the text is not cut: 40.2 of content gives 60.2 and then 61.
    return { qCeil(content.width() + 2 * horizontalPadding),
        qRound(content.height() + 2 * verticalPadding) };
}

void OVBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect());
    QColor wash = tint_;
    // The tint's own alpha is scaled, not replaced, so a tint at 0.5 gives a wash at 0.06.
    wash.setAlphaF(tint_.alphaF() * 0.12f);
    painter.fillPath(OV3Shapes::capsule(body), tone_ == Tone::soft ? wash : tint_);
    const QColor ink = tone_ == Tone::soft ? tint_ : QColor(Qt::white);

    const QSizeF content = contentSize();
    // Left edge of the symbol and text taken as one row; after the symbol is drawn it moves on to
    // where the text starts.
    qreal x = body.center().x() - content.width() / 2;
    if (icon_) {
        const QSizeF symbol = Platform::Symbols::size(badgeSymbolPoints);
        Platform::Symbols::draw(painter, *icon_,
            QRectF(QPointF(x, body.center().y() - symbol.height() / 2), symbol), badgeSymbolPoints,
            QFont::DemiBold, ink);
        x += symbol.width() + spacing;
    }
    painter.setPen(ink);
    OV3Text::draw(painter, QRectF(x, body.top(), body.right() - x, body.height()),
        Qt::AlignLeft | Qt::AlignVCenter, OVDesignTokens::Typography::badgeLabel(), label_);
}
