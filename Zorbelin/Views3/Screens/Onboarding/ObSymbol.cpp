/*
 * Paints one named symbol in a widget fixed at the box Platform::Symbols gives for its point size,
 * so layout and drawing share one measure.
 */
#include "Views3/Screens/Onboarding/ObSymbol.h"

#include "Platform/Symbols.h"

#include <QPainter>

#include <cmath>

ObSymbol::ObSymbol(
    const QString& name, double points, QFont::Weight weight, const QColor& colour, QWidget* parent)
    : QWidget(parent)
    , name_(name)
    , points_(points)
    , weight_(weight)
    , colour_(colour)
{
    setFixedSize(sizeHint());
}

QSize ObSymbol::sizeHint() const
{
    // Rounded up, because a fractional box rounded down would lose its edge.
    const QSizeF box = Platform::Symbols::size(points_);
    return { int(std::ceil(box.width())), int(std::ceil(box.height())) };
}

void ObSymbol::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::Symbols::draw(painter, name_, QRectF(rect()), points_, weight_, colour_);
}
