#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One cleanup as the journal keeps it: what the writing screen counted and which item went
// where in the Trash, so the cleanup can be undone while the items are still there.
struct CleanupEntry {
    struct Moved {
        QString original; // absolute path before the cleanup
        QString trashed; // absolute path inside the Trash
        bool operator==(const Moved&) const = default;
    };

    QUuid id;
    QDateTime date;
    QString module; // "junk", "dup" or "large"
    qint64 bytes = 0;
    QList<Moved> moved; // in the order the items were moved
    qint64 count = 0;
    bool undone = false;

    bool operator==(const CleanupEntry&) const = default;

    // Not undone, and at least one item is still where the cleanup put it.
    bool canUndo() const;

    // The journal file's form: every member present, the date as seconds since
    // 2001-01-01 00:00:00 UTC, the identifier in upper case.
    QJsonObject toJson() const;
    // Absent when a member is missing or of the wrong type.
    static std::optional<CleanupEntry> fromJson(const QJsonValue& value);
};
