#include "Services/Shredder/FileShredder.h"

#include "Platform/Descriptor.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"

#include <QCoreApplication>
#include <QThread>

#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>

namespace FileShredder
{

namespace
{

struct FolderMeasure {
    qint64 bytes = 0;
    bool holdsOtherVolume = false;
};

// What removing the folder gives back: the blocks of each file once, however many of its
// names lie inside, and none of a file still named outside. Neither folders themselves nor
// links count (a link is removed as itself, so nothing it points to is freed), the
// privacy-prompting places are never read, and a folder on another file system than the
// chosen one is neither entered nor counted. The folder is the entry `name` of the open
// parent, and only while it is still the one looked at (`own`).
FolderMeasure measureFolder(
    int parent, const QByteArray& name, const QByteArray& path, const struct stat& own)
{
    const FileWalk::Descriptor folder = FileWalk::openChild(parent, name.constData());
    struct stat opened;
    if (!folder || ::fstat(folder.get(), &opened) != 0 || opened.st_dev != own.st_dev
        || opened.st_ino != own.st_ino)
        return { qMax(qint64(0), FileWalk::allocatedBytes(own)), false };
    FileWalk::WalkOptions options;
    // Decided on the raw paths and mostly once for the walk: a measure looks at every entry.
    const TCCPromptGuard::ProtectedBelow guarded(path);
    options.leaveOut = [&guarded](QByteArrayView entry) { return guarded.contains(entry); };
    FolderMeasure measure;
    // Names seen so far of the files that have more than one.
    std::unordered_map<ino_t, nlink_t> namesSeen;
    FileWalk::walkBelow(folder.get(), path, options, [&](const FileWalk::WalkEntry& entry) {
        const FileWalk::EntryFacts& facts = entry.facts;
        if (facts.isDirectory && facts.device != own.st_dev) {
            measure.holdsOtherVolume = true;
            return FileWalk::WalkStep::skipDescendants;
        }
        if (facts.isDirectory || facts.isSymlink)
            return FileWalk::WalkStep::next;
        if (facts.linkCount > 1 && ++namesSeen[facts.inode] != facts.linkCount)
            return FileWalk::WalkStep::next;
        measure.bytes += facts.itemSize();
        return FileWalk::WalkStep::next;
    });
    return measure;
}

} // namespace

ShredItemPtr makeItem(const QByteArray& path, const MeasureOptions& options)
{
    const QByteArray name = FileWalk::RawPath::lastComponent(path);
    if (path.isEmpty() || name.isEmpty() || name == "." || name == "..")
        return nullptr;
    // The folder is opened once and everything is looked at from there, as a run removes
    // it: the size, the item and its folder all belong to what this one look met, so a
    // folder on the way swapped for a link meanwhile cannot lend the item another's size.
    const Platform::Descriptor parent(
        ::open(FileWalk::RawPath::parentOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat folder;
    struct stat own;
    struct stat followed;
    if (!parent || ::fstat(parent.get(), &folder) != 0
        || ::fstatat(parent.get(), name.constData(), &own, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(parent.get(), name.constData(), &followed, 0) != 0)
        return nullptr;
    if (options.afterLook)
        options.afterLook();
    const bool isDirectory = S_ISDIR(followed.st_mode);
    // A chosen link is measured as itself: the run removes only the link. A file with
    // another name gives nothing back.
    FolderMeasure measure;
    if (S_ISDIR(own.st_mode))
        measure = measureFolder(parent.get(), name, path, own);
    else if (S_ISLNK(own.st_mode) || own.st_nlink <= 1)
        measure.bytes = qMax(qint64(0), FileWalk::allocatedBytes(own));
    const ShredParent found { true, quint64(folder.st_dev), quint64(folder.st_ino) };
    const ShredIdentity identity { true, quint64(own.st_dev), quint64(own.st_ino),
        quint32(own.st_mode & S_IFMT) };
    auto item = std::make_shared<ShredItem>(
        path, isDirectory, measure.bytes, found, identity, measure.holdsOtherVolume);
    if (QCoreApplication* app = QCoreApplication::instance())
        item->moveToThread(app->thread());
    return item;
}

} // namespace FileShredder
