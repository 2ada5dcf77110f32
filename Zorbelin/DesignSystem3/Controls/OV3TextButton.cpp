/*
 * Draws a button as bare text, optionally led by a symbol that can be rotated. sizeHint and
 * paintEvent share symbolWidth() and a one-point margin, so the measured size and the drawn
 * positions have to change together. The focus ring lies beyond the button's rectangle and is
 * therefore painted through an OV3Overflow made in the constructor.
 */
#include "DesignSystem3/Controls/OV3TextButton.h"

#include "DesignSystem3/Focus/OV3FocusRing.h"
#include "DesignSystem3/Painting/OV3Overflow.h"
#include "DesignSystem3/Painting/OV3Shapes.h"
#include "Platform/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

OV3TextButton::OV3TextButton(
    const QString& text, const QFont& font, const QColor& colour, QWidget* parent)
    : QAbstractButton(parent)
    , colour_(colour)
{
    setText(text);
    setAccessibleName(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // The text fills the button, so its ring stands off it outside, as a push button's does.
    const int reach = int(std::ceil(OV3FocusRing::kGap + OV3FocusRing::kWidth));
    // The reach is the gap of 2 plus the width of 2.5, rounded up to 5, which holds the ring's
    // outer edge at 4.5.
    ring_ = new OV3Overflow(
        this, QMargins(reach, reach, reach, reach), [this](QPainter& painter, const QRectF& body) {
            // The pen straddles its path, so the path lies 2 + 1.25 = 3.25 outside the body and
            // the stroke's inner edge keeps the gap of 2.
            const qreal off = OV3FocusRing::kGap + OV3FocusRing::kWidth / 2;
            OV3FocusRing::paint(painter, *this,
                OV3Shapes::continuousRect(body.adjusted(-off, -off, off, off), 5 + off));
        });
}

void OV3TextButton::setLeadingSymbol(
    const QString& name, qreal pointSize, QFont::Weight weight, qreal gap)
{
    symbol_ = name;
    symbolSize_ = pointSize;
    symbolWeight_ = weight;
    gap_ = gap;
    // The symbol changes sizeHint, and under the fixed size policy the layout has to ask for it
    // again.
    updateGeometry();
    update();
}

void OV3TextButton::setSymbolRotation(qreal degrees)
{
    // qFuzzyCompare is of no use when one side is 0, so both are shifted by 1; an unchanged angle
    // then costs no repaint.
    if (qFuzzyCompare(degrees + 1, rotation_ + 1))
        return;
    rotation_ = degrees;
    update();
}

qreal OV3TextButton::symbolWidth() const
{
    return symbol_.isEmpty() ? 0 : Platform::Symbols::size(symbolSize_).width() + gap_;
}

QSize OV3TextButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal symbol = symbol_.isEmpty() ? 0 : Platform::Symbols::size(symbolSize_).height();
    // The 2 is one point on each side: a symbol 10 wide, a gap of 4 and a text of 50.2 give 65 + 2
    // = 67.
    return { int(std::ceil(symbolWidth() + metrics.horizontalAdvance(text()))) + 2,
        int(std::ceil(std::max(metrics.height(), symbol))) };
}

void OV3TextButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QColor ink = colour_;
    // Pressing adds 0.3 of opacity, capped at full: 0.6 becomes 0.9, and 0.8 becomes 1.
    if (isDown())
        ink.setAlphaF(std::min(1.0f, ink.alphaF() + 0.3f));
    QRectF textBox = rect();
    if (!symbol_.isEmpty()) {
        const QSizeF box = Platform::Symbols::size(symbolSize_);
        const QPointF centre(1 + box.width() / 2, height() / 2.0);
        painter.save();
        painter.translate(centre);
        painter.rotate(rotation_);
        // The box is centred on the translated origin, so the rotation turns the symbol in place.
        Platform::Symbols::draw(painter, symbol_,
            QRectF(QPointF(), box).translated(-box.width() / 2, -box.height() / 2), symbolSize_,
            symbolWeight_, ink);
        painter.restore();
        textBox.setLeft(1 + symbolWidth());
    }
    painter.setPen(ink);
    painter.setFont(font());
    painter.drawText(
        textBox, (symbol_.isEmpty() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text());
    ring_->paintInOwner(painter);
}
