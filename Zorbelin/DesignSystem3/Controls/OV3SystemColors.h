#pragma once

#include <QColor>

// The system's own control colours in the dark appearance, for the controls drawn as the
// system would draw them (checkbox, switch).
namespace OV3SystemColors
{

// The default blue accent.
inline QColor accent()
{
    return { 10, 132, 255 };
}
inline QColor controlFill()
{
    return { 255, 255, 255, 26 };
}
inline QColor controlBorder()
{
    return { 255, 255, 255, 64 };
}
inline QColor switchOff()
{
    return { 255, 255, 255, 41 };
}
inline QColor knob()
{
    return { 236, 236, 236 };
}

} // namespace OV3SystemColors
