#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>

namespace Platform
{

// What is wrong with a folder that may not serve as a Trash, for the user to mend.
enum class TrashFolderProblem {
    none,
    // It cannot be made or opened.
    unavailable,
    link,
    notAFolder,
    otherOwner,
    // Others may put things in it, or take them out.
    writableByOthers,
    // It takes nothing in: locked against every change (the immutable attribute).
    immutable,
    // It takes nothing in: this user may not write in it.
    notWritable,
};

// Why an item was not moved, as far as the user can do something about it.
enum class TrashFailure {
    none,
    // The Trash folder may not be used (see `TrashFolderProblem`).
    trashFolderRefused,
    // The item or its folder may not be changed by this user.
    accessDenied,
    other,
};

struct TrashResult {
    // Where the item lies now; none when it was not moved.
    std::optional<QString> location;
    // Why it was not moved, for the log.
    QString error;
    // Where it lies now as the file system spells it; `location` is that path to show.
    std::optional<QByteArray> nativeLocation = std::nullopt;
    TrashFailure failure = TrashFailure::none;
    // When the Trash folder was refused: what is wrong with it, and which folder it is.
    TrashFolderProblem folderProblem = TrashFolderProblem::none;
    QString folder = {};
    // Something done to the Trash folder on the way, for the log: made private.
    QString notice = {};

    bool operator==(const TrashResult&) const = default;
};

// The Trash the whole application uses: an item goes to ~/.Trash when it lies on the home
// folder's volume, else to <volume>/.Trashes/<uid>, as on macOS. Items are only ever
// renamed, never copied and deleted, so a move either happens whole or not at all; a name
// already taken in the Trash gets " 2", " 3", … before its extension, its stem shortened
// where the number would not fit in a name. A Trash folder that only others may read (as
// some tools make it) is made private and used.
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

struct HomeTrashFolder {
    // None when it cannot be made or may not be used.
    std::optional<QString> path;
    TrashFolderProblem problem = TrashFolderProblem::none;
    // Why it may not be used, or what was done to it on the way, for the log.
    QString refusal;
    QString notice;
};

// The home folder's Trash (~/.Trash), made when missing and made private when others may
// only read it.
HomeTrashFolder homeTrashFolder();

// Why a folder may not serve as a Trash, for the log; empty when it may: a real folder, not
// a link, owned by this user and writable by nobody else. Anything else could send the
// user's items, or a permanent emptying, wherever its owner or the others chose. Others
// reading it do not change what it holds; it is made private when it is used.
QString trashFolderRefusal(const QString& folder);
// The same as what the user can mend.
TrashFolderProblem trashFolderProblem(const QString& folder);

// The name `stem + insertion + tail`, the stem shortened so that the whole fits in a file
// name, never inside a UTF-8 character; empty when even no stem would leave room.
QByteArray nameWithinLimit(QByteArray stem, const QByteArray& insertion, const QByteArray& tail);

// Whether the Trash could have given an item named `name` this name in its folder: the name
// itself, or the name numbered as a taken name is.
bool isTrashNameFor(const QByteArray& candidate, const QByteArray& name);

inline Trash& trash()
{
    return Seam<Trash>::get();
}

} // namespace Platform
