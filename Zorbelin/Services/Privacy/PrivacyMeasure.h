#pragma once

#include <QByteArray>

// How privacy cleaning sees one location: whether it is there, and how many bytes it
// holds. Sizes are logical file sizes, not the blocks a file occupies.
namespace PrivacyMeasure
{

struct SizeResult {
    qint64 bytes = 0;
    // Some part of the location could not be read.
    bool blocked = false;
    bool operator==(const SizeResult&) const = default;
};

// The file manager's existence check: a link is followed, so one that leads nowhere is
// missing, and so is an item the system does not let this process see.
bool exists(const QByteArray& path);

// A file or a link counts as itself; a folder is the sum of every file below it, hidden
// ones included and packages not entered. A folder on the way that cannot be opened,
// listed or examined marks the result blocked, and the rest is still counted.
SizeResult sizeOf(const QByteArray& path);

} // namespace PrivacyMeasure
