#include "Services/Core/CleanupInProgress.h"

#include "Foundation/ReferenceDate.h"
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Platform/RegularFile.h"
#include "Platform/Trash.h"
#include "Services/FileWalk/TreeMeasure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Written to the disk itself after this many moves: a kill loses nothing the kernel holds,
// and a machine that stops loses at most these; one sync per move would slow a clean of
// tens of thousands of items severalfold.
constexpr int kMovesPerSync = 512;

QByteArray lineOf(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<CleanupEntry> headOf(const QByteArray& line)
{
    const QJsonDocument document = QJsonDocument::fromJson(line);
    const QJsonValue id = document[QLatin1String("id")];
    const QJsonValue date = document[QLatin1String("date")];
    const QJsonValue module = document[QLatin1String("module")];
    if (!document.isObject() || !id.isString() || !date.isDouble() || !module.isString())
        return std::nullopt;
    const QUuid uuid(id.toString());
    const auto when = dateFromReferenceSeconds(date.toDouble());
    if (uuid.isNull() || !when)
        return std::nullopt;
    CleanupEntry entry;
    entry.id = uuid;
    entry.date = *when;
    entry.module = module.toString();
    return entry;
}

struct Announced {
    QByteArray original;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 counted = 1;
};

const QLatin1String kCounted("counted");

// What the entry counts of the item: one unless the line says otherwise (a record written
// before lines said it counts each item once).
qint64 countedOf(const QJsonObject& line)
{
    const QJsonValue counted = line[kCounted];
    return counted.isDouble() && counted.toDouble() >= 0 ? qint64(counted.toDouble()) : 1;
}

QJsonObject withCounted(QJsonObject line, qint64 counted)
{
    if (counted != 1)
        line.insert(kCounted, double(counted));
    return line;
}

std::optional<Announced> announcedOf(const QJsonObject& line, const CleanupEntry::Moved& moved)
{
    bool deviceRead = false;
    bool inodeRead = false;
    const qulonglong device = line[QLatin1String("device")].toString().toULongLong(&deviceRead);
    const qulonglong inode = line[QLatin1String("inode")].toString().toULongLong(&inodeRead);
    if (!deviceRead || !inodeRead || !moved.trashed.isEmpty())
        return std::nullopt;
    return Announced { moved.originalPath(), dev_t(device), ino_t(inode), countedOf(line) };
}

// The Trash folders an item of this path could have gone to: the home folder's, and its
// own volume's.
QList<QByteArray> trashFoldersFor(const QByteArray& original)
{
    QList<QByteArray> folders { QFile::encodeName(
        QDir(Platform::paths().home()).filePath(QStringLiteral(".Trash"))) };
    const QString volume = Platform::LinuxTrash::mountPointOf(
        QFile::decodeName(original.left(std::max<qsizetype>(original.lastIndexOf('/'), 1))));
    folders.append(QFile::encodeName(volume) + "/.Trashes/" + QByteArray::number(::getuid()));
    return folders;
}

// Where an announced item lies in the Trash: the process ended between the move and the
// line that would have told it. Found under a name the Trash gives this item, holding its
// file number, and named by no other line of the run: another name of the same file (a
// hard link the run moved before) has its own place there already.
std::optional<QByteArray> foundInTrash(const Announced& item, const QSet<QByteArray>& recorded)
{
    if (Platform::FileSystem::exists(item.original))
        return std::nullopt;
    const QByteArray ownName = item.original.mid(item.original.lastIndexOf('/') + 1);
    for (const QByteArray& folder : trashFoldersFor(item.original)) {
        const QDir dir(QFile::decodeName(folder));
        for (const QString& name :
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray encoded = QFile::encodeName(name);
            const QByteArray path = folder + '/' + encoded;
            if (recorded.contains(path) || !Platform::isTrashNameFor(encoded, ownName))
                continue;
            struct stat facts {
            };
            if (::lstat(path.constData(), &facts) == 0 && facts.st_dev == item.device
                && facts.st_ino == item.inode)
                return path;
        }
    }
    return std::nullopt;
}

// The entry the run would have written: every move its file names, measured where it lies.
std::optional<CleanupEntry> entryOf(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    std::optional<CleanupEntry> entry = headOf(lines.value(0));
    if (!entry)
        return std::nullopt;
    // Only the last announcement can have been cut off: moves are made one at a time, and
    // an earlier one without its line did not move.
    std::optional<Announced> pending;
    qint64 counted = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The last line may have been cut short by the end of the process.
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        const auto moved = CleanupEntry::Moved::fromJson(line);
        if (!moved || moved->original.isEmpty())
            continue;
        if (const auto announced = announcedOf(line, *moved)) {
            pending = announced;
            continue;
        }
        if (moved->trashed.isEmpty())
            continue;
        pending.reset();
        entry->moved.append(*moved);
        counted += countedOf(line);
    }
    QSet<QByteArray> recorded;
    for (const CleanupEntry::Moved& moved : std::as_const(entry->moved))
        recorded.insert(moved.trashedPath());
    if (pending)
        if (const auto trashed = foundInTrash(*pending, recorded)) {
            entry->moved.append(CleanupEntry::Moved::fromNative(pending->original, *trashed));
            counted += pending->counted;
        }
    for (const CleanupEntry::Moved& moved : std::as_const(entry->moved))
        if (Platform::FileSystem::exists(moved.trashedPath()))
            entry->bytes += FileWalk::measure(moved.trashedPath()).bytes;
    entry->count = counted;
    return entry;
}

} // namespace

