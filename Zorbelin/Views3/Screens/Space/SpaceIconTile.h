#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QRectF>
#include <QString>

class QPainter;

// The fallback look of a row's object icon, painted in place: a rounded tile in the icon
// style's colours with a white symbol. Painted rows cannot host icon widgets.
namespace SpaceIconTile
{

void paint(QPainter& painter, const QRectF& box, const QString& symbol, OV3::IconStyle style);

} // namespace SpaceIconTile
