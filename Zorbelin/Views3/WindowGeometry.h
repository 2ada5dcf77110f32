#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

// The main window's frame rules, in the screen coordinates they were designed in: the
// origin at the bottom left of the primary screen, y growing upwards. flip() converts to
// and from Qt's top-left coordinates at the platform boundary.
namespace WindowGeometry
{

inline constexpr double titleBarHeight = 52;
inline constexpr double maxMinimumWidth = 900;
inline constexpr double maxMinimumHeight = 560;
inline constexpr double firstLaunchFraction = 0.85;
// The visible frame assumed when the window has no screen and there is no main screen.
inline const QRectF fallbackVisibleFrame { 0, 0, 1280, 820 };

struct Preparation {
    QRectF frame;
    QSizeF minimumSize;
    // Set when the frame was below the minimum size and was forced up to it.
    std::optional<QSizeF> forcedTo;
    bool sizedForFirstLaunch = false;
    // Set when even the clamped frame met no screen and was centred.
    bool centredOffScreen = false;
};

// The screen's bound on the window's minimum, raised to what the window's content needs: the
// window is never made smaller than its content, which would cut the content off.
QSizeF minimumSize(const QRectF& visible, const QSizeF& contentMinimum = {});
// 85 % of the visible frame's width and height, centred on it.
QRectF firstLaunchFrame(const QRectF& visible);
// Shrinks the frame to the visible frame and moves it fully inside.
QRectF clampToVisible(const QRectF& frame, const QRectF& visible);
// One preparation of the window: minimum size, forcing, first-launch sizing, clamping and
// centring, in that order. `screens` are the visible frames of every screen.
Preparation prepare(const QRectF& frame, const QRectF& visible, bool sizedOnce,
    const QList<QRectF>& screens, const QSizeF& contentMinimum = {});

// The y of a window button centred on the bar, or none when it is within 0.5 of it already.
// Bottom-left coordinates of the button's container.
std::optional<double> centredButtonY(double containerHeight, double buttonHeight, double currentY,
    double barHeight = titleBarHeight);

// Between bottom-left and top-left coordinates; the same call converts both ways.
QRectF flip(const QRectF& rect, double primaryScreenHeight);

// "(1280.0, 820.0)": each number with at least one decimal place.
QString describe(const QSizeF& size);

} // namespace WindowGeometry
