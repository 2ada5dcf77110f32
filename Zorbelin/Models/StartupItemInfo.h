#pragma once

#include "Models/StartupSafety.h"

#include <QString>

#include <optional>

// What the built-in knowledge says about one launchd job.
struct StartupItemInfo {
    // One or two Polish sentences: what the job is and what switching it off would stop.
    QString description;
    StartupSafety safety = StartupSafety::unknown;
    // The kind of software, a Polish word or phrase; empty for a job nobody knows.
    QString category;
    // Absent where a name is to be made from the label.
    std::optional<QString> displayName;

    bool operator==(const StartupItemInfo&) const = default;
};
