#pragma once

#include <QRectF>

#include <optional>

// Where the Full Disk Access guide panel goes: under the System Settings window, or over
// its lower edge when there is no room below, else centred on the screen.
//
// Rectangles are in global screen coordinates with y growing upwards (x, y is the lower
// left corner); the caller converts to and from the window system's coordinates.
namespace PermissionGuidePlacement
{

QRectF frame(const std::optional<QRectF>& settings, const QRectF& visibleScreen);

} // namespace PermissionGuidePlacement
