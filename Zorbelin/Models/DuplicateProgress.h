#pragma once

#include <QString>

#include <optional>

// One report of the duplicate finder. While walking, `scanned` counts the files met and
// `candidateCount` those admitted; while hashing, `scanned` counts the files taken up (the
// current one included) out of `total`; the last report (`done`) closes the run.
struct DuplicateProgress {
    enum class Step { scanning, hashing, done };

    Step step = Step::scanning;
    qint64 scanned = 0;
    qint64 totalGroups = 0;
    QString currentPath;
    std::optional<qint64> total;
    qint64 candidateCount = 0;

    bool operator==(const DuplicateProgress&) const = default;
};
