#pragma once

#include "Models/DuplicateGroup.h"
#include "Platform/Trash.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The ways of getting something to the Trash so that it can be put back.
namespace FileOperations
{

// The application's one way into the Trash: the move, with what it did to the Trash folder
// on the way written to the log.
Platform::TrashResult moveToTrash(const QByteArray& nativePath);

// Where the item now lies in the Trash; none when it could not be moved.
std::optional<QString> moveToTrashReturningURL(const QString& path);
// The same for a path as the file system spells it, bytes that need not be UTF-8, and
// answered in the same form.
std::optional<QByteArray> moveToTrashReturningURL(const QByteArray& nativePath);

// The move, and for an item in the system's Applications or Library folder that cannot be
// moved as the user, the same move with the administrator right: where the item lies now,
// or why it stayed. Waits for the administrator's answer, so never on the main thread. The
// administrator's move takes only a name that is valid UTF-8.
Platform::TrashResult moveToTrashOrAsAdministrator(const QByteArray& nativePath);

struct DuplicateDeletion {
    int count = 0;
    // The bytes of the files whose every name was moved: a name moved while another stays
    // frees nothing.
    qint64 bytesFreed = 0;
    int skipped = 0;
    // The files the checks found no longer what the scan saw, or no longer holding the bytes
    // of the copy kept (by their paths): whatever the groups said, they are no duplicates now.
    QSet<QByteArray> noLongerDuplicates = {};
    bool operator==(const DuplicateDeletion&) const = default;
};

// Moves the selected copies with trash(), but only while the copy that stays and each copy
// to remove are still what the scan saw, are distinct files, and hold the same bytes. A
// copy's other names (hard links the scan reached) are moved with it.
DuplicateDeletion deleteDuplicates(const QList<DuplicateGroupPtr>& groups,
    const QSet<QString>& selectedURLs, const std::function<bool(const QString&)>& trash);
// The same with the files named by their paths as the file system spells them; trash() is
// handed each name to move in those bytes.
DuplicateDeletion deleteDuplicates(const QList<DuplicateGroupPtr>& groups,
    const QSet<QByteArray>& selectedPaths, const std::function<bool(const QByteArray&)>& trash);

// The name the administrator fallback gives an item whose name is taken in the Trash, the
// stem shortened as the Trash shortens it so the name fits; empty when even that does not.
QString timestampedTrashName(const QString& name, const QDateTime& now, int number = 1);

} // namespace FileOperations
