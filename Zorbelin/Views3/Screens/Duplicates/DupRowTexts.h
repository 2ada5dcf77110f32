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

// `locations` is the group's location summary; `otherNames` says which other names of its
// files the group holds (empty for none), since they move with their copy.
Row of(const DuplicateGroup& group, const QString& locations, const QString& otherNames = {});

} // namespace DupRowTexts
