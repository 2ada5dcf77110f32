#pragma once

#include "DesignSystem3/Theme/OV3Palette.h"

#include <QColor>

#include <array>

// The colours of the space map that the theme does not name.
namespace SpaceScreenStyle
{

// The screen's neutral grey, at the opacities its tracks, rest segments and hovers use.
inline QColor neutralGrey(qreal opacity)
{
    return OV3::rgb(120, 120, 128, opacity);
}

// The used space the walk could not attribute: lighter than the free space and the track,
// so it reads as taken.
inline QColor unattributed()
{
    return neutralGrey(0.8);
}

// One colour per named usage segment, largest folder first.
inline std::array<QColor, 5> segmentColors()
{
    return { OV3::Palette::blue(), OV3::Palette::teal(), OV3::Palette::magenta(),
        OV3::Palette::amber(), OV3::Palette::indigo() };
}

} // namespace SpaceScreenStyle
