#pragma once

#include "Services/Junk/JunkEnvironment.h"
#include "Services/Junk/SafeTrashTarget.h"

#include <QDateTime>

#include <optional>
#include <vector>

// The rows of the cleaner's table that depend on what is on this Mac, and the Trash-folder
// tests that also guard permanent deletion. Every failure to read gives fewer rows.
class JunkTargetBuilders
{
public:
    explicit JunkTargetBuilders(const JunkEnvironment& environment);

    std::vector<SafeTrashTarget> appLogTargets(const QString& home) const;
    std::vector<SafeTrashTarget> diagnosticsTargets(const QString& home) const;
    std::vector<SafeTrashTarget> mobileBackupTargets(const QString& home) const;
    std::vector<SafeTrashTarget> externalVolumeTrashTargets() const;

    // A root that cannot be listed counts as a backup disk, so it never gets a Trash row.
    static bool isTimeMachineVolume(const QString& volumeRoot);
    bool isExternalVolumeTrash(const QString& folder) const;
    bool isUserTrash(const QString& folder) const;

    // "14 marca 2025": the long Polish date, month in the genitive, no weekday.
    static QString polishLongDate(const QDateTime& date);

private:
    struct Kopia {
        QString url;
        QString urzadzenie;
        std::optional<QDateTime> data;
    };
    std::optional<Kopia> readBackup(const QString& folder) const;

    const JunkEnvironment& environment_;
};
