#pragma once

#include "Models/OVRiskLevel.h"
#include "Models/SafeTrashCategory.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// How a cleaning target picks its items below its folder.
struct CleanMode {
    enum class Kind {
        staleCopiesLevelTwo,
        extensionFiltered,
        looseFilesByExtension,
        agedLevelOne,
        agedFilesByExtension,
        entireContents,
        cachesInsideContainers,
        patternFiltered,
        wholeDirectory,
    };

    Kind kind = Kind::entireContents;
    int minAgeDays = 0;
    QSet<QString> extensions;
    QSet<QString> skipFolders;
    QStringList excludePrefixes;

    static CleanMode staleCopiesLevelTwo(int minAgeDays);
    static CleanMode extensionFiltered(QSet<QString> extensions, QSet<QString> skipFolders);
    static CleanMode looseFilesByExtension(QSet<QString> extensions);
    static CleanMode agedLevelOne(int minAgeDays, QStringList excludePrefixes);
    static CleanMode agedFilesByExtension(QSet<QString> extensions, int minAgeDays);
    static CleanMode of(Kind kind);

    // The case name, as target identifiers spell it.
    QString name() const;

    bool operator==(const CleanMode&) const = default;
};

// One row of the cleaner's table.
struct SafeTrashTarget {
    QString title;
    QString subtitle;
    QString icon;
    QString url;
    CleanMode cleanMode;
    OVRiskLevel risk = OVRiskLevel::safe;
    SafeTrashCategory category = SafeTrashCategory::system;
    bool hardDelete = false;
    bool requiresFullDiskAccess = false;
    bool availableUnderSandbox = true;
    std::optional<QString> parentGroup;
    bool defaultSelected = true;

    // The folder, "|" and the clean mode's name: unique in a table and stable between
    // cleaners built over the same disk.
    QString id() const { return url + u'|' + cleanMode.name(); }

    bool operator==(const SafeTrashTarget&) const = default;
};
