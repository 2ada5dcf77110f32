#pragma once

#include <QColor>
#include <QGradientStops>
#include <QString>

#include <utility>

namespace OV3
{

// The colour families of the decorative spheres.
enum class OrbStyle { brand, green, teal, amber, pink, blue, indigo, cyan, red };
// Five stops from a highlight to a deep shade, and the style's representative colour.
QGradientStops stops(OrbStyle style);
QColor main(OrbStyle style);

// The colour families of the 3-D icon tiles.
enum class IconStyle { green, teal, amber, pink, blue, indigo, cyan, grey, violet, red };
struct IconColors {
    QColor light;
    QColor main;
    QColor dark;
    bool operator==(const IconColors&) const = default;
};
IconColors colors(IconStyle style);

// The fills of the file-kind tiles.
enum class FileIconStyle { image, pdf, movie, archive, diskImage, keynote, app };
// Light first.
std::pair<QColor, QColor> gradient(FileIconStyle style);
// The style for a file-name extension given without its dot; anything unknown is an archive.
FileIconStyle fileIconStyleForExtension(const QString& extension);

} // namespace OV3
