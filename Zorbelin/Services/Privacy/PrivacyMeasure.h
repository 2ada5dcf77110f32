#pragma once

#include "Platform/HeldFolder.h"

#include <QByteArray>
#include <QSet>

#include <optional>

// How privacy cleaning sees one location: whether it is there, and how many bytes it
// holds. Sizes are logical file sizes, not the blocks a file occupies.
//
// A location counts only where it lies below the home folder (or, for the system's own
// places, below the system root) with no link on the way: a Library folder that is a link,
// or was swapped for one, would lead to the user's documents, which are no trace.
namespace PrivacyMeasure
{

struct SizeResult {
    qint64 bytes = 0;
    // Some part of the location could not be read.
    bool blocked = false;
    bool operator==(const SizeResult&) const = default;
};

// The folder at path, itself no link and reached without following one below the home
// folder or the system root; nothing when it cannot be reached so.
std::optional<Platform::HeldFolder> openFolder(const QByteArray& path);

// The file manager's existence check, on the location's last component: a link there is
// followed, so one that leads nowhere is missing, and so is an item the system does not let
// this process see.
bool exists(const QByteArray& path);

// Whether a folder is at path, not a link to one.
bool isFolder(const QByteArray& path);

// A file or a link counts as itself; a folder is the sum of every file below it, hidden
// ones included and packages not entered. A folder on the way that cannot be opened,
// listed or examined marks the result blocked, and the rest is still counted. Entries at a
// path in leftOut (another source's location inside this one) are not counted here.
SizeResult sizeOf(const QByteArray& path, const QSet<QByteArray>& leftOut = {});

} // namespace PrivacyMeasure
