#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QFile>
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
    // Where it lies now as the file system spells it; `location` is that path to show.
    std::optional<QByteArray> nativeLocation = std::nullopt;
};

// The Trash the whole application uses: an item goes to ~/.Trash when it lies on the home
// folder's volume, else to <volume>/.Trashes/<uid>, as on macOS. Items are only ever
// renamed, never copied and deleted, so a move either happens whole or not at all; a name
// already taken in the Trash gets " 2", " 3", … before its extension, its stem shortened
// where the number would not fit in a name.
class Trash
{
public:
    virtual ~Trash() = default;
    // The item at a path as the file system spells it, bytes that need not be UTF-8.
    virtual TrashResult moveItemToTrash(const QByteArray& nativePath) = 0;
    // A path that is text of our own; a name read from disk goes by its bytes instead.
    TrashResult moveToTrash(const QString& path)
    {
        return moveItemToTrash(QFile::encodeName(path));
    }
};

class LinuxTrash : public Trash
{
public:
    // The root folder of the volume a path lies on. The default walks up while the device
    // stays the same; tests stand a volume in a temporary folder with their own.
    using VolumeRoot = std::function<QString(const QString& path)>;

    explicit LinuxTrash(VolumeRoot volumeRoot = {});
    // The item's own folder is opened without following a link below the home folder (or
    // below its volume's root, outside the home), and the item is renamed from there: a
    // folder on the way that was swapped for a link fails the move.
    TrashResult moveItemToTrash(const QByteArray& nativePath) override;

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
