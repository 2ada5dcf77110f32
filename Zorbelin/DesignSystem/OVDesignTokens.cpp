/*
 * Defines the colours and fonts as functions. Colours are built anew on each call, the surface
 * ones as fainter versions of primary(), so a change to primary() carries over to them; fonts are
 * created once and handed out by reference.
 */
#include "DesignSystem/OVDesignTokens.h"

#include "DesignSystem3/Theme/OV3Palette.h"

namespace OVDesignTokens
{

namespace
{

QColor primaryAt(qreal opacity)
{
    QColor color = Color::primary();
    // The opacity multiplies the alpha primary() already has: 0.08 of 0.85 gives about 0.068.
    color.setAlphaF(color.alphaF() * float(opacity));
    return color;
}

} // namespace

namespace Color
{

QColor primary()
{
    return OV3::rgb(255, 255, 255, 0.85);
}

QColor accent()
{
    return OV3::rgb(67, 91, 250);
}

QColor success()
{
    return OV3::rgb(16, 185, 129);
}

QColor warning()
{
    return OV3::rgb(245, 158, 11);
}

QColor danger()
{
    return OV3::rgb(239, 68, 68);
}

QColor dangerLight()
{
    return OV3::rgb(255, 107, 107);
}

QColor cyan()
{
    return OV3::rgb(76, 201, 240);
}

QColor surfaceFill()
{
    return primaryAt(0.04);
}

QColor surfaceFillHover()
{
    return primaryAt(0.08);
}

QColor surfaceStroke()
{
    return primaryAt(0.08);
}

QColor surfaceFillPressed()
{
    return primaryAt(0.15);
}

} // namespace Color

namespace Typography
{

// The static local is built on the first call and lives until the program ends, so callers may
// keep the reference, as OVButton's size table does.
#define OV_TYPE(name, points, weight)                                                              \
    const OV3Font& name()                                                                          \
    {                                                                                              \
        static const OV3Font font = OV3Fonts::system(points, weight);                              \
        return font;                                                                               \
    }

OV_TYPE(buttonSmall, 12, QFont::DemiBold)
OV_TYPE(buttonRegular, 13, QFont::DemiBold)
OV_TYPE(buttonLarge, 15, QFont::DemiBold)
OV_TYPE(badgeLabel, 12, QFont::DemiBold)
OV_TYPE(modalTitle, 20, QFont::DemiBold)
OV_TYPE(modalIcon, 18, QFont::Normal)

#undef OV_TYPE

} // namespace Typography

} // namespace OVDesignTokens
