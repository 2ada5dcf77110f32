#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <functional>
#include <optional>

namespace Platform
{

struct TrashResult {
    // Where the item lies now; none when it was not moved.
    std::optional<QString> location;
    // Why it was not moved, for the log.
    QString error;
};

// The Trash the whole application uses: an item goes to ~/.Trash when it lies on the home
// folder's volume, else to <volume>/.Trashes/<uid>, as on macOS. Items are only ever
// renamed, never copied and deleted, so a move either happens whole or not at all; a name
// already taken in the Trash gets " 2", " 3", … before its extension.
class Trash
{
public:
    virtual ~Trash() = default;
    virtual TrashResult moveToTrash(const QString& path) = 0;
};

class LinuxTrash : public Trash
{
public:
    // The root folder of the volume a path lies on. The default walks up while the device
    // stays the same; tests stand a volume in a temporary folder with their own.
    using VolumeRoot = std::function<QString(const QString& path)>;

    explicit LinuxTrash(VolumeRoot volumeRoot = {});
    TrashResult moveToTrash(const QString& path) override;

    static QString mountPointOf(const QString& path);

private:
    VolumeRoot volumeRoot_;
};

// The home folder's Trash (~/.Trash), made private when missing; none when it cannot be
// made or may not be used.
std::optional<QString> homeTrashFolder();

// Why a folder may not serve as a Trash, for the log; empty when it may: a real folder, not
// a link, owned by this user and closed to everybody else. Anything else could send the
// user's items, or a permanent emptying, wherever its owner chose.
QString trashFolderRefusal(const QString& folder);

inline Trash& trash()
{
    return Seam<Trash>::get();
}

} // namespace Platform
