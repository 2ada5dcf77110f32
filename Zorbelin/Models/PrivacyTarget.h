#pragma once

#include "Models/PrivacyCategory.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One row of the table of privacy traces: a source and every location it keeps, in the
// order they are measured and listed. Locations are paths as the file system spells them,
// since profile folder names come from disk and need not be UTF-8.
struct PrivacyTarget {
    PrivacyCategory category = PrivacyCategory::safari;
    QString name;
    QList<QByteArray> paths;
    // The source lies where the system's privacy gate guards it.
    bool requiresFDA = false;
    bool selectedByDefault = false;
    // Shown before the user selects the source; such a source never starts selected.
    std::optional<QString> dangerWarning;

    bool operator==(const PrivacyTarget&) const = default;
};
