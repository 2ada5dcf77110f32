#pragma once

#include "Platform/PrivacyGate.h"

#include <atomic>

// A gate a test switches: denied, then granted, or left to the file probe (the Mac's case).
class FakePrivacyGate : public Platform::PrivacyGate
{
public:
    enum class State { denied, granted, probe };

    explicit FakePrivacyGate(State initial = State::denied)
        : state(initial)
    {
    }

    std::atomic<State> state;

    std::optional<bool> fullDiskAccess() const override
    {
        switch (state.load()) {
        case State::denied:
            return false;
        case State::granted:
            return true;
        case State::probe:
            break;
        }
        return std::nullopt;
    }
};
