#include "Services/Core/CleanupInProgress.h"

#include "Foundation/ReferenceDate.h"
#include "Platform/FileSystem.h"
#include "Platform/LockedFile.h"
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
    std::optional<qint64> freed;
};

const QLatin1String kCounted("counted");
const QLatin1String kFreed("freed");

// What the entry counts of the item: one unless the line says otherwise (a record written
// before lines said it counts each item once).
qint64 countedOf(const QJsonObject& line)
{
    const QJsonValue counted = line[kCounted];
    return counted.isDouble() && counted.toDouble() >= 0 ? qint64(counted.toDouble()) : 1;
}

// The bytes the run counts as freed by the item; none in a record written before lines
// said them.
std::optional<qint64> freedOf(const QJsonObject& line)
{
    const qint64 freed = line[kFreed].toInteger(-1);
    return freed >= 0 ? std::optional(freed) : std::nullopt;
}

QJsonObject withFigures(QJsonObject line, qint64 counted, std::optional<qint64> freed)
{
    if (counted != 1)
        line.insert(kCounted, double(counted));
    if (freed)
        line.insert(kFreed, double(*freed));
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
    return Announced { moved.originalPath(), dev_t(device), ino_t(inode), countedOf(line),
        freedOf(line) };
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
// file number, and named by no line of a run nor by the journal: another name of the same
// file (a hard link the run moved before) has its own place there already, and an item
// another copy moved while this one's move failed is that copy's.
std::optional<QByteArray> foundInTrash(const Announced& item, const QSet<QByteArray>& named)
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
            if (named.contains(path) || !Platform::isTrashNameFor(encoded, ownName))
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

// What a run's record holds: the moves its lines name, with the bytes each line says it
// freed, and the move announced last whose own line never came.
struct RunRecord {
    CleanupEntry entry;
    QList<std::optional<qint64>> freed;
    std::optional<Announced> pending;
};

std::optional<RunRecord> recordOf(const QByteArray& contents)
{
    const QList<QByteArray> lines = contents.split('\n');
    std::optional<CleanupEntry> head = headOf(lines.value(0));
    if (!head)
        return std::nullopt;
    RunRecord record { std::move(*head), {}, {} };
    // Only the last announcement can have been cut off: moves are made one at a time, and
    // an earlier one without its line did not move.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The last line may have been cut short by the end of the process.
        const QJsonObject line = QJsonDocument::fromJson(lines[i]).object();
        const auto moved = CleanupEntry::Moved::fromJson(line);
        if (!moved || moved->original.isEmpty())
            continue;
        if (const auto announced = announcedOf(line, *moved)) {
            record.pending = announced;
            continue;
        }
        if (moved->trashed.isEmpty())
            continue;
        record.pending.reset();
        record.entry.moved.append(*moved);
        record.freed.append(freedOf(line));
        record.entry.count += countedOf(line);
    }
    return record;
}

