#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"

#include <QtGlobal>

class FileNode;

// How the usage card divides the measured space: the largest items of the root in colour,
// the rest as one grey part and, for the whole disk, the free space. Pure: the same figures
// give the same segments, so the card is tested without widgets.
namespace SpaceUsage
{

// One coloured part per largest item; items beyond these share the grey "Inne".
inline constexpr int namedSegments = 5;

struct Figures {
    const FileNode* root = nullptr;
    // The volume's capacity and free bytes; 0 while they are unknown.
    qint64 diskTotal = 0;
    qint64 diskFree = 0;
    bool wholeDisk = false;
};

// Shares are of the volume's capacity for a whole-disk scan (what the walk could not
// attribute stays empty), else of the root's own size.
OV3StorageSegments segments(const Figures& figures);

} // namespace SpaceUsage
