#include "Views3/Screens/Space/SpaceUsage.h"

#include "Foundation/ByteCountText.h"
#include "Models/FileNode.h"
#include "Views3/Screens/Space/SpaceScreenStyle.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace SpaceUsage
{
namespace
{

qint64 denominatorOf(const Figures& figures)
{
    if (figures.wholeDisk && figures.diskTotal > 0)
        return figures.diskTotal;
    return std::max<qint64>(figures.root->sizeBytes(), 1);
}

OV3StorageSegment segment(qint64 bytes, qint64 denominator, QColor color, QString label)
{
    // In the precision the rest of the screen writes its sizes in.
    return { double(bytes) / double(denominator), std::move(color), std::move(label),
        OV3::Format::fileSizeFixed(bytes) };
}

} // namespace

OV3StorageSegments segments(const Figures& figures)
{
    if (!figures.root)
        return {};
    std::vector<const FileNode*> candidates;
    for (const FileNode* child : figures.root->children()) {
        if (child->sizeBytes() > 0)
            candidates.push_back(child);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const FileNode* a, const FileNode* b) { return a->sizeBytes() > b->sizeBytes(); });

    const qint64 denominator = denominatorOf(figures);
    const auto colors = SpaceScreenStyle::segmentColors();
    const std::size_t named = std::min<std::size_t>(candidates.size(), namedSegments);
    OV3StorageSegments result;
    for (std::size_t i = 0; i < named; ++i)
        result.append(
            segment(candidates[i]->sizeBytes(), denominator, colors[i], candidates[i]->name()));
    const qint64 rest = std::accumulate(candidates.begin() + qsizetype(named), candidates.end(),
        qint64(0), [](qint64 sum, const FileNode* node) { return sum + node->sizeBytes(); });
    if (rest > 0)
        result.append(segment(
            rest, denominator, SpaceScreenStyle::neutralGrey(0.45), QStringLiteral("Inne")));
    // What the volume uses beyond what the walk found (the system's own data, folders that
    // could not be read, what a running scan has not reached yet) gets a part and a name of
    // its own, so no stretch of the bar is left unexplained.
    if (figures.wholeDisk && figures.diskTotal > 0) {
        const qint64 unattributed
            = figures.diskTotal - std::max<qint64>(figures.diskFree, 0) - figures.root->sizeBytes();
        if (unattributed > 0)
            result.append(segment(unattributed, denominator, SpaceScreenStyle::unattributed(),
                QStringLiteral("Pozostałe")));
    }
    if (figures.wholeDisk && figures.diskFree >= 1)
        result.append(segment(figures.diskFree, denominator, SpaceScreenStyle::neutralGrey(0.22),
            QStringLiteral("Wolne")));
    return result;
}

} // namespace SpaceUsage
