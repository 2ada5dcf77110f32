/*
 * Carries the figures, display texts and cleaning conditions of one target as a plain value that
 * can be compared and hashed. The defaulted comparison picks up a new field by itself, while
 * qHash() lists its fields by hand.
 */
#pragma once

#include "Models/OVRiskLevel.h"
#include "Models/SafeTrashCategory.h"
#include "Models/TempJunkMatchedItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What cleaning one target would release. Lists and selections address it by id.
struct SafeTrashTargetEstimate {
    QString id;
    QString title;
    QString subtitle;
    QString icon;
    QString path;
    qint64 sizeBytes = 0;
    int fileCount = 0;
    QStringList previewFiles;
    OVRiskLevel risk = OVRiskLevel::safe;
    SafeTrashCategory category = SafeTrashCategory::system;
    bool hardDelete = false;
    QList<TempJunkMatchedItem> matchedItems;
    bool requiresFullDiskAccess = false;
    bool availableUnderSandbox = false;
    // None and an empty name are different values: they compare unequal, and the hash takes in
    // whether a group is present.
    std::optional<QString> parentGroup;
    bool defaultSelected = false;

    // Lists compare element by element, so the same matched items in another order make a
    // different estimate.
    bool operator==(const SafeTrashTargetEstimate&) const = default;
};

size_t qHash(const SafeTrashTargetEstimate& estimate, size_t seed = 0);
