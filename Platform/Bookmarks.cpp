/*
 * Remembers a folder as bytes that hold its path and its device and inode numbers, and finds it
 * again from them. Resolving tries the stored path first, and only when no folder is there
 * searches the old parent for the same identity. A folder that was renamed in place is thus found,
 * while one moved to another parent is not. Start and stop of access have nothing to do here.
 */
#include "Platform/Bookmarks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <dirent.h>
#include <sys/stat.h>

namespace Platform
{

template <> std::shared_ptr<Bookmarks> Seam<Bookmarks>::makeDefault()
{
    return std::make_shared<LinuxBookmarks>();
}

namespace
{

const QByteArray kMagic = QByteArrayLiteral("zorbelin-bookmark 1");

struct Record {
    QByteArray path;
    dev_t device = 0;
    ino_t inode = 0;
};

// stat follows links, so a link to a folder passes as that folder and yields its identity.
std::optional<struct stat> folderAt(const QByteArray& path)
{
    struct stat info {
    };
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return info;
}

// Magic, device and inode each on a line of their own; the path is the rest, which may hold
// any byte.
std::optional<Record> parseBookmark(const QByteArray& bookmark)
{
    // A missing newline gives -1, which carries through to third, so one test covers all three.
    // For "zorbelin-bookmark 1\n2049\n131\n/home/a" the newlines are at 19, 24 and 28: the device
    // is the 4 bytes from 20, the inode the 3 from 25, and the path starts at 29.
    const qsizetype first = bookmark.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : bookmark.indexOf('\n', first + 1);
    const qsizetype third = second < 0 ? -1 : bookmark.indexOf('\n', second + 1);
    if (third < 0 || bookmark.first(first) != kMagic)
        return std::nullopt;
    bool deviceOk = false;
    bool inodeOk = false;
    Record record;
    record.device = dev_t(bookmark.sliced(first + 1, second - first - 1).toULongLong(&deviceOk));
    record.inode = ino_t(bookmark.sliced(second + 1, third - second - 1).toULongLong(&inodeOk));
    record.path = bookmark.sliced(third + 1);
    if (!deviceOk || !inodeOk || record.path.isEmpty())
        return std::nullopt;
    return record;
}

// The entry of `parent` that is the folder with this identity, if any.
std::optional<QByteArray> renamedIn(const QByteArray& parent, const Record& record)
{
    // Only direct entries are looked at, not the folders below them.
    DIR* folder = ::opendir(parent.constData());
    if (!folder)
        return std::nullopt;
    std::optional<QByteArray> found;
    while (const dirent* entry = ::readdir(folder)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // The root already ends in a slash; adding another would give "//name".
        const QByteArray path = parent.endsWith('/') ? parent + name : parent + '/' + name;
        const auto info = folderAt(path);
        // Inode numbers are unique only within one device, so both must match.
        if (info && info->st_dev == record.device && info->st_ino == record.inode) {
            found = path;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

} // namespace

std::optional<QByteArray> LinuxBookmarks::make(const QString& folder)
{
    // Cleaning drops a trailing slash, which resolve relies on: with "/a/b/" the last slash would
    // make the folder its own parent.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    const auto info = folderAt(path);
    if (!info)
        return std::nullopt;
    return kMagic + '\n' + QByteArray::number(quint64(info->st_dev)) + '\n'
        + QByteArray::number(quint64(info->st_ino)) + '\n' + path;
}

std::optional<ResolvedBookmark> LinuxBookmarks::resolve(const QByteArray& bookmark)
{
    const auto record = parseBookmark(bookmark);
    if (!record)
        return std::nullopt;
    // A folder at the stored path is accepted even with another identity; the flag then becomes
    // true.
    if (const auto info = folderAt(record->path))
        return ResolvedBookmark { QFile::decodeName(record->path),
            info->st_dev != record->device || info->st_ino != record->inode };
    const qsizetype slash = record->path.lastIndexOf('/');
    // "/home/a" has its last slash at 5 and gives "/home"; "/data" has it at 0 and gives "/".
    const QByteArray parent = slash <= 0 ? QByteArray("/") : record->path.first(slash);
    if (const auto renamed = renamedIn(parent, *record))
        return ResolvedBookmark { QFile::decodeName(*renamed), true };
    return std::nullopt;
}

bool LinuxBookmarks::startAccessing(const QString&)
{
    return true;
}

void LinuxBookmarks::stopAccessing(const QString&)
{
}

} // namespace Platform
