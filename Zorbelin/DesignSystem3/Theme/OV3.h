#pragma once

// The theme namespace of the current design generation, in one include.
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "DesignSystem3/Theme/OV3Styles.h"
#include "DesignSystem3/Theme/OV3Theme.h"
