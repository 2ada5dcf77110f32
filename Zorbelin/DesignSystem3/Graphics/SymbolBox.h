#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>

// A system symbol's box in whole points, the frame a button or an icon gives it, and the
// symbol drawn into such a box as an icon for the widgets that take one.
namespace SymbolBox
{

QSize of(qreal points);
QIcon icon(
    const QString& name, qreal points, QFont::Weight weight, const QColor& color, qreal scale);

} // namespace SymbolBox
