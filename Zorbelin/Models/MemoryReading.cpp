/*
 * Puts a memory sample into words; without a total it reports normal use, which also avoids
 * dividing by zero.
 */
#include "Models/MemoryReading.h"

QString MemoryReading::pressureLabel() const
{
    if (total <= 0)
        return QStringLiteral("w normie");
    if (double(compressed) / double(total) > 0.25)
        return QStringLiteral("część pamięci jest spakowana, Mac odda ją, gdy będzie potrzebna");
    // With total 16, app 8, wired 2 and compressed 2 this is 0.75: "spore zużycie".
    const double share = double(app + wired + compressed) / double(total);
    if (share < 0.70)
        return QStringLiteral("w normie");
    if (share < 0.85)
        return QStringLiteral("spore zużycie");
    return QStringLiteral("mało wolnej pamięci");
}
