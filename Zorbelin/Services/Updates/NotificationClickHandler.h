#pragma once

#include "Platform/Seam.h"
#include "Services/Updates/PowiadomieniaStanu.h"

// What a click on one of the application's notifications does in the window, once the
// window was brought forward. The application registers it each time the window content
// comes on screen, replacing the earlier one; until then a click does nothing more.
class NotificationClickHandler
{
public:
    virtual ~NotificationClickHandler() = default;
    // Main thread only. The new-version notification.
    virtual void poKlikniecu() = 0;
    // A Mac-state notification of the given kind.
    virtual void poKlikniecuStanu(PowiadomieniaStanu::Rodzaj rodzaj) = 0;

    static NotificationClickHandler& shared()
    {
        return Platform::Seam<NotificationClickHandler>::get();
    }
};
