#pragma once

#include "DesignSystem3/Motion/OV3Transition.h"

#include <memory>

// A millisecond clock for animated views that a test moves by hand.
struct ManualMsClock {
    std::shared_ptr<qint64> now = std::make_shared<qint64>(1000);

    OV3Transition::Clock clock() const
    {
        return [now = now] { return *now; };
    }
    void advance(qint64 ms) { *now += ms; }
};
