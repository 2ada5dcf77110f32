/*
 * Works out the main window's size and place by calculation on rectangles alone, without touching
 * a window or keeping state. prepare() joins the minimum size, the first-launch frame and the
 * clamp, and its result tells the caller which corrections were made.
 */
#include "Views3/WindowGeometry.h"

#include <algorithm>
#include <cmath>

namespace WindowGeometry
{

QSizeF minimumSize(const QRectF& visible, const QSizeF& contentMinimum)
{
    // A visible frame of 1280 by 800 gives 900 by 560; content that needs 1000 by 500 raises that
    // to 1000 by 560.
    const QSizeF bound(
        std::min(visible.width(), maxMinimumWidth), std::min(visible.height(), maxMinimumHeight));
    return bound.expandedTo(contentMinimum);
}

QRectF firstLaunchFrame(const QRectF& visible)
{
    QRectF frame(
        0, 0, visible.width() * firstLaunchFraction, visible.height() * firstLaunchFraction);
    frame.moveCenter(visible.center());
    return frame;
}

QRectF clampToVisible(const QRectF& frame, const QRectF& visible)
{
    // The size is cut first, so the largest allowed position cannot fall below the smallest.
    const double w = std::min(frame.width(), visible.width());
    const double h = std::min(frame.height(), visible.height());
    // QRectF's right() and bottom() are x + width and y + height: the maximum x and y here.
    const double x = std::max(visible.left(), std::min(visible.right() - w, frame.left()));
    const double y = std::max(visible.top(), std::min(visible.bottom() - h, frame.top()));
    return { x, y, w, h };
}

Preparation prepare(const QRectF& frame, const QRectF& visible, bool sizedOnce,
    const QList<QRectF>& screens, const QSizeF& contentMinimum)
{
    Preparation result;
    result.frame = frame;
    result.minimumSize = minimumSize(visible, contentMinimum);
    // One side below the minimum resets both: with a minimum of 900 by 560, a frame of 1200 by 500
    // becomes 900 by 560.
    if (result.minimumSize.width() > frame.width()
        || result.minimumSize.height() > frame.height()) {
        result.frame.setSize(result.minimumSize);
        result.forcedTo = result.minimumSize;
    }
    // The first launch discards the frame passed in, position included.
    if (!sizedOnce) {
        result.frame = firstLaunchFrame(visible);
        result.sizedForFirstLaunch = true;
    }
    result.frame = clampToVisible(result.frame, visible);
    const bool onAScreen = std::any_of(screens.begin(), screens.end(),
        [&](const QRectF& screen) { return screen.intersects(result.frame); });
    if (!onAScreen) {
        result.frame.moveCenter(visible.center());
        result.centredOffScreen = true;
    }
    return result;
}

std::optional<double> centredButtonY(
    double containerHeight, double buttonHeight, double currentY, double barHeight)
{
    // With container and bar both 52 high and a button of 12, the target is 52 - 26 - 6 = 20.
    const double target = containerHeight - barHeight * 0.5 - buttonHeight * 0.5;
    if (std::abs(currentY - target) > 0.5)
        return target;
    return std::nullopt;
}

QRectF flip(const QRectF& rect, double primaryScreenHeight)
{
    // On a screen 1000 high, a rectangle 300 high at y = 100 goes to 600, and a second call brings
    // it back to 100.
    return { rect.x(), primaryScreenHeight - rect.y() - rect.height(), rect.width(),
        rect.height() };
}

QString describe(const QSizeF& size)
{
    const auto number = [](double value) {
        QString text = QString::number(value, 'g', 15);
        // 1280 becomes "1280.0", while 0.5 and numbers with an exponent stay as they are.
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QStringLiteral(".0");
        return text;
    };
    return QStringLiteral("(") + number(size.width()) + QStringLiteral(", ") + number(size.height())
        + QStringLiteral(")");
}

} // namespace WindowGeometry
