#pragma once

#include "DesignSystem3/Theme/OV3Fonts.h"

#include <QColor>

// The colour and type tokens of the older design generation, still used by the older badge,
// button and modal frame.
namespace OVDesignTokens
{

namespace Color
{
// The system's primary label colour in the dark appearance, which the app always uses.
QColor primary();
QColor accent();
QColor success();
QColor warning();
QColor danger();
QColor dangerLight();
QColor cyan();
QColor surfaceFill();
QColor surfaceFillHover();
QColor surfaceStroke();
QColor surfaceFillPressed();
} // namespace Color

namespace Typography
{
const OV3Font& buttonSmall();
const OV3Font& buttonRegular();
const OV3Font& buttonLarge();
const OV3Font& badgeLabel();
const OV3Font& modalTitle();
const OV3Font& modalIcon();
} // namespace Typography

} // namespace OVDesignTokens
