#pragma once

#include "Platform/Seam.h"

#include <QRect>

// The monitor's way to the menu-bar panel, which the user interface registers at launch;
// until then there is no panel to open or close. Main thread only.
class MenuBarPanelAccess
{
public:
    virtual ~MenuBarPanelAccess() = default;
    virtual bool isShown() const = 0;
    virtual void close() = 0;
    // Opens the panel under `anchor` (the status button), or closes it when it is open.
    virtual void toggle(const QRect& anchor) = 0;

    static MenuBarPanelAccess& shared() { return Platform::Seam<MenuBarPanelAccess>::get(); }
};
