/*
 * Reads a path's metadata with one lstat call, so a link is stamped as itself, and gives none for
 * an empty path or a failed call.
 */
#include "Services/Core/FileStamp.h"

#include <QFile>
#include <QTimeZone>

#include <sys/stat.h>

std::optional<FileStamp> readFileStamp(const QString& path)
{
    return readFileStamp(QFile::encodeName(path));
}

std::optional<FileStamp> readFileStamp(const QByteArray& nativePath)
{
    struct stat info {
    };
    if (nativePath.isEmpty() || ::lstat(nativePath.constData(), &info) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.regularFile = S_ISREG(info.st_mode);
    stamp.symbolicLink = S_ISLNK(info.st_mode);
    stamp.size = info.st_size;
    // Cut to whole milliseconds: 5 s and 1999999 ns give 5001.
    stamp.modificationDate = QDateTime::fromMSecsSinceEpoch(
        qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000, QTimeZone::utc());
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.links = info.st_nlink;
    return stamp;
}
