/*
 * Draws a button as bare text with a focus ring, sized by its font and text. Clicks, keys and the
 * pressed state come from QAbstractButton.
 */
#include "Views3/Components/TextLinkButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Shapes.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

TextLinkButton::TextLinkButton(
    const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent)
    , colour_(colour)
{
    setText(text);
    setAccessibleName(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tab reaches it, but a click does not take the focus from another control.
    setFocusPolicy(Qt::TabFocus);
}

QSize TextLinkButton::sizeHint() const
{
    // Rounded up so that no glyph is cut: an advance of 61.3 gives 62, plus 2 spare, so 64.
    const QFontMetricsF metrics(font());
    return { int(std::ceil(metrics.horizontalAdvance(text()))) + 2,
        int(std::ceil(metrics.height())) };
}

void TextLinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor ink = colour_;
    // Pressing raises the alpha by 0.3, at most to 1: 0.6 becomes 0.9, and 0.8 becomes 1.
    if (isDown())
        ink.setAlphaF(std::min(1.0f, ink.alphaF() + 0.3f));
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
    OV3FocusRing::paint(painter, *this,
        OV3Shapes::continuousRect(QRectF(rect()).adjusted(1.25, 1.25, -1.25, -1.25), 5));
}
