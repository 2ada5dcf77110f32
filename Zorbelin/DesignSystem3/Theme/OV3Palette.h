#pragma once

#include <QColor>

// The fixed sRGB colours of the current design generation. The app is always dark, so
// none has a light variant.
namespace OV3
{

// 8-bit sRGB components and an opacity, as the design tokens are written.
inline QColor rgb(int r, int g, int b, qreal opacity = 1.0)
{
    QColor color(r, g, b);
    color.setAlphaF(float(opacity));
    return color;
}

// The colour at another opacity (clamped to 0…1), as a design token "at opacity 0.4" reads.
inline QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity < 0 ? 0 : opacity > 1 ? 1 : opacity));
    return color;
}

namespace Palette
{
// Accents.
inline QColor magenta()
{
    return rgb(247, 37, 133);
}
inline QColor blue()
{
    return rgb(67, 91, 250);
}
inline QColor blueDeep()
{
    return rgb(36, 86, 232);
}
inline QColor cyan()
{
    return rgb(76, 201, 240);
}
inline QColor yellow()
{
    return rgb(255, 212, 59);
}
inline QColor yellowLight()
{
    return rgb(255, 224, 102);
}
inline QColor green()
{
    return rgb(47, 158, 68);
}
inline QColor teal()
{
    return rgb(18, 184, 134);
}
inline QColor amber()
{
    return rgb(240, 140, 0);
}
inline QColor indigo()
{
    return rgb(132, 94, 247);
}
inline QColor red()
{
    return rgb(224, 49, 49);
}
inline QColor redLight()
{
    return rgb(255, 107, 107);
}
// Inks.
inline QColor onAccent()
{
    return rgb(255, 255, 255);
}
inline QColor onYellow()
{
    return rgb(35, 26, 2);
}
inline QColor ink()
{
    return rgb(242, 242, 247);
}
inline QColor ink2()
{
    return rgb(235, 235, 245, 0.64);
}
inline QColor ink3()
{
    return rgb(235, 235, 245, 0.6);
}
inline QColor link()
{
    return rgb(143, 163, 255);
}
// Surfaces and lines.
inline QColor glass()
{
    return rgb(42, 50, 65);
}
inline QColor glass2()
{
    return rgb(49, 58, 74);
}
inline QColor glassStrong()
{
    return rgb(56, 65, 79);
}
inline QColor glassSoft()
{
    return rgb(255, 255, 255, 0.08);
}
inline QColor line()
{
    return rgb(70, 80, 98);
}
inline QColor lineGlass()
{
    return rgb(255, 255, 255, 0.12);
}
// Backgrounds.
inline QColor windowBgStart()
{
    return rgb(30, 38, 52);
}
inline QColor windowBgEnd()
{
    return rgb(39, 48, 63);
}
inline QColor sidebarBg()
{
    return rgb(36, 44, 58);
}
// Verdicts and states.
inline QColor vOK()
{
    return rgb(50, 212, 111);
}
inline QColor vWarn()
{
    return rgb(255, 197, 61);
}
inline QColor vBad()
{
    return rgb(255, 112, 129);
}
inline QColor toggleOn()
{
    return rgb(48, 209, 88);
}
inline QColor diskOk1()
{
    return rgb(55, 178, 77);
}
inline QColor diskOk2()
{
    return rgb(148, 216, 45);
}
} // namespace Palette

// Background and text pairs of the status badges.
namespace Badge
{
inline QColor warnBg()
{
    return rgb(255, 184, 0, 0.22);
}
inline QColor warnInk()
{
    return rgb(255, 212, 59);
}
inline QColor highBg()
{
    return rgb(224, 49, 49, 0.22);
}
inline QColor highInk()
{
    return rgb(255, 135, 135);
}
inline QColor okBg()
{
    return rgb(48, 176, 88, 0.22);
}
inline QColor okInk()
{
    return rgb(139, 227, 95);
}
} // namespace Badge

} // namespace OV3
