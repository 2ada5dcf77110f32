#pragma once

#include "Models/PrivacyItem.h"

#include <QList>
#include <QString>

// What the detail sheet derives from an item's details each time it is drawn. A blocked
// detail never counts, is never changed here and is left out by select-all, whatever its
// own flag says.
namespace PrivacyDetailSelection
{

// The details the system lets us read, in the item's order.
QList<PrivacyDetailPtr> readable(const PrivacyItem& item);
// Among the readable ones.
int selectedCount(const PrivacyItem& item);
qint64 selectedBytes(const PrivacyItem& item);
// At least one readable detail, and every one selected.
bool allSelected(const PrivacyItem& item);
// Sorted: readable before blocked, larger first, equals in the item's order; otherwise the
// item's own order. The item's list is never reordered.
QList<PrivacyDetailPtr> ordered(const PrivacyItem& item, bool sortBySize);
// "Zaznaczono 2 z 3 · 1,2 MB".
QString summary(const PrivacyItem& item);
QString selectAllLabel(const PrivacyItem& item);
// Selects every readable detail, or clears them all when all were selected.
void toggleAll(const PrivacyItem& item);

} // namespace PrivacyDetailSelection
