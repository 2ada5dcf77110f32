/*
 * Turns the targets of an estimate into the rows the junk list shows. For each category in a fixed
 * order, build() keeps the targets that hold something, makes a row of each one without a group,
 * then gathers the others by group name into one summed row per group. It keeps no state, so the
 * same estimate gives equal rows in the same order, and two results can be compared to see whether
 * the list changed.
 */
#include "Views3/Screens/Junk/JunkDisplayRows.h"

#include <array>

namespace JunkDisplayRows
{

namespace
{

// Sets the order of the list. A category missing here would get no rows at all, because build()
// only visits these.
constexpr std::array kCategoryOrder { SafeTrashCategory::system, SafeTrashCategory::developer,
    SafeTrashCategory::diagnostics };

// A known title wins over the category: a system target titled "Kosz" is blue, not teal. The match
// is on the exact text, so a reworded title falls back to its category's colour.
OV3::IconStyle iconStyleOf(const SafeTrashTargetEstimate& target)
{
    if (target.title == QStringLiteral("Pamięć podręczna aplikacji"))
        return OV3::IconStyle::green;
    if (target.title == QStringLiteral("Pliki tymczasowe"))
        return OV3::IconStyle::amber;
    if (target.title == QStringLiteral("Kosz"))
        return OV3::IconStyle::blue;
    if (target.title == QStringLiteral("Miniatury podglądu plików"))
        return OV3::IconStyle::cyan;
    switch (target.category) {
    case SafeTrashCategory::system:
        return OV3::IconStyle::teal;
    case SafeTrashCategory::developer:
        return OV3::IconStyle::indigo;
    case SafeTrashCategory::diagnostics:
        // Leaves the switch for the grey below, which also covers a value outside the enumerators.
        break;
    }
    return OV3::IconStyle::grey;
}

JunkDisplayRow singleRow(const SafeTrashTargetEstimate& target)
{
    JunkDisplayRow row;
    row.id = target.id;
    row.title = target.title;
    row.detail = target.subtitle;
    row.icon = target.icon;
    row.iconStyle = iconStyleOf(target);
    row.sizeBytes = target.sizeBytes;
    row.fileCount = target.fileCount;
    row.hardDelete = target.hardDelete;
    row.requiresFullDiskAccess = target.requiresFullDiskAccess;
    row.targetIDs = { target.id };
    row.paths = { target.path };
    row.safeByDefault = isSafeByDefault(target);
    return row;
}

// Adds up the members: two of 300 and 500 bytes with 2 and 3 files give one row of 800 bytes and 5
// files. The ids of both are kept, so choosing the row can stand for both targets.
JunkDisplayRow groupRow(const QString& name, const QList<const SafeTrashTargetEstimate*>& members)
{
    JunkDisplayRow row;
    row.id = QStringLiteral("group:") + name;
    row.title = name;
    row.detail = QStringLiteral("Raporty i dzienniki aplikacji. Odbudują się same.");
    row.icon = QStringLiteral("doc.text.fill");
    row.iconStyle = OV3::IconStyle::teal;
    // Starts true and is narrowed by each member, so a single one that fails turns it off for the
    // whole group. An empty list would leave it true; build() never passes one.
    row.safeByDefault = true;
    for (const SafeTrashTargetEstimate* member : members) {
        row.sizeBytes += member->sizeBytes;
        row.fileCount += member->fileCount;
        row.targetIDs.insert(member->id);
        row.paths.insert(member->path);
        row.safeByDefault = row.safeByDefault && member->category == SafeTrashCategory::system
            && member->defaultSelected;
    }
    return row;
}

} // namespace

bool isSafeByDefault(const SafeTrashTargetEstimate& target)
{
    return target.category == SafeTrashCategory::system && target.defaultSelected
        && !target.hardDelete;
}

// A name is added only the first time it is met: groups B, A, B give B, A. Targets without a group
// are passed over.
QStringList orderedGroupNames(const QList<SafeTrashTargetEstimate>& targets)
{
    QStringList names;
    for (const SafeTrashTargetEstimate& target : targets)
        if (target.parentGroup && !names.contains(*target.parentGroup))
            names.append(*target.parentGroup);
    return names;
}

QList<JunkDisplayRow> build(const SafeTrashEstimate& estimate)
{
    QList<JunkDisplayRow> rows;
    for (const SafeTrashCategory category : kCategoryOrder) {
        QList<SafeTrashTargetEstimate> shown;
        // Either value is enough: three empty files with 0 bytes still make a row, while 0 bytes
        // and 0 files do not.
        for (const SafeTrashTargetEstimate& target : estimate.targetEstimates)
            if (target.category == category && (target.sizeBytes > 0 || target.fileCount > 0))
                shown.append(target);
        for (const SafeTrashTargetEstimate& target : shown)
            if (!target.parentGroup)
                rows.append(singleRow(target));
        for (const QString& name : orderedGroupNames(shown)) {
            // The pointers lead into `shown`, which must not change until groupRow() has read
            // them.
            QList<const SafeTrashTargetEstimate*> members;
            for (const SafeTrashTargetEstimate& target : shown)
                if (target.parentGroup == name)
                    members.append(&target);
            if (!members.isEmpty())
                rows.append(groupRow(name, members));
        }
    }
    return rows;
}

} // namespace JunkDisplayRows
