#pragma once

#include <QString>

// Reported by a clean after each handled item.
struct SafeTrashProgress {
    int deletedCount = 0;
    int total = 0;
    QString currentPath;

    bool operator==(const SafeTrashProgress&) const = default;
};
