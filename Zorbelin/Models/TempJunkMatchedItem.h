#pragma once

#include "Models/OVRiskLevel.h"

#include <QHashFunctions>
#include <QString>

// One top-level item of a temporary folder that a junk pattern accepted.
struct TempJunkMatchedItem {
    QString path;
    QString displayName;
    QString description;
    OVRiskLevel risk = OVRiskLevel::safe;
    qint64 sizeBytes = 0;

    bool operator==(const TempJunkMatchedItem&) const = default;
};

size_t qHash(const TempJunkMatchedItem& item, size_t seed = 0);