// The entry the run would have written: every move its record names, the one whose line
// never came where the Trash holds it unnamed, counted as the run counted them. A line that
// says nothing of its bytes (a record of an older version) is measured where it lies.
CleanupEntry entryOf(RunRecord record, QSet<QByteArray>& named)
{
    CleanupEntry& entry = record.entry;
    if (record.pending)
        if (const auto trashed = foundInTrash(*record.pending, named)) {
            named.insert(*trashed);
            entry.moved.append(CleanupEntry::Moved::fromNative(record.pending->original, *trashed));
            record.freed.append(record.pending->freed);
            entry.count += record.pending->counted;
        }
    for (qsizetype i = 0; i < entry.moved.size(); ++i) {
        const QByteArray trashed = entry.moved[i].trashedPath();
        if (record.freed[i])
            entry.bytes += *record.freed[i];
        else if (Platform::FileSystem::exists(trashed))
            entry.bytes += FileWalk::measure(trashed).bytes;
    }
    return std::move(entry);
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

CleanupInProgress::~CleanupInProgress() = default;

QString CleanupInProgress::filePrefix()
{
    return QStringLiteral("cleanup-journal.running-");
}

void CleanupInProgress::openLocked()
{
    // Locked from its first moment under its name: a journal starting meanwhile never takes
    // it for the record of a run that ended before its first line.
    file_ = Platform::FileSystem::createLocked(QFile::encodeName(path_), 0600);
    if (!file_) {
        fail(errno);
        return;
    }
    if (holdWhenNamed_)
        holdWhenNamed_();
    writeLine(lineOf({ { QLatin1String("id"), id_.toString(QUuid::WithoutBraces).toUpper() },
        { QLatin1String("date"), referenceSecondsOf(date_) },
        { QLatin1String("module"), module_ } }));
    // The file's name reaches the disk with its first line.
    if (!failed_ && ::fdatasync(file_.get()) != 0 && errno != EINVAL)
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
        const ssize_t written = ::write(file_.get(), data, size_t(left));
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
    if (!file_ && !failed_)
        openLocked();
    if (!failed_)
        writeLine(line);
    return !failed_;
}

bool CleanupInProgress::aboutToMove(
    const QByteArray& original, qint64 counted, std::optional<qint64> freed)
{
    struct stat facts {
    };
    // Nothing there to move: the move fails by itself, and there is nothing to announce.
    if (::lstat(original.constData(), &facts) != 0) {
        std::lock_guard guard(lock_);
        return !failed_;
    }
    QJsonObject line
        = withFigures(CleanupEntry::Moved::fromNative(original, {}).toJson(), counted, freed);
    line.insert(QLatin1String("device"), QString::number(facts.st_dev));
    line.insert(QLatin1String("inode"), QString::number(facts.st_ino));
    std::lock_guard guard(lock_);
    return write(lineOf(line));
}

bool CleanupInProgress::add(const QByteArray& original, const QByteArray& trashed, qint64 counted,
    std::optional<qint64> freed)
{
    std::lock_guard guard(lock_);
    pairs_.append({ original, trashed });
    if (!write(lineOf(withFigures(
            CleanupEntry::Moved::fromNative(original, trashed).toJson(), counted, freed))))
        return false;
    if (file_ && ++unsynced_ >= kMovesPerSync) {
        if (::fdatasync(file_.get()) != 0 && errno != EINVAL)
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
    if (!file_)
        return;
    QFile::remove(path_);
    file_.reset();
}

QList<CleanupInProgress::Left> CleanupInProgress::leftIn(
    const QString& folder, const std::function<QSet<QByteArray>()>& claimed)
{
    struct Ended {
        RunRecord record;
        QString file;
    };
    QList<Ended> ended;
    QStringList live;
    const QDir dir(folder);
    for (const QString& name :
        dir.entryList({ filePrefix() + u'*' }, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.filePath(name);
        const Platform::Descriptor reading
            = Platform::FileSystem::openRegularFile(QFile::encodeName(file), false);
        if (!reading)
            continue;
        // Held by a run that still lives: it writes its own entry when it ends.
        if (::flock(reading.get(), LOCK_EX | LOCK_NB) != 0) {
            live.append(file);
            continue;
        }
        const std::optional<QByteArray> contents
            = Platform::FileSystem::readRegularFile(reading.get(), largestFile);
        if (!contents)
            continue;
        // Ended before its first line was whole: nothing moved that it could name.
        ended.append({ recordOf(*contents).value_or(RunRecord {}), file });
    }
    // What any run's lines name is that run's own, the live ones' included: read only when
    // an item whose line never came is to be found in the Trash.
    QSet<QByteArray> named;
    if (std::ranges::any_of(
            ended, [](const Ended& run) { return run.record.pending.has_value(); })) {
        if (claimed)
            named = claimed();
        for (const Ended& run : std::as_const(ended))
            for (const CleanupEntry::Moved& moved : run.record.entry.moved)
                named.insert(moved.trashedPath());
        for (const QString& file : std::as_const(live))
            if (const auto contents = Platform::FileSystem::readRegularFile(
                    QFile::encodeName(file), largestFile, false))
                if (const auto record = recordOf(*contents))
                    for (const CleanupEntry::Moved& moved : record->entry.moved)
                        named.insert(moved.trashedPath());
    }
    QList<Left> left;
    for (Ended& run : ended)
        left.append({ entryOf(std::move(run.record), named), run.file });
    std::ranges::stable_sort(left, {}, [](const Left& run) { return run.entry.date; });
    return left;
}
