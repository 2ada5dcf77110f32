#pragma once

#include "Services/Core/AppearanceApplier.h"

// The dark palette on the application and on every window, whatever the desktop prefers.
class DarkAppearance : public AppearanceApplier
{
public:
    void applyDark() override;
};
