#pragma once

#include "Platform/Seam.h"

// Brings the application's windows forward, as a click on one of its notifications does.
// The user interface registers the real one at launch; until then nothing moves.
class ApplicationActivation
{
public:
    virtual ~ApplicationActivation() = default;
    // Main thread only.
    virtual void activate() = 0;

    static ApplicationActivation& shared() { return Platform::Seam<ApplicationActivation>::get(); }
};
