#include "Services/Core/PermissionGuidePlacement.h"

#include <algorithm>

namespace PermissionGuidePlacement
{
namespace
{

constexpr double screenInset = 16;
constexpr double panelHeight = 76;
constexpr double widthAlone = 760;
constexpr double minimumWidthBeside = 520;
constexpr double gapBelow = 10;
constexpr double overlapAbove = 6;

// A screen smaller than both insets leaves an empty area at its centre, not a negative one.
QRectF insetArea(const QRectF& screen)
{
    const double width = std::max(0.0, screen.width() - 2 * screenInset);
    const double height = std::max(0.0, screen.height() - 2 * screenInset);
    return { screen.center().x() - width / 2, screen.center().y() - height / 2, width, height };
}

// Lower bound first, then the upper one, so the upper one wins when they conflict.
double clampLowThenHigh(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

QRectF frame(const std::optional<QRectF>& settings, const QRectF& visibleScreen)
{
    const QRectF area = insetArea(visibleScreen);
    const double minX = area.x(), maxX = area.x() + area.width();
    const double minY = area.y(), maxY = area.y() + area.height();
    const double height = std::min(area.height(), panelHeight);

    if (!settings) {
        const double width = std::min(area.width(), widthAlone);
        return { area.center().x() - width / 2, area.center().y() - height / 2, width, height };
    }

    const double width = std::min(std::max(minimumWidthBeside, settings->width()), area.width());
    const double x = clampLowThenHigh(settings->center().x() - width / 2, minX, maxX - width);
    const double settingsMinY = settings->y();
    const double below = settingsMinY - gapBelow - height;
    const double y = below >= minY
        ? below
        : clampLowThenHigh(settingsMinY + overlapAbove, minY, maxY - height);
    return { x, y, width, height };
}

} // namespace PermissionGuidePlacement
