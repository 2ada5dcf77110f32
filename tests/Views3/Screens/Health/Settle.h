#pragma once

#include <QCoreApplication>

// Lets the work the screen posted, and what that posts in turn, run before the test looks.
inline void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}
