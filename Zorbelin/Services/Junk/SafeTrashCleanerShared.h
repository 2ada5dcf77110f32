#pragma once

#include "Services/Junk/JunkEnvironment.h"
#include "Services/Junk/JunkSelection.h"
#include "Services/Junk/JunkTargetBuilders.h"
#include "Services/Junk/SafeTrashCleaner.h"

#include <vector>

// What every operation of one cleaner reads: the environment, the table built over it and
// the selection rules. Held through a shared pointer, so background work outlives nothing.
struct SafeTrashCleaner::Shared {
    explicit Shared(JunkEnvironment env)
        : environment(std::move(env))
        , builders(environment)
        , selection(environment.isProtected)
    {
        targets = buildTable();
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    std::vector<SafeTrashTarget> buildTable() const;

    JunkEnvironment environment;
    JunkTargetBuilders builders;
    JunkSelection selection;
    std::vector<SafeTrashTarget> targets;
};

using SafeTrashCleanerShared = SafeTrashCleaner::Shared;
