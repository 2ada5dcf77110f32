/*
 * Holds the colour tables of the spheres, icon tiles and file tiles and turns them into Qt
 * colours. Three lookup functions return raw RGB triples ordered from light to dark, and the
 * public functions pick from them by position, so the order inside a row matters. The spheres'
 * triples are also paired with gradient positions. File tiles have one more step in front: an
 * extension is first mapped to a style, whose two colours gradient() then returns.
 */
#include "DesignSystem3/Theme/OV3Styles.h"

#include "DesignSystem3/Theme/OV3Palette.h"

#include <array>

namespace OV3
{

namespace
{

using Rgb = std::array<int, 3>;

QColor colour(const Rgb& c)
{
    return rgb(c[0], c[1], c[2]);
}

// The middle entry, index 2, doubles as the representative colour that main() returns, so changing
// it alters more than the gradient.
std::array<Rgb, 5> orbColours(OrbStyle style)
{
    switch (style) {
    case OrbStyle::brand:
        return { { { 222, 242, 255 }, { 111, 198, 243 }, { 47, 111, 237 }, { 29, 58, 166 },
            { 10, 26, 78 } } };
    case OrbStyle::green:
        return { { { 232, 255, 217 }, { 139, 227, 95 }, { 55, 178, 77 }, { 21, 106, 42 },
            { 7, 50, 15 } } };
    case OrbStyle::teal:
        return { { { 216, 255, 246 }, { 79, 227, 192 }, { 18, 184, 134 }, { 10, 95, 73 },
            { 3, 43, 33 } } };
    case OrbStyle::amber:
        return { { { 255, 243, 209 }, { 255, 193, 77 }, { 240, 140, 0 }, { 143, 78, 0 },
            { 63, 34, 0 } } };
    case OrbStyle::pink:
        return { { { 255, 224, 238 }, { 255, 122, 179 }, { 247, 37, 133 }, { 140, 15, 76 },
            { 61, 4, 32 } } };
    case OrbStyle::blue:
        return { { { 219, 230, 255 }, { 111, 140, 255 }, { 67, 97, 238 }, { 31, 47, 140 },
            { 10, 17, 64 } } };
    case OrbStyle::indigo:
        return { { { 236, 226, 255 }, { 169, 139, 255 }, { 132, 94, 247 }, { 61, 42, 140 },
            { 22, 12, 64 } } };
    case OrbStyle::cyan:
        return { { { 220, 247, 255 }, { 111, 217, 245 }, { 27, 168, 212 }, { 11, 90, 120 },
            { 3, 39, 54 } } };
    case OrbStyle::red:
        return { { { 255, 227, 227 }, { 255, 107, 107 }, { 224, 49, 49 }, { 122, 16, 16 },
            { 61, 10, 10 } } };
    }
    // Reached only when the value is none of the enumerators, for example after a cast from an
    // integer. The call goes one level deep, because brand has its own case above; that case must
    // stay, or the recursion would not end.
    return orbColours(OrbStyle::brand);
}

std::array<Rgb, 3> iconColours(IconStyle style)
{
    switch (style) {
    case IconStyle::green:
        return { { { 139, 227, 95 }, { 47, 158, 68 }, { 20, 85, 35 } } };
    case IconStyle::teal:
        return { { { 79, 227, 192 }, { 18, 184, 134 }, { 8, 92, 69 } } };
    case IconStyle::amber:
        return { { { 255, 193, 77 }, { 240, 140, 0 }, { 122, 67, 0 } } };
    case IconStyle::pink:
        return { { { 255, 122, 179 }, { 247, 37, 133 }, { 126, 13, 68 } } };
    case IconStyle::blue:
        return { { { 111, 140, 255 }, { 67, 91, 250 }, { 27, 42, 128 } } };
    case IconStyle::indigo:
        return { { { 169, 139, 255 }, { 132, 94, 247 }, { 55, 37, 126 } } };
    case IconStyle::cyan:
        return { { { 111, 217, 245 }, { 27, 168, 212 }, { 10, 77, 102 } } };
    case IconStyle::grey:
        return { { { 159, 163, 184 }, { 92, 96, 117 }, { 44, 47, 64 } } };
    case IconStyle::violet:
        return { { { 177, 108, 232 }, { 114, 9, 183 }, { 56, 4, 92 } } };
    case IconStyle::red:
        return { { { 255, 135, 135 }, { 224, 49, 49 }, { 122, 16, 16 } } };
    }
    // The same fallback for a value outside the enumeration: it ends after one call because grey
    // is handled in the switch.
    return iconColours(IconStyle::grey);
}

std::array<Rgb, 2> fileColours(FileIconStyle style)
{
    switch (style) {
    case FileIconStyle::image:
        return { { { 255, 122, 179 }, { 194, 37, 92 } } };
    case FileIconStyle::pdf:
        return { { { 255, 135, 135 }, { 224, 49, 49 } } };
    case FileIconStyle::movie:
        return { { { 169, 139, 255 }, { 112, 72, 232 } } };
    case FileIconStyle::archive:
        return { { { 255, 193, 77 }, { 232, 89, 12 } } };
    case FileIconStyle::diskImage:
        return { { { 116, 192, 252 }, { 25, 113, 194 } } };
    case FileIconStyle::keynote:
        return { { { 99, 230, 190 }, { 12, 166, 120 } } };
    case FileIconStyle::app:
        return { { { 111, 140, 255 }, { 59, 91, 219 } } };
    }
    return fileColours(FileIconStyle::archive);
}

} // namespace

QGradientStops stops(OrbStyle style)
{
    // The inner stops of the brand sphere sit slightly nearer the start than those of the others:
    // its middle colour is at 0.55 instead of 0.58. Both lists need as many positions as
    // orbColours() has colours, since the loop below uses one index for both, and they must rise
    // from 0 to 1.
    const std::array<qreal, 5> brandAt { 0, 0.26, 0.55, 0.82, 1 };
    const std::array<qreal, 5> otherAt { 0, 0.28, 0.58, 0.84, 1 };
    const auto& at = style == OrbStyle::brand ? brandAt : otherAt;
    const auto colours = orbColours(style);
    QGradientStops result;
    for (std::size_t i = 0; i < colours.size(); ++i)
        result.append({ at[i], colour(colours[i]) });
    return result;
}

QColor main(OrbStyle style)
{
    // The cyan sphere is shaded darker than the palette's cyan it stands for.
    if (style == OrbStyle::cyan)
        return Palette::cyan();
    // For green this is the third triple, (55, 178, 77).
    return colour(orbColours(style)[2]);
}

IconColors colors(IconStyle style)
{
    const auto c = iconColours(style);
    return { colour(c[0]), colour(c[1]), colour(c[2]) };
}

std::pair<QColor, QColor> gradient(FileIconStyle style)
{
    const auto c = fileColours(style);
    return { colour(c[0]), colour(c[1]) };
}

FileIconStyle fileIconStyleForExtension(const QString& extension)
{
    // An initializer_list does not own its elements. The table below is static, which keeps the
    // arrays behind the lists alive between calls.
    struct Rule {
        std::initializer_list<const char*> extensions;
        FileIconStyle style;
    };
    static const Rule rules[] = {
        { { "jpg", "jpeg", "png", "heic", "gif", "raw", "tiff", "webp" }, FileIconStyle::image },
        { { "pdf" }, FileIconStyle::pdf },
        { { "mov", "mp4", "mkv", "avi", "m4v" }, FileIconStyle::movie },
        { { "zip", "rar", "7z", "tar", "gz" }, FileIconStyle::archive },
        { { "dmg", "iso", "pkg", "pvm" }, FileIconStyle::diskImage },
        { { "key", "pages", "numbers" }, FileIconStyle::keynote },
        { { "app" }, FileIconStyle::app },
    };
    // The table is written in lower case, so "JPG" becomes "jpg" and matches. The comparison
    // covers the whole string: ".jpg" with its dot matches no rule.
    const QString lower = extension.toLower();
    for (const Rule& rule : rules) {
        for (const char* candidate : rule.extensions) {
            if (lower == QLatin1String(candidate))
                return rule.style;
        }
    }
    // Unknown and empty extensions end here, so a caller cannot tell them from a real archive such
    // as "zip".
    return FileIconStyle::archive;
}

} // namespace OV3
