#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"
#include "Models/OV3Screen.h"

// The module theme each screen is tinted with: the window's background and the screen's own
// accents. Several screens share one (the home screen's check and results, the sensors).
namespace ScreenThemes
{

OV3::Theme of(OV3Screen screen);

} // namespace ScreenThemes
