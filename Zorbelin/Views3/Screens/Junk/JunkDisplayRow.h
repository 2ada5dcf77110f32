#pragma once

#include "DesignSystem3/Theme/OV3Styles.h"

#include <QSet>
#include <QString>

// One row of the junk list: a single cleaning target, or a group of targets that are
// chosen and shown together ("group:" + the group's name).
struct JunkDisplayRow {
    QString id {};
    QString title {};
    QString detail {};
    QString icon {};
    OV3::IconStyle iconStyle = OV3::IconStyle::teal;
    qint64 sizeBytes = 0;
    int fileCount = 0;
    // Its contents are deleted permanently: a Trash folder.
    bool hardDelete = false;
    bool requiresFullDiskAccess = false;
    QSet<QString> targetIDs {};
    QSet<QString> paths {};
    // System junk that is chosen by default and goes to the Trash.
    bool safeByDefault = false;

    bool operator==(const JunkDisplayRow&) const = default;

    // A row leads to a file list only when it stands for some targets that hold files.
    bool opensFileList() const { return fileCount > 0 && !targetIDs.isEmpty(); }
};
