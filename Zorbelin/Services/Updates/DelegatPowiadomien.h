#pragma once

#include "Services/Updates/PowiadomieniaStanu.h"

#include <functional>

// Answers clicks on the application's notifications: it brings the window forward, then
// calls the handler the window content set. Main thread only.
class DelegatPowiadomien
{
public:
    static DelegatPowiadomien& shared();

    // Set each time the window content comes on screen; unset at first.
    std::function<void()> poKlikniecu;
    std::function<void(PowiadomieniaStanu::Rodzaj)> poKlikniecuStanu;
    // How the window is brought forward; the application registers it at launch.
    std::function<void()> activateApplication;

    void kliknietoAktualizacje();
    void kliknietoStan(PowiadomieniaStanu::Rodzaj rodzaj);
};
