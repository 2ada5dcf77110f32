/*
 * Turns a theme into its four background colours and mixes two such sets for a cross-fade. A theme
 * is looked up as packed numbers, unpacked once into doubles, and all mixing is done on those
 * doubles, so no step is rounded to whole 8-bit levels.
 */
#include "DesignSystem3/Graphics/OV3AmbientColors.h"

#include <algorithm>

namespace
{

// Takes 0xRRGGBB: 0x435BFA is split into 67, 91 and 250, each then divided by 255. Bits above the
// lowest 24 are ignored.
OV3AmbientColors::Rgb hex(unsigned value)
{
    return { ((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
        (value & 0xff) / 255.0 };
}

struct Row {
    unsigned base, a1, a2, a3;
};

Row row(OV3::Theme theme)
{
    switch (theme) {
    case OV3::Theme::smart:
        return { 0x1C2231, 0x435BFA, 0x4CC9F0, 0x12B886 };
    case OV3::Theme::junk:
        return { 0x1A261D, 0x2F9E44, 0x94D82D, 0x0CA678 };
    case OV3::Theme::dup:
        return { 0x192625, 0x12B886, 0x15AABF, 0x2F9E44 };
    case OV3::Theme::large:
        return { 0x2A241A, 0xF08C00, 0xFFD43B, 0xF76707 };
    case OV3::Theme::privacy:
        return { 0x2A1A22, 0xF72585, 0xFF5FA2, 0xB5179E };
    case OV3::Theme::autoTheme:
        return { 0x1A2030, 0x435BFA, 0x4CC9F0, 0x3A0CA3 };
    case OV3::Theme::health:
        return { 0x211C2E, 0x845EF7, 0x4CC9F0, 0xB5179E };
    case OV3::Theme::space:
        return { 0x182528, 0x4CC9F0, 0x435BFA, 0x12B886 };
    case OV3::Theme::settings:
        return { 0x212127, 0x5C5A78, 0x3F3D5C, 0x7209B7 };
    case OV3::Theme::uninstaller:
        return { 0x221B30, 0x7209B7, 0xA98BFF, 0x435BFA };
    case OV3::Theme::shredder:
        return { 0x2A1B1B, 0xE03131, 0xFF6B6B, 0xF08C00 };
    }
    // Reached only by a value that matches no case. With no default label, a compiler can still
    // warn about a theme that was added without a row.
    return row(OV3::Theme::smart);
}

OV3AmbientColors::Rgb lerp(const OV3AmbientColors::Rgb& a, const OV3AmbientColors::Rgb& b, double t)
{
    // Weighted so that the ends are exactly the two colours.
    auto mix = [t](double x, double y) { return x * (1 - t) + y * t; };
    return { mix(a[0], b[0]), mix(a[1], b[1]), mix(a[2], b[2]) };
}

} // namespace

OV3AmbientColors::OV3AmbientColors(OV3::Theme theme)
{
    const Row r = row(theme);
    base = hex(r.base);
    a1 = hex(r.a1);
    a2 = hex(r.a2);
    a3 = hex(r.a3);
}

// t is used as given: going from 0.2 to 0.6 with t 1.5 overshoots to 0.8.
OV3AmbientColors OV3AmbientColors::interpolated(
    const OV3AmbientColors& from, const OV3AmbientColors& to, double t)
{
    OV3AmbientColors c;
    c.base = lerp(from.base, to.base, t);
    c.a1 = lerp(from.a1, to.a1, t);
    c.a2 = lerp(from.a2, to.a2, t);
    c.a3 = lerp(from.a3, to.a3, t);
    return c;
}

QColor OV3AmbientColors::color(const Rgb& rgb, double opacity)
{
    // Overshooting components are held in range here, before QColor sees them: 1.08 becomes 1.
    auto channel = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), channel(opacity));
}
