#pragma once

#include "support/Pixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

// What the keyboard's focus ring adds to what a control paints: the pixels that change when
// the control takes the focus, and how near they come to what the control paints without it
// (its text, its symbol). The control's window must be active, or nothing has the focus.
namespace RingPixels
{

struct Ring {
    int pixels = 0;
    // The shortest distance, counted in whole pixels in either direction, from a pixel of the
    // ring to one the control paints anyway; INT_MAX when none lies within reach.
    int clearance = INT_MAX;
};

// `area` is what is grabbed: the control itself, or a sheet round a field whose ring its box
// draws. The focus is taken from the control afterwards.
inline Ring of(QWidget& area, QWidget& control)
{
    constexpr int reach = 6;
    constexpr int changed = 40;
    control.setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    const QImage on = Pixels::grab(area);
    control.clearFocus();
    QCoreApplication::processEvents();
    const QImage off = Pixels::grab(area);

    const auto differs = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) > changed || std::abs(a.green() - b.green()) > changed
            || std::abs(a.blue() - b.blue()) > changed || std::abs(a.alpha() - b.alpha()) > changed;
    };
    Ring ring;
    QList<QPoint> ringAt;
    for (int y = 0; y < on.height(); ++y)
        for (int x = 0; x < on.width(); ++x)
            if (differs(on.pixelColor(x, y), off.pixelColor(x, y)))
                ringAt << QPoint(x, y);
    ring.pixels = int(ringAt.size());
    for (const QPoint& at : ringAt) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint near = at + QPoint(dx, dy);
                if (!off.rect().contains(near) || off.pixelColor(near).alpha() < 64)
                    continue;
                ring.clearance = std::min(ring.clearance, std::max(std::abs(dx), std::abs(dy)));
            }
        }
    }
    return ring;
}

} // namespace RingPixels
