/*
 * Opens a folder once and then works on names inside it through the descriptor, so that later
 * steps do not walk the path again. The open cleans the path, picks the longest trusted folder
 * that contains it, opens that one with links followed, and leaves the rest to openFolderBelow,
 * which follows none.
 */
#include "Platform/HeldFolder.h"

#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

namespace
{

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

QByteArray trustedBase(const QByteArray& folder, const QStringList& trusted)
{
    QByteArray base("/");
    for (const QString& candidate : trusted) {
        if (candidate.isEmpty() || !QDir::isAbsolutePath(candidate))
            continue;
        const QByteArray clean = QFile::encodeName(QDir::cleanPath(candidate));
        // The added slash keeps "/home/a" from matching "/home/ab". The longest match wins: for
        // "/home/a/Data" with "/home" and "/home/a" trusted, the base is "/home/a". With no match
        // it stays "/".
        if ((folder == clean || folder.startsWith(clean + '/')) && clean.size() > base.size())
            base = clean;
    }
    return base;
}

// Empty and "." components dropped; none when the path is not absolute or goes up.
std::optional<QByteArray> cleaned(const QByteArray& path)
{
    if (!path.startsWith('/'))
        return std::nullopt;
    QByteArray clean;
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        // Dropping ".." together with the name before it could lead to another folder where that
        // name is a link, so the path is refused.
        if (part == "..")
            return std::nullopt;
        clean += '/' + part;
    }
    return clean.isEmpty() ? QByteArray("/") : clean;
}

} // namespace

std::optional<HeldFolder> HeldFolder::open(
    const QByteArray& folder, const QStringList& trusted, bool makeMissing)
{
    const std::optional<QByteArray> clean = cleaned(folder);
    if (!clean) {
        errno = EINVAL;
        return std::nullopt;
    }
    const QByteArray base = trustedBase(*clean, trusted);
    const Descriptor baseFolder(::open(base.constData(), kFolderFlags));
    if (!baseFolder)
        return std::nullopt;
    // The rest may begin with a slash, as "/Data" does after "/home/a"; openFolderBelow skips the
    // empty component. When the folder is the base itself, the rest is empty and the base is
    // opened again.
    Descriptor held
        = FileSystem::openFolderBelow(baseFolder.get(), QByteArrayView(*clean).sliced(base.size()),
            makeMissing ? FileSystem::MissingFolders::make : FileSystem::MissingFolders::fail);
    if (!held)
        return std::nullopt;
    return HeldFolder(std::move(held));
}

bool HeldFolder::holds(const QByteArray& name) const
{
    struct stat info {
    };
    // A link counts as held even when it points nowhere. Any failure of the call gives false, not
    // just a missing name.
    return ::fstatat(fd_.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool moveWithoutReplacing(const HeldFolder& from, const QByteArray& fromName, const HeldFolder& to,
    const QByteArray& toName)
{
    return FileSystem::moveWithoutReplacingAt(
        from.descriptor(), fromName.constData(), to.descriptor(), toName.constData());
}

} // namespace Platform
