#pragma once

#include "Models/OV3Screen.h"
#include "Platform/Seam.h"

// Opens a screen of the main window, for engines that lead the user there from outside it
// (the menu-bar panel). The application registers the real one each time the window's
// content comes on screen; until then nothing opens.
class ScreenNavigator
{
public:
    virtual ~ScreenNavigator() = default;
    // Main thread only.
    virtual void go(OV3Screen target) = 0;

    static ScreenNavigator& shared() { return Platform::Seam<ScreenNavigator>::get(); }
};
