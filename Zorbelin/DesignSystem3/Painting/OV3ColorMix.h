#pragma once

#include <QColor>

#include <algorithm>

namespace OV3
{

// The colour a fraction t of the way from one colour to another, opacity included; the
// controls blend their rest and hover fills with it. An easing curve may overshoot, so t is
// held to [0, 1]: past either end the channels would leave the range a colour can hold.
inline QColor mix(const QColor& from, const QColor& to, qreal t)
{
    t = std::clamp(t, qreal(0), qreal(1));
    auto lerp = [t](float a, float b) { return a + (b - a) * float(t); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
        lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace OV3
