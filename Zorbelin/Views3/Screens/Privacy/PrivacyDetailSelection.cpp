/*
 * Works out what the detail sheet shows and changes from a PrivacyItem's details, keeping nothing
 * between calls. Counts, totals and toggling go through readable(), while ordered() starts from
 * the full list so that blocked entries can still be displayed.
 */
#include "Views3/Screens/Privacy/PrivacyDetailSelection.h"

#include "Foundation/ByteCountText.h"
#include "Foundation/OV3Format.h"

#include <algorithm>

namespace PrivacyDetailSelection
{

QList<PrivacyDetailPtr> readable(const PrivacyItem& item)
{
    QList<PrivacyDetailPtr> found;
    for (const PrivacyDetailPtr& detail : item.details())
        if (!detail->blocked())
            found << detail;
    return found;
}

// With nothing readable the count is 0.
int selectedCount(const PrivacyItem& item)
{
    const QList<PrivacyDetailPtr> shown = readable(item);
    return int(std::count_if(shown.begin(), shown.end(),
        [](const PrivacyDetailPtr& detail) { return detail->selected(); }));
}

qint64 selectedBytes(const PrivacyItem& item)
{
    qint64 bytes = 0;
    for (const PrivacyDetailPtr& detail : readable(item))
        if (detail->selected())
            bytes += detail->sizeBytes();
    return bytes;
}

bool allSelected(const PrivacyItem& item)
{
    const QList<PrivacyDetailPtr> shown = readable(item);
    return !shown.isEmpty()
        && std::all_of(shown.begin(), shown.end(),
            [](const PrivacyDetailPtr& detail) { return detail->selected(); });
}

QList<PrivacyDetailPtr> ordered(const PrivacyItem& item, bool sortBySize)
{
    // Sorting a local list leaves item.details() in its own order for the unsorted view.
    QList<PrivacyDetailPtr> details = item.details();
    if (sortBySize)
        std::stable_sort(details.begin(), details.end(),
            [](const PrivacyDetailPtr& a, const PrivacyDetailPtr& b) {
                // Access is compared before size: readable 5 MB, blocked 9 MB and readable 7 MB
                // come out as 7, 5, then the blocked 9.
                if (a->blocked() != b->blocked())
                    return !a->blocked();
                return a->sizeBytes() > b->sizeBytes();
            });
    return details;
}

QString summary(const PrivacyItem& item)
{
    return QStringLiteral("Zaznaczono ") + OV3::Format::count(selectedCount(item))
        + QStringLiteral(" z ") + OV3::Format::count(readable(item).size()) + QStringLiteral(" · ")
        + OV3::Format::fileSize(selectedBytes(item));
}

QString selectAllLabel(const PrivacyItem& item)
{
    return allSelected(item) ? QStringLiteral("Odznacz wszystko")
                             : QStringLiteral("Zaznacz wszystko");
}

void toggleAll(const PrivacyItem& item)
{
    // The target is fixed before the loop, because allSelected() changes as flags are written.
    // With two of three selected it is true, so the third joins them; the next call clears all
    // three.
    const bool value = !allSelected(item);
    for (const PrivacyDetailPtr& detail : readable(item))
        detail->setSelected(value);
}

} // namespace PrivacyDetailSelection
