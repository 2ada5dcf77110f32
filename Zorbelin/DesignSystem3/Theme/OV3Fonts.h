#pragma once

#include <QFont>
#include <QStringList>

// The fonts of the design system: what a font is, the two faces every font is cut from, and
// the named fonts the components use.

// A font of the design system: the face, and whether its digits are set in equal cells so
// that changing numbers do not shift (the face has no switch for tabular figures here).
struct OV3Font {
    QFont font;
    bool tabularDigits = false;
};

namespace OV3Fonts
{

// Registers Inter and DejaVu Sans Mono once; the files that could not be registered.
QStringList missingFiles();
// The system face (Inter) at a size in points, where one point is one device-independent
// pixel; "heavy" is QFont::ExtraBold.
OV3Font system(qreal points, QFont::Weight weight = QFont::Normal, bool tabularDigits = false);
// The monospaced face (DejaVu Sans Mono) for paths.
OV3Font monospaced(qreal points, QFont::Weight weight = QFont::Normal);

} // namespace OV3Fonts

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
