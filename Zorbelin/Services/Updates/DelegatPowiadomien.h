#pragma once

#include "Services/Updates/PowiadomieniaStanu.h"

namespace Platform
{
struct NotificationClick;
}

// Answers clicks on the application's notifications: it brings the window forward through
// ApplicationActivation, then hands the click to the NotificationClickHandler the window
// content registered. Main thread only.
class DelegatPowiadomien
{
public:
    static DelegatPowiadomien& shared();

    // Routes a click by its category, then by its "rodzaj" user info; a click that matches
    // nothing known is dropped without raising the window. The window and the handler are
    // reached after the call has returned.
    void kliknieto(const Platform::NotificationClick& click);

    void kliknietoAktualizacje();
    void kliknietoStan(PowiadomieniaStanu::Rodzaj rodzaj);
};
