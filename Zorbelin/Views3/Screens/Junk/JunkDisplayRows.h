#pragma once

#include "Models/SafeTrashEstimate.h"
#include "Views3/Screens/Junk/JunkDisplayRow.h"

#include <QList>
#include <QStringList>

// How an estimate becomes the junk list: category by category (system, developer,
// diagnostics), within each the targets without a group first, then one row per group.
// Targets that hold nothing are left out.
namespace JunkDisplayRows
{

QList<JunkDisplayRow> build(const SafeTrashEstimate& estimate);

// The group names of the targets in the order they first appear.
QStringList orderedGroupNames(const QList<SafeTrashTargetEstimate>& targets);

// System junk chosen by default that goes to the Trash: what "Zaznacz bezpieczne" selects
// and what the headline counts.
bool isSafeByDefault(const SafeTrashTargetEstimate& target);

} // namespace JunkDisplayRows
