#pragma once

#include <QtGlobal>

// The system volume's figures in bytes.
struct DiskSpaceInfo {
    qint64 total = 0;
    qint64 used = 0; // total minus free, never below 0
    qint64 free = 0;
    bool operator==(const DiskSpaceInfo&) const = default;
};
