#pragma once

#include "DesignSystem3/Motion/OV3Animation.h"

#include <QtGlobal>

// An animation repeated forever, as a pure function of the time since it started, so that a
// view painted at any moment (or a test's chosen moment) shows the right frame.
struct OV3Loop {
    OV3Animation animation;
    // Each second leg runs backwards (there and back again) instead of starting over.
    bool autoreverse = false;

    // Progress 0…1 at elapsedMs after the start; 0 before the start and during the delay
    // that comes before the first leg only.
    double progressAt(qint64 elapsedMs) const;
};
