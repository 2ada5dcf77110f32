#pragma once

#include <QKeyEvent>

namespace OV3
{

// Return, Enter or Space with no modifier but the keypad's: the keys that press the focused
// control as a click on it does.
inline bool isPressKey(const QKeyEvent& event)
{
    const int key = event.key();
    return !(event.modifiers() & ~Qt::KeypadModifier)
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

} // namespace OV3
