#pragma once

#include <QColor>

namespace OV3
{

// The colour made more transparent by a factor, keeping whatever opacity it already had
// (unlike OV3::withOpacity, which sets the opacity outright).
inline QColor scaledAlpha(QColor color, qreal factor)
{
    color.setAlphaF(color.alphaF() * float(factor));
    return color;
}

} // namespace OV3
