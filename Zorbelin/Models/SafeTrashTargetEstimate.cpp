#include "Models/SafeTrashTargetEstimate.h"

size_t qHash(const SafeTrashTargetEstimate& e, size_t seed)
{
    // Lists feed their length first, and the optional group a presence flag, so that
    // shifting a value from one field to the next changes the hash.
    seed = qHashMulti(seed, e.id, e.title, e.subtitle, e.icon, e.path, e.sizeBytes, e.fileCount,
        e.previewFiles.size());
    for (const QString& path : e.previewFiles)
        seed = qHashMulti(seed, path);
    seed = qHashMulti(seed, static_cast<int>(e.risk), static_cast<int>(e.category), e.hardDelete,
        e.matchedItems.size());
    for (const TempJunkMatchedItem& item : e.matchedItems)
        seed = qHashMulti(seed, item);
    seed = qHashMulti(
        seed, e.requiresFullDiskAccess, e.availableUnderSandbox, e.parentGroup.has_value());
    if (e.parentGroup)
        seed = qHashMulti(seed, *e.parentGroup);
    return qHashMulti(seed, e.defaultSelected);
}
