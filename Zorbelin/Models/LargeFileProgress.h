#pragma once

#include "Models/LargeFile.h"

#include <QString>

// One report of the large-file finder: how many files it has counted, how many it has
// listed, the path of the file counted last and, when the report announces one, the file
// just listed (null otherwise).
struct LargeFileProgress {
    qint64 scanned = 0;
    qint64 found = 0;
    QString currentPath;
    LargeFilePtr foundFile;

    bool operator==(const LargeFileProgress&) const = default;
};
