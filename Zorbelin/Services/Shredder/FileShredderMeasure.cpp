#include "Services/Shredder/FileShredder.h"

#include "Platform/Descriptor.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"

#include <QCoreApplication>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileShredder
{

namespace
{

// What the folder's files occupy: neither folders themselves nor links count (a link is
// removed as itself, so nothing it points to is freed), and the privacy-prompting places
// are never read.
qint64 folderSize(const QByteArray& path, qint64 ownSize)
{
    const FileWalk::Descriptor folder = FileWalk::openFolder(path, FileWalk::RootLink::refuse);
    if (!folder)
        return ownSize;
    FileWalk::WalkOptions options;
    options.leaveOut = [](QByteArrayView entry) {
        return TCCPromptGuard::isProtected(QString::fromUtf8(entry));
    };
    qint64 bytes = 0;
    FileWalk::walkBelow(folder.get(), path, options, [&bytes](const FileWalk::WalkEntry& entry) {
        if (!entry.facts.isDirectory && !entry.facts.isSymlink)
            bytes += entry.facts.itemSize();
        return FileWalk::WalkStep::next;
    });
    return bytes;
}

ShredParent parentOf(const QByteArray& path)
{
    const Platform::Descriptor parent(
        ::open(FileWalk::RawPath::parentOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!parent || ::fstat(parent.get(), &st) != 0)
        return {};
    return { true, quint64(st.st_dev), quint64(st.st_ino) };
}

} // namespace

ShredItemPtr makeItem(const QByteArray& path)
{
    struct stat own;
    struct stat followed;
    if (path.isEmpty() || ::lstat(path.constData(), &own) != 0
        || ::stat(path.constData(), &followed) != 0)
        return nullptr;
    const qint64 ownSize = FileWalk::allocatedBytes(own);
    const bool isDirectory = S_ISDIR(followed.st_mode);
    // A chosen link is measured as itself: the run removes only the link.
    const qint64 size = S_ISDIR(own.st_mode) ? folderSize(path, ownSize) : qMax(qint64(0), ownSize);
    auto item = std::make_shared<ShredItem>(path, isDirectory, size, parentOf(path));
    if (QCoreApplication* app = QCoreApplication::instance())
        item->moveToThread(app->thread());
    return item;
}

} // namespace FileShredder
