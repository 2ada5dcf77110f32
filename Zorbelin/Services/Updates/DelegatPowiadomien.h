#pragma once

#include "Services/Updates/PowiadomieniaStanu.h"

// Answers clicks on the application's notifications: it brings the window forward through
// ApplicationActivation, then hands the click to the NotificationClickHandler the window
// content registered. Main thread only.
class DelegatPowiadomien
{
public:
    static DelegatPowiadomien& shared();

    void kliknietoAktualizacje();
    void kliknietoStan(PowiadomieniaStanu::Rodzaj rodzaj);
};
