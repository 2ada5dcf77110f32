#pragma once

#include "Platform/Seam.h"

// Puts the application and its windows in the dark appearance. Core asks for it; the user
// interface registers the real one at start-up, which applies the dark palette.
class AppearanceApplier
{
public:
    virtual ~AppearanceApplier() = default;
    // Main thread only.
    virtual void applyDark() = 0;

    static AppearanceApplier& shared() { return Platform::Seam<AppearanceApplier>::get(); }
};
