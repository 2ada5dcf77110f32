/*
 * Draws one system symbol as a button. The size hint and the painting both start from the symbol's
 * box at the same point size, so the two have to change together.
 */
#include "Views3/Screens/Space/SpaceSymbolButton.h"

#include "Platform/Symbols.h"

#include <QPainter>

#include <cmath>

SpaceSymbolButton::SpaceSymbolButton(
    const QString& symbol, qreal points, const QColor& color, const QString& help, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
    , points_(points)
    , color_(color)
{
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

QSize SpaceSymbolButton::sizeHint() const
{
    const QSizeF box = Platform::Symbols::size(points_);
    // Rounded up, so a box 15.2 wide asks for 16 and is not cut.
    return { int(std::ceil(box.width())), int(std::ceil(box.height())) };
}

void SpaceSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSizeF box = Platform::Symbols::size(points_);
    const QRectF centred(QPointF(width() - box.width(), height() - box.height()) / 2, box);
    Platform::Symbols::draw(painter, symbol_, centred, points_, QFont::Normal, color_);
}
