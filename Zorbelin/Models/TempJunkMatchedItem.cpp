/*
 * Hashes the same five fields that the defaulted equality compares, so equal items hash alike.
 */
#include "Models/TempJunkMatchedItem.h"

size_t qHash(const TempJunkMatchedItem& item, size_t seed)
{
    return qHashMulti(seed, item.path, item.displayName, item.description,
        static_cast<int>(item.risk), item.sizeBytes);
}
