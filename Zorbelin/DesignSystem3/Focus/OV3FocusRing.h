#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"

#include <QColor>

class QPainter;
class QPainterPath;
class QWidget;

// The keyboard focus ring every focusable control draws around its own shape, in the accent
// of the theme it is shown in, so the user always sees where Tab has brought them.
namespace OV3FocusRing
{

constexpr qreal kWidth = 2.5;
// How far the ring stands off the control's shape.
constexpr qreal kGap = 2;
// The room a control that draws its ring just inside its own rectangle keeps between that
// rectangle's edge and its text or symbol, so that nothing it shows touches the ring.
constexpr int kInsideRoom = 6;

// The theme of every control under scope (a window, a screen, a sheet), until changed.
void setTheme(QWidget* scope, OV3::Theme theme);
// The theme the control is shown in: the nearest scope's, also from inside a scaled scene;
// the home screen's where no scope has one.
OV3::Theme themeOf(const QWidget& control);
// The ring's colour: the brighter accent of the theme, light enough to stand out on glass.
QColor color(OV3::Theme theme);
QColor colorFor(const QWidget& control);

// Strokes the ring around shape (in the painter's coordinates) while the control has focus.
void paint(QPainter& painter, const QWidget& control, const QPainterPath& shape);
// The same ring laid whole inside rect, its corners of the given radius at its outer edge.
void paintInside(QPainter& painter, const QWidget& control, const QRectF& rect, qreal radius);

} // namespace OV3FocusRing
