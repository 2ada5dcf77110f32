/*
 * Builds the named fonts on demand. The first call of an accessor asks OV3Fonts for its face at a
 * fixed size and weight and keeps the result in a function-local static; later calls hand out a
 * reference to that same object. The conversion to the screen's resolution therefore happens once
 * per font and is not repeated if the resolution changes later. A first call needs a running
 * QGuiApplication, because making a font also registers the font files.
 */
#include "DesignSystem3/Theme/OV3Font2.h"

namespace OV3::Font2
{

const OV3Font& heroTitle()
{
    static const OV3Font font = OV3Fonts::system(35, QFont::ExtraBold);
    return font;
}

const OV3Font& verdictTitle()
{
    static const OV3Font font = OV3Fonts::system(40, QFont::ExtraBold);
    return font;
}

const OV3Font& resultsTitle()
{
    static const OV3Font font = OV3Fonts::system(36, QFont::ExtraBold);
    return font;
}

const OV3Font& screenTitle()
{
    static const OV3Font font = OV3Fonts::system(27, QFont::ExtraBold);
    return font;
}

const OV3Font& scanCounter()
{
    // The last argument only sets the flag beside the font; whoever draws the number has to lay
    // its digits out in equal cells.
    static const OV3Font font = OV3Fonts::system(56, QFont::ExtraBold, true);
    return font;
}

const OV3Font& ringValue()
{
    static const OV3Font font = OV3Fonts::system(40, QFont::ExtraBold, true);
    return font;
}

const OV3Font& subtitle()
{
    static const OV3Font font = OV3Fonts::system(16, QFont::Normal);
    return font;
}

const OV3Font& eyebrow()
{
    static const OV3Font font = OV3Fonts::system(11, QFont::ExtraBold);
    return font;
}

const OV3Font& rowTitle()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::Bold);
    return font;
}

const OV3Font& rowDetail()
{
    static const OV3Font font = OV3Fonts::system(13, QFont::Normal);
    return font;
}

const OV3Font& rowSize()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::ExtraBold, true);
    return font;
}

const OV3Font& cardStat()
{
    static const OV3Font font = OV3Fonts::system(28, QFont::ExtraBold, true);
    return font;
}

const OV3Font& button()
{
    static const OV3Font font = OV3Fonts::system(15, QFont::Bold);
    return font;
}

const OV3Font& buttonSmall()
{
    static const OV3Font font = OV3Fonts::system(13, QFont::Bold);
    return font;
}

const OV3Font& badge()
{
    static const OV3Font font = OV3Fonts::system(10.5, QFont::ExtraBold);
    return font;
}

const OV3Font& sideItem()
{
    static const OV3Font font = OV3Fonts::system(13.5, QFont::DemiBold);
    return font;
}

const OV3Font& path()
{
    static const OV3Font font = OV3Fonts::monospaced(12);
    return font;
}

} // namespace OV3::Font2
