#pragma once

#include "Platform/Seam.h"

// The on-screen guide that walks the user through granting Full Disk Access. Core asks for
// it; the user interface registers the real guide at start-up with
// Platform::Seam<FullDiskAccessGuide>::set(). Until then the default guide shows nothing.
class FullDiskAccessGuide
{
public:
    virtual ~FullDiskAccessGuide() = default;

    // Main thread only. Replaces a guide already shown and shows it beside System Settings.
    virtual void present() = 0;

    static FullDiskAccessGuide& shared() { return Platform::Seam<FullDiskAccessGuide>::get(); }
};
