#pragma once

#include <QString>

// Where a shred run stands, after each item.
struct ShredProgress {
    // Items handled so far, the current one included.
    int processed = 0;
    int total = 0;
    // The path of the item just handled, as text to show.
    QString currentPath;
    // What the disk got back so far.
    qint64 bytesFreed = 0;
    bool operator==(const ShredProgress&) const = default;
};
