#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// System symbols by name, drawn from our own table: a glyph of the Material Design Icons
// font, or a path of our own where the font has none. A symbol's box is about 1.25 times
// its point size, which matches the ink of the system symbols it stands for.
namespace Platform::Symbols
{

// Whether the table knows the name.
bool resolves(const QString& name);
// Every name in the table, sorted.
QStringList names();
// The family of the icon font, registered on first use; empty when its file is missing.
QString iconFamily();
// The square box a symbol takes at a point size.
QSizeF size(qreal pointSize);
// Draws the symbol centred in box; heavier weights stroke the outline. Unknown names draw
// nothing.
void draw(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize,
    QFont::Weight weight, const QColor& color);

} // namespace Platform::Symbols
