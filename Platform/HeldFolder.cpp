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

QString trustedBase(const QString& folder, const QStringList& trusted)
{
    QString base = QStringLiteral("/");
    for (const QString& candidate : trusted) {
        if (candidate.isEmpty() || !QDir::isAbsolutePath(candidate))
            continue;
        const QString clean = QDir::cleanPath(candidate);
        if ((folder == clean || folder.startsWith(clean + u'/')) && clean.size() > base.size())
            base = clean;
    }
    return base;
}

} // namespace

std::optional<HeldFolder> HeldFolder::open(
    const QString& folder, const QStringList& trusted, bool makeMissing)
{
    if (!QDir::isAbsolutePath(folder)) {
        errno = EINVAL;
        return std::nullopt;
    }
    const QString clean = QDir::cleanPath(folder);
    const QString base = trustedBase(clean, trusted);
    int fd = ::open(QFile::encodeName(base).constData(), kFolderFlags);
    if (fd < 0)
        return std::nullopt;
    for (const QString& component : clean.mid(base.size()).split(u'/', Qt::SkipEmptyParts)) {
        const QByteArray name = QFile::encodeName(component);
        int next = ::openat(fd, name.constData(), kFolderFlags | O_NOFOLLOW);
        if (next < 0 && errno == ENOENT && makeMissing
            && (::mkdirat(fd, name.constData(), 0777) == 0 || errno == EEXIST))
            next = ::openat(fd, name.constData(), kFolderFlags | O_NOFOLLOW);
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return std::nullopt;
        }
        fd = next;
    }
    return HeldFolder(fd);
}

HeldFolder::~HeldFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : fd_(other.fd_)
{
    other.fd_ = -1;
}

bool HeldFolder::holds(const QByteArray& name) const
{
    struct stat info {
    };
    return ::fstatat(fd_, name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool moveWithoutReplacing(const HeldFolder& from, const QByteArray& fromName, const HeldFolder& to,
    const QByteArray& toName)
{
    return FileSystem::moveWithoutReplacingAt(
        from.descriptor(), fromName.constData(), to.descriptor(), toName.constData());
}

} // namespace Platform
