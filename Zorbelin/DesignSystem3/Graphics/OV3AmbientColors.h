#pragma once

#include "DesignSystem3/Theme/OV3Theme.h"

#include <QColor>

#include <array>

// The four colours of a screen's background: the base and its three glows, as sRGB
// components 0…1, so a change of theme can move every component smoothly.
struct OV3AmbientColors {
    using Rgb = std::array<double, 3>;

    Rgb base {};
    Rgb a1 {};
    Rgb a2 {};
    Rgb a3 {};

    OV3AmbientColors() = default;
    explicit OV3AmbientColors(OV3::Theme theme);

    bool operator==(const OV3AmbientColors&) const = default;

    // Every component moved linearly by t (0 gives from, 1 gives to).
    static OV3AmbientColors interpolated(
        const OV3AmbientColors& from, const OV3AmbientColors& to, double t);
    static QColor color(const Rgb& rgb, double opacity = 1);
};