CleanupInProgress::CleanupInProgress(
    const QString& folder, const QUuid& id, const QDateTime& date, const QString& module)
    : path_(QDir(folder).filePath(filePrefix() + id.toString(QUuid::WithoutBraces).toUpper()))
    , id_(id)
    , date_(date)
    , module_(module)
{
}

CleanupInProgress::~CleanupInProgress()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString CleanupInProgress::filePrefix()
{
    return QStringLiteral("cleanup-journal.running-");
}

void CleanupInProgress::openLocked()
{
    const QByteArray path = QFile::encodeName(path_);
    fd_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        fail(errno);
        return;
    }
    writeLine(lineOf({ { QLatin1String("id"), id_.toString(QUuid::WithoutBraces).toUpper() },
        { QLatin1String("date"), referenceSecondsOf(date_) },
        { QLatin1String("module"), module_ } }));
    // The file's name reaches the disk with its first line.
    if (!failed_ && ::fdatasync(fd_) != 0 && errno != EINVAL)
        fail(errno);
    const QByteArray folder = QFile::encodeName(QFileInfo(path_).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void CleanupInProgress::fail(int error)
{
    failed_ = true;
    failedWith_ = error != 0 ? error : EIO;
}

std::optional<int> CleanupInProgress::failure() const
{
    std::lock_guard guard(lock_);
    return failed_ ? std::optional<int>(failedWith_) : std::nullopt;
}

void CleanupInProgress::writeLine(const QByteArray& line)
{
    const char* data = line.constData();
    qsizetype left = line.size();
    while (left > 0 && !failed_) {
        const ssize_t written = ::write(fd_, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written < 0 ? errno : EIO);
            return;
        }
        data += written;
        left -= written;
    }
}

bool CleanupInProgress::write(const QByteArray& line)
{
    if (memoryOnly_)
        return true;
    if (fd_ < 0 && !failed_)
        openLocked();
    if (!failed_)
        writeLine(line);
    return !failed_;
}

bool CleanupInProgress::aboutToMove(const QByteArray& original, qint64 counted)
{
    struct stat facts {
    };
    // Nothing there to move: the move fails by itself, and there is nothing to announce.
    if (::lstat(original.constData(), &facts) != 0) {
        std::lock_guard guard(lock_);
        return !failed_;
    }
    QJsonObject line = withCounted(CleanupEntry::Moved::fromNative(original, {}).toJson(), counted);
    line.insert(QLatin1String("device"), QString::number(facts.st_dev));
    line.insert(QLatin1String("inode"), QString::number(facts.st_ino));
    std::lock_guard guard(lock_);
    return write(lineOf(line));
}

bool CleanupInProgress::add(const QByteArray& original, const QByteArray& trashed, qint64 counted)
{
    std::lock_guard guard(lock_);
    pairs_.append({ original, trashed });
    if (!write(lineOf(
            withCounted(CleanupEntry::Moved::fromNative(original, trashed).toJson(), counted))))
        return false;
    if (fd_ >= 0 && ++unsynced_ >= kMovesPerSync) {
        if (::fdatasync(fd_) != 0 && errno != EINVAL)
            fail(errno);
        unsynced_ = 0;
    }
    return !failed_;
}

QList<CleanupInProgress::Pair> CleanupInProgress::pairs() const
{
    std::lock_guard guard(lock_);
    return pairs_;
}

void CleanupInProgress::discard()
{
    std::lock_guard guard(lock_);
    if (fd_ < 0)
        return;
    QFile::remove(path_);
    ::close(fd_);
    fd_ = -1;
}

QList<CleanupInProgress::Left> CleanupInProgress::leftIn(const QString& folder)
{
    QList<Left> left;
    const QDir dir(folder);
    for (const QString& name :
        dir.entryList({ filePrefix() + u'*' }, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.filePath(name);
        const Platform::Descriptor reading
            = Platform::FileSystem::openRegularFile(QFile::encodeName(file), false);
        if (!reading)
            continue;
        // Held by a run that still lives: it writes its own entry when it ends.
        if (::flock(reading.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        const std::optional<QByteArray> contents
            = Platform::FileSystem::readRegularFile(reading.get(), largestFile);
        if (!contents)
            continue;
        std::optional<CleanupEntry> entry = entryOf(*contents);
        // Ended before its first line was whole: nothing moved that it could name.
        if (!entry)
            entry = CleanupEntry {};
        left.append({ std::move(*entry), file });
    }
    std::ranges::stable_sort(left, {}, [](const Left& run) { return run.entry.date; });
    return left;
}
