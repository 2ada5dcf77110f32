/*
 * Measures and deletes entries of one folder relative to an open descriptor. open() pins the
 * folder and keeps its listed path as text; sizeOf() and remove() both send their argument through
 * ownName(), which yields a bare entry name or nothing, and an empty name ends the call before the
 * disk is touched.
 */
#include "Services/Junk/TrashFolderDeletion.h"

#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeMeasure.h"
#include "Services/FileWalk/TreeRemoval.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<TrashFolderDeletion> TrashFolderDeletion::open(
    const QString& folder, const QString& root)
{
    struct stat approved;
    if (::stat(QFile::encodeName(root).constData(), &approved) != 0 || !S_ISDIR(approved.st_mode))
        return std::nullopt;
    FileWalk::Descriptor fd(::open(
        QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd)
        return std::nullopt;
    // A folder put in root's place between stat and open has another device and inode pair, so it
    // is turned down here.
    struct stat opened;
    if (::fstat(fd.get(), &opened) != 0 || opened.st_dev != approved.st_dev
        || opened.st_ino != approved.st_ino)
        return std::nullopt;
    // cleanPath drops a trailing slash, which would otherwise make the byte comparison in
    // ownName() fail.
    return TrashFolderDeletion(std::move(fd), QFile::encodeName(QDir::cleanPath(folder)));
}

QByteArray TrashFolderDeletion::ownName(const QByteArray& listedPath) const
{
    if (FileWalk::RawPath::parentOf(listedPath) != listed_)
        return {};
    const QByteArray name = FileWalk::RawPath::lastComponent(listedPath);
    // Relative to the descriptor, "." would be the folder itself and ".." its parent.
    if (name == "." || name == "..")
        return {};
    return name;
}

qint64 TrashFolderDeletion::sizeOf(const QByteArray& listedPath) const
{
    const QByteArray name = ownName(listedPath);
    if (name.isEmpty())
        return 0;
    const FileWalk::EntryFacts facts = FileWalk::factsAt(fd_.get(), name.constData());
    if (!facts.isDirectory)
        return facts.itemSize();
    // A folder that cannot be opened counts as 0 bytes.
    const FileWalk::Descriptor folder = FileWalk::openChild(fd_.get(), name.constData());
    return folder ? FileWalk::measureBelow(folder.get(), listedPath).bytes : 0;
}

bool TrashFolderDeletion::remove(const QByteArray& listedPath) const
{
    // Only the folder's own entries are deleted through the handle.
    const QByteArray name = ownName(listedPath);
    if (name.isEmpty())
        return false;
    struct stat st;
    if (::fstatat(fd_.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return FileWalk::removeTreeAt(fd_.get(), name.constData());
    // A link goes itself, wherever it points: what it names is never reached.
    return ::unlinkat(fd_.get(), name.constData(), 0) == 0;
}
