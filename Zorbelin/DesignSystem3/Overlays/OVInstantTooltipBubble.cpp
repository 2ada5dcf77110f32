/*
 * Measures, sizes and paints the tooltip bubble. setTooltip wraps the texts at the given width,
 * keeps the resulting body size and resizes the widget to the body plus its shadow margin.
 * paintEvent measures the texts again through the same textRect, so fonts, padding and spacing
 * must stay equal in both or the drawing leaves the room laid out for it.
 */
#include "DesignSystem3/Overlays/OVInstantTooltipBubble.h"

#include "DesignSystem3/Painting/OV3Blur.h"
#include "DesignSystem3/Painting/OV3Material.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "DesignSystem3/Painting/OV3Typography.h"
#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace
{

constexpr double kPaddingX = 12;
constexpr double kPaddingY = 10;
constexpr double kSpacing = 6;
constexpr double kRadius = 10;
constexpr double kShadowRadius = 10;
constexpr double kShadowDrop = 6;
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// The label colours of the dark appearance; the bubble follows the system, not the palette.
QColor primaryLabel(double opacity = 0.85)
{
    QColor c(255, 255, 255);
    c.setAlphaF(float(opacity));
    return c;
}
QColor secondaryLabel()
{
    return primaryLabel(0.55);
}

QFont titleFont()
{
    return OV3Fonts::system(12, QFont::DemiBold).font;
}
QFont messageFont()
{
    return OV3Fonts::system(11).font;
}

// The blur of radius 10 reaches 15 points and the drop adds 6, which gives 21. The drop counts on
// every side, though it goes downwards, so that one number serves for size and position alike.
int margin()
{
    return int(std::ceil(OV3Blur::shadowReach(kShadowRadius) + kShadowDrop));
}

// The height of 1e6 leaves the text free to wrap onto as many lines as it needs. The text passes
// through withPolishBreaks here just as it does before drawText; measured without it, lines could
// break elsewhere than they are drawn.
QRectF textRect(const QFont& font, const QString& text, double width)
{
    return QFontMetricsF(font).boundingRect(
        QRectF(0, 0, width, 1e6), kTextFlags, OV3Typography::withPolishBreaks(text));
}

} // namespace

OVInstantTooltipBubble::OVInstantTooltipBubble(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool OVInstantTooltipBubble::hasMessage() const
{
    return tooltip_.message && !tooltip_.message->isEmpty();
}

void OVInstantTooltipBubble::setTooltip(const OVInstantTooltipPayload& tooltip, double width)
{
    tooltip_ = tooltip;
    const double inner = width - 2 * kPaddingX;
    double height = textRect(titleFont(), tooltip_.title, inner).height();
    if (hasMessage())
        height += kSpacing + textRect(messageFont(), *tooltip_.message, inner).height();
    // Rounded up so that the int cast in sizeHint cuts nothing off: a title 15.2 high gives 35.2
    // with the padding, and so 36. This has to be stored before the resize, which takes its size
    // from it.
    bodySize_ = QSizeF(width, std::ceil(height + 2 * kPaddingY));
    resize(sizeHint());
    update();
}

QSize OVInstantTooltipBubble::sizeHint() const
{
    const int m = margin();
    return { int(std::ceil(bodySize_.width())) + 2 * m, int(bodySize_.height()) + 2 * m };
}

QRectF OVInstantTooltipBubble::body() const
{
    return QRectF(QPointF(margin(), margin()), bodySize_);
}

// Steps back by the margin, the inverse of body(): for a bubble at (100, 50) the widget goes to
// (79, 29).
QPoint OVInstantTooltipBubble::bodyOrigin(QPoint bubbleTopLeft) const
{
    return bubbleTopLeft - QPoint(margin(), margin());
}

void OVInstantTooltipBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bubble = body();
    const QPainterPath shape = OV3Shapes::continuousRect(bubble, kRadius);

    // Drawn first, so that the material and the outline lie over the shadow.
    OV3Blur::drawShadow(
        painter, shape, QColor(0, 0, 0, 46), kShadowRadius, QPointF(0, kShadowDrop));
    OV3Material::paintRegular(painter, this, shape);
    painter.setPen(QPen(primaryLabel(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const double inner = bubble.width() - 2 * kPaddingX;
    QRectF title = textRect(titleFont(), tooltip_.title, inner);
    title.moveTopLeft(bubble.topLeft() + QPointF(kPaddingX, kPaddingY));
    painter.setFont(titleFont());
    painter.setPen(primaryLabel());
    painter.drawText(title, kTextFlags, OV3Typography::withPolishBreaks(tooltip_.title));
    if (!hasMessage())
        return;
    QRectF message = textRect(messageFont(), *tooltip_.message, inner);
    // Starts from the title's measured bottom, so a title wrapped onto two lines pushes the
    // message down.
    message.moveTopLeft(QPointF(title.left(), title.bottom() + kSpacing));
    painter.setFont(messageFont());
    painter.setPen(secondaryLabel());
    painter.drawText(message, kTextFlags, OV3Typography::withPolishBreaks(*tooltip_.message));
}
