#pragma once

#include "Models/DuplicateGroup.h"

#include <QString>

// What one row of the group list says about its group.
namespace DupRowTexts
{

struct Row {
    QString title;
    QString detail;
    QString checkLabel;
    QString extension;
    QString iconLabel;
    QString badge;
    QString size;
    bool operator==(const Row&) const = default;
};

// `locations` is the group's location summary.
Row of(const DuplicateGroup& group, const QString& locations);

} // namespace DupRowTexts
