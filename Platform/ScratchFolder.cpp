/*
 * Makes private folders inside the temporary folder, creates files in them and deletes them again.
 * An object from make() holds descriptors of both the temporary folder and its own, and later
 * calls work relative to these, so replacing an entry on the path does not redirect them. The
 * destructor and move assignment go through remove(), which leaves the folder on disk when keep_
 * is set. Folders that outlived their object are cleared by the two static sweeps, which take a
 * lock on the file inside as the sign that a folder is still in use.
 */
#include "Platform/ScratchFolder.h"

#include "Platform/FolderListing.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

constexpr int noFollowFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int attemptsAtRandomNames = 64;

// Names that pass are handed to calls relative to a folder descriptor: a slash or ".." would reach
// outside that folder, and a zero byte would cut the name short.
bool isOneComponent(QByteArrayView name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
        && !name.contains('\0');
}

constexpr int randomLetters = 12;
constexpr char randomPrefix[] = "Zorbelin-";

// A name randomName() could have given.
bool isRandomName(QByteArrayView name)
{
    const QByteArrayView prefix(randomPrefix);
    // The prefix has 9 bytes, so a match is exactly 21 bytes long.
    if (name.size() != prefix.size() + randomLetters || !name.startsWith(prefix))
        return false;
    return std::ranges::all_of(name.sliced(prefix.size()), [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z')
            || (letter >= '0' && letter <= '9');
    });
}

