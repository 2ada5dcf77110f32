#pragma once

#include "Models/SafeTrashTargetEstimate.h"

#include <QList>
#include <QStringList>

// One junk estimate: the run's totals, its first counted paths, every target folder of the
// table and the results of the targets that gave one.
struct SafeTrashEstimate {
    qint64 sizeBytes = 0;
    int fileCount = 0;
    QStringList previewFiles;
    QStringList targets;
    QList<SafeTrashTargetEstimate> targetEstimates;
    QStringList unreadablePaths;
};
