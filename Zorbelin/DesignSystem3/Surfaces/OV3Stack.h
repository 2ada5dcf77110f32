#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>
#include <QString>

#include <initializer_list>

class OV3TextBlock;
class QLayout;
class QWidget;

// Small builders for screens composed in code: a text in a design font, and widgets stacked
// in a column or a row of their own, for places that take one view. No margins of their own.
namespace OV3Stack
{

OV3TextBlock* text(
    const QString& value, const OV3Font& font, const QColor& color, QWidget* parent = nullptr);

// Top to bottom, each at its own height.
QWidget* column(std::initializer_list<QWidget*> items, int spacing, QWidget* parent = nullptr);

// Leading to trailing, each centred across the row.
QWidget* row(std::initializer_list<QWidget*> items, int spacing, QWidget* parent = nullptr);

// Empties a layout that is about to be filled anew. Its widgets disappear at once but are
// deleted later, as a click on one of them may be what rebuilds the layout.
void clear(QLayout* layout);

} // namespace OV3Stack
