#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One part of a storage bar: its share of the bar's width (clamped when drawn), its fill,
// and its name and formatted size for the legend.
struct OV3StorageSegment {
    double fraction = 0;
    QColor color;
    QString label;
    QString amount;

    bool operator==(const OV3StorageSegment&) const = default;
};

using OV3StorageSegments = QList<OV3StorageSegment>;
