#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

class QPainter;
class QWidget;

// The translucent fill of glass surfaces: what lies behind the widget, blurred, under a
// dark tint (the app is always dark).
namespace OV3Material
{

// The tint of the regular material in the dark appearance.
QColor regularTint();
// What the widget's ancestors paint under its rectangle, without any of their children,
// so a material never sees itself.
QImage behind(const QWidget* widget);
// Fills shape (in widget coordinates) with the material behind widget.
void paintRegular(QPainter& painter, const QWidget* widget, const QPainterPath& shape);

} // namespace OV3Material
