#pragma once

#include <QByteArray>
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
        // The file system's own bytes of a path whose text above does not spell it (a name
        // that is not valid UTF-8); empty when the text does.
        QByteArray nativeOriginal = {};
        QByteArray nativeTrashed = {};
        bool operator==(const Moved&) const = default;

        // A move named by the file system's bytes: the text to show, and the bytes kept
        // beside it wherever the text would not give them back.
        static Moved fromNative(const QByteArray& original, const QByteArray& trashed);
        // The paths as the file system spells them.
        QByteArray originalPath() const;
        QByteArray trashedPath() const;

        // One item of the journal file's "moved" list.
        QJsonObject toJson() const;
        // Absent when a member is missing or of the wrong type.
        static std::optional<Moved> fromJson(const QJsonValue& value);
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
    // 2001-01-01 00:00:00 UTC, the identifier in upper case. A moved item whose path is not
    // text also carries its bytes in base64 ("originalBytes", "trashedBytes"); journals
    // written without them are read as before.
    QJsonObject toJson() const;
    // Absent when a member is missing or of the wrong type.
    static std::optional<CleanupEntry> fromJson(const QJsonValue& value);
};