// The folder holds only `fileName` (or any one name, when it is empty), a regular file of
// this user's that nobody holds locked: that file is removed, and the folder with it.
void removeIfLeft(int parent, const char* name, const QByteArray& fileName)
{
    const Descriptor folder(::openat(parent, name, noFollowFolderFlags));
    struct stat facts {
    };
    if (!folder || ::fstat(folder.get(), &facts) != 0 || facts.st_uid != ::geteuid())
        return;
    FolderListing listing;
    if (!listing.read(folder.get()) || listing.size() != 1
        || (!fileName.isEmpty() && listing.name(0) != fileName))
        return;
    const QByteArray only = listing.name(0).toByteArray();
    // O_NONBLOCK keeps a FIFO under this name from holding up the open before its type is known.
    const Descriptor file(
        ::openat(folder.get(), only.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    // The lock is tried without waiting, so it fails at once while a descriptor from
    // createFileInUse is still open. Once taken, it is held until this function returns.
    if (!file || ::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)
        || facts.st_uid != ::geteuid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    // Only an empty folder can be removed this way, so one that gained an entry since the listing
    // stays.
    if (::unlinkat(folder.get(), only.constData(), 0) == 0)
        ::unlinkat(parent, name, AT_REMOVEDIR);
}

QByteArray randomName()
{
    static constexpr char letters[]
        = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(randomPrefix);
    // The size less one leaves out the closing zero byte, so the index runs from 0 to 61.
    for (int i = 0; i < randomLetters; ++i)
        name += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return name;
}

// Makes the folder `name` in parent and opens it, or fails without touching what is there.
Descriptor makeFolderAt(int parent, const QByteArray& name)
{
    // mkdir never reuses an existing entry, and a link at the name is an existing entry.
    if (::mkdirat(parent, name.constData(), 0700) != 0)
        return {};
    Descriptor folder(::openat(parent, name.constData(), noFollowFolderFlags));
    if (!folder)
        return {};
    // A folder that is not ours after all (swapped in since mkdir) is left as it is.
    struct stat info;
    if (::fstat(folder.get(), &info) != 0 || info.st_uid != ::geteuid()) {
        // make() takes this error as a name already in use and draws another random one.
        errno = EEXIST;
        return {};
    }
    // The umask may have taken rights the folder needs.
    if (::fchmod(folder.get(), 0700) != 0) {
        // The removal may overwrite errno, and the caller is to see why the rights could not be
        // set.
        const int error = errno;
        ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        errno = error;
        return {};
    }
    return folder;
}

} // namespace

// An empty name asks for a random one; a given name must be a single component and is tried once.
// On failure errno tells the reason.
std::optional<ScratchFolder> ScratchFolder::make(const QString& name)
{
    const QString temporary = paths().temporary();
    const QByteArray exactName = QFile::encodeName(name);
    if (!name.isEmpty() && !isOneComponent(exactName)) {
        errno = EINVAL;
        return std::nullopt;
    }
    // The temporary folder is the system's to place; what is made in it is ours to check.
    Descriptor parent(
        ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return std::nullopt;
    for (int attempt = 0; attempt < attemptsAtRandomNames; ++attempt) {
        const QByteArray chosen = name.isEmpty() ? randomName() : exactName;
        Descriptor folder = makeFolderAt(parent.get(), chosen);
        if (folder)
            return ScratchFolder(std::move(parent), std::move(folder), chosen,
                temporary + QLatin1Char('/') + QFile::decodeName(chosen));
        // Only a random name that was taken is worth another draw; any other error would most
        // likely come back each time.
        if (!name.isEmpty() || errno != EEXIST)
            break;
    }
    return std::nullopt;
}

ScratchFolder::ScratchFolder(Descriptor parent, Descriptor folder, QByteArray name, QString path)
    : parent_(std::move(parent))
    , folder_(std::move(folder))
    , name_(std::move(name))
    , path_(std::move(path))
{
}

ScratchFolder::~ScratchFolder()
{
    remove();
}

// This relies on a moved-from Descriptor testing as empty: the other object's destructor then
// finds no folder and deletes nothing.
ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : parent_(std::move(other.parent_))
    , folder_(std::move(other.folder_))
    , name_(std::move(other.name_))
    , path_(std::move(other.path_))
    , keep_(other.keep_)
{
}

ScratchFolder& ScratchFolder::operator=(ScratchFolder&& other) noexcept
{
    if (this != &other) {
        // The folder held so far has to go before its descriptors are replaced, or nothing would
        // be left to delete it. Without the self check above, assigning an object to itself would
        // delete its own folder.
        remove();
        parent_ = std::move(other.parent_);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        path_ = std::move(other.path_);
        keep_ = other.keep_;
    }
    return *this;
}

Descriptor ScratchFolder::createFile(QByteArrayView name) const
{
    const QByteArray file = name.toByteArray();
    if (!folder_ || !isOneComponent(file)) {
        errno = EINVAL;
        return {};
    }
    // O_EXCL makes an existing entry, a link included, an error instead of opening it. The mode is
    // set again below because the umask may have taken bits from it.
    Descriptor created(::openat(folder_.get(), file.constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (created && ::fchmod(created.get(), 0600) != 0) {
        const int error = errno;
        ::unlinkat(folder_.get(), file.constData(), 0);
        errno = error;
        return {};
    }
    return created;
}

// The lock belongs to the open file, so it lasts as long as the returned descriptor or a duplicate
// of it is open. Closing it early lets a sweep take the folder for an abandoned one.
Descriptor ScratchFolder::createFileInUse(QByteArrayView name) const
{
    Descriptor file = createFile(name);
    if (file && ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::unlinkat(folder_.get(), name.toByteArray().constData(), 0);
        errno = error;
        return {};
    }
    return file;
}

void ScratchFolder::removeLeftBehind(QByteArrayView fileName)
{
    const QByteArray file = fileName.toByteArray();
    const Descriptor parent(::open(
        QFile::encodeName(paths().temporary()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderListing listing;
    // An empty file name has to stop here, since removeIfLeft would read it as leave to delete
    // whatever single file it finds.
    if (!isOneComponent(file) || !parent || !listing.read(parent.get()))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (isRandomName(listing.name(i)))
            removeIfLeft(parent.get(), listing.cName(i), file);
    }
}

void ScratchFolder::removeKept(QByteArrayView namePrefix)
{
    const Descriptor parent(::open(
        QFile::encodeName(paths().temporary()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderListing listing;
    // An empty prefix would match every entry of the temporary folder.
    if (namePrefix.isEmpty() || !parent || !listing.read(parent.get()))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const QByteArrayView name = listing.name(i);
        // Something must follow the prefix: for "run-", the folder "run-7" is tried and "run-"
        // itself is not.
        if (name.size() > namePrefix.size() && name.startsWith(namePrefix))
            removeIfLeft(parent.get(), listing.cName(i), {});
    }
}

void ScratchFolder::remove()
{
    // A kept folder, or an object without one, only has its descriptors closed.
    if (!folder_ || keep_) {
        folder_.reset();
        parent_.reset();
        return;
    }
    // The listing gets a descriptor of its own, which closedir closes.
    if (DIR* listing
        = ::fdopendir(::openat(folder_.get(), ".", noFollowFolderFlags & ~O_NOFOLLOW))) {
        // The names are gathered before anything is deleted, as deleting during the walk could
        // disturb what readdir gives next.
        QList<QByteArray> names;
        while (const dirent* entry = ::readdir(listing))
            if (isOneComponent(entry->d_name))
                names.append(entry->d_name);
        ::closedir(listing);
        // Files and links go as themselves; what the folder holds is never followed.
        for (const QByteArray& entry : names)
            ::unlinkat(folder_.get(), entry.constData(), 0);
    }
    // The name may by now belong to another folder, so it is removed only when device and inode
    // match the folder held open. A subfolder is not deleted by the loop above, and a folder that
    // still holds one stays.
    struct stat held;
    struct stat named;
    if (::fstat(folder_.get(), &held) == 0
        && ::fstatat(parent_.get(), name_.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlinkat(parent_.get(), name_.constData(), AT_REMOVEDIR);
    folder_.reset();
    parent_.reset();
}

} // namespace Platform::FileSystem
