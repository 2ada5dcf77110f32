#pragma once

#include "DesignSystem3/Theme/OV3Font.h"

// The fixed-size fonts of the current design generation; they do not follow the user's
// text size.
namespace OV3::Font2
{
const OV3Font& heroTitle();
const OV3Font& verdictTitle();
const OV3Font& resultsTitle();
const OV3Font& screenTitle();
const OV3Font& scanCounter();
const OV3Font& ringValue();
const OV3Font& subtitle();
const OV3Font& eyebrow();
const OV3Font& rowTitle();
const OV3Font& rowDetail();
const OV3Font& rowSize();
const OV3Font& cardStat();
const OV3Font& button();
const OV3Font& buttonSmall();
const OV3Font& badge();
const OV3Font& sideItem();
const OV3Font& path();
} // namespace OV3::Font2
