/*
 * Orders application records for a list and converts the order's value to and from its stored
 * name. Sorting makes one collator and hands it to a comparison that looks at size, date or name
 * first; where that leaves a tie, the Finder name order and then the path decide, so the result
 * does not depend on how the records arrived.
 */
#include "Models/InstalledApp.h"

#include "Foundation/EnumNames.h"
#include "Foundation/FinderNameOrder.h"

#include <algorithm>

namespace
{

constexpr auto sortNames = enumNames<InstalledAppSort>({
    { InstalledAppSort::largest, "largest" },
    { InstalledAppSort::smallest, "smallest" },
    { InstalledAppSort::newest, "newest" },
    { InstalledAppSort::oldest, "oldest" },
    { InstalledAppSort::nameAscending, "nameAscending" },
    { InstalledAppSort::nameDescending, "nameDescending" },
});

// Paths are UTF-8 where they are text at all, and UTF-8's byte order is the code points'.
bool pathFirst(const InstalledApp& a, const InstalledApp& b)
{
    return a.path < b.path;
}

// Ascending by name, the path deciding between equal names.
bool nameFirst(const QCollator& collator, const InstalledApp& a, const InstalledApp& b)
{
    // Names the collator holds equal may still belong to different bundles; the path separates
    // them.
    const int order = compareFinderNames(collator, a.name, b.name);
    return order != 0 ? order < 0 : pathFirst(a, b);
}

bool comesBefore(
    const QCollator& collator, InstalledAppSort sort, const InstalledApp& a, const InstalledApp& b)
{
    switch (sort) {
    case InstalledAppSort::largest:
    case InstalledAppSort::smallest:
        if (a.size != b.size)
            return sort == InstalledAppSort::largest ? a.size > b.size : a.size < b.size;
        return nameFirst(collator, a, b);
    case InstalledAppSort::newest:
    case InstalledAppSort::oldest:
        // Undated records go last in both orders.
        if (a.modificationDate.has_value() != b.modificationDate.has_value())
            return a.modificationDate.has_value();
        // Both dates are present or both absent here, so testing one is enough before reading the
        // two. Two undated records, or two with the same date, fall through to the name.
        if (a.modificationDate && *a.modificationDate != *b.modificationDate)
            return sort == InstalledAppSort::newest ? *a.modificationDate > *b.modificationDate
                                                    : *a.modificationDate < *b.modificationDate;
        return nameFirst(collator, a, b);
    case InstalledAppSort::nameAscending:
        return nameFirst(collator, a, b);
    case InstalledAppSort::nameDescending: {
        // Swapping the arguments of nameFirst would turn the path order round as well, so the name
        // comparison is reversed on its own.
        const int order = compareFinderNames(collator, a.name, b.name);
        // Equal names still go by ascending path.
        return order != 0 ? order > 0 : pathFirst(a, b);
    }
    }
    return false;
}

} // namespace

QString rawValue(InstalledAppSort sort)
{
    return sortNames.rawValue(sort);
}

std::optional<InstalledAppSort> installedAppSortFromRawValue(QStringView raw)
{
    return sortNames.fromRaw(raw);
}

bool comesBefore(InstalledAppSort sort, const InstalledApp& a, const InstalledApp& b)
{
    return comesBefore(finderCollator(), sort, a, b);
}

QList<InstalledAppPtr> sorted(InstalledAppSort sort, QList<InstalledAppPtr> apps)
{
    // One collator serves the whole sort instead of a new one for each comparison.
    const QCollator collator = finderCollator();
    std::stable_sort(
        apps.begin(), apps.end(), [&](const InstalledAppPtr& a, const InstalledAppPtr& b) {
            // Both pointers are dereferenced unchecked, so the list must hold no null records.
            return comesBefore(collator, sort, *a, *b);
        });
    return apps;
}
