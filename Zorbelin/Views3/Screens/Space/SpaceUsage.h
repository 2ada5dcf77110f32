#pragma once

#include "DesignSystem3/Measures/OV3StorageSegment.h"

#include <QtGlobal>

class FileNode;

// How the usage card divides the measured space: the largest items of the root in colour,
// the rest as one grey part and, for the whole disk, the space used elsewhere and the free
// space. Pure: the same figures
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

// Shares are of the volume's capacity for a whole-disk scan, else of the root's own size.
// For the whole disk, the used space the walk could not attribute is "Pozostałe", between
// the items and the free space.
OV3StorageSegments segments(const Figures& figures);

} // namespace SpaceUsage
