#pragma once

#include "Services/Core/FullDiskAccessGuide.h"

// Counts the guides core asks for, without any window.
class FakeFullDiskAccessGuide : public FullDiskAccessGuide
{
public:
    int presented = 0;

    void present() override { ++presented; }
};
