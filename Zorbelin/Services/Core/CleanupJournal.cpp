#include "Services/Core/CleanupJournal.h"

#include "Foundation/OV3Format.h"
#include "Foundation/RunsUnderWay.h"
#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WayOut.h"
#include "Foundation/WorkerPool.h"
#include "Platform/Descriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/HeldFolder.h"
#include "Platform/LockedFile.h"
#include "Platform/Paths.h"
#include "Platform/RegularFile.h"
#include "Platform/SystemErrorText.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/CleanupJournalWriter.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeMeasure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

QString undoMarkPrefix()
{
    return QStringLiteral("cleanup-journal.undoing-");
}

QString defaultFolder()
{
    const Platform::Paths& paths = Platform::paths();
    QString support = paths.applicationSupport();
    if (support.isEmpty())
        support = paths.inHome(QStringLiteral("Library/Application Support"));
    return QDir(support).filePath(QStringLiteral("Orvelune"));
}

// The journals with a save not yet answered.
RunsUnderWay saves;
// Undos under way in the background.
RunsUnderWay undos;

} // namespace

CleanupJournal& CleanupJournal::shared()
{
    static CleanupJournal* journal = new CleanupJournal();
    return *journal;
}

CleanupJournal::CleanupJournal(const std::optional<QString>& directory, QObject* parent)
    : QObject(parent)
{
    const QString folder = directory.value_or(defaultFolder());
    QDir().mkpath(folder);
    filePath_ = QDir(folder).filePath(QStringLiteral("cleanup-journal.json"));
    writer_ = std::make_unique<CleanupJournalWriter>(filePath_);
    // The writer goes before this object, waited for: it tells an object that still lives.
    writer_->onWritten([this] {
        QMetaObject::invokeMethod(this, &CleanupJournal::takeWritten, Qt::QueuedConnection);
    });
    load();
    takeInLeftRuns();
    finishInterruptedUndos();
    // What the start took in from ended runs and undos is on disk, and their records gone,
    // before the journal is used: like the load, a wait made once, and only after a kill.
    waitForSaves();
    // A save under way at quit still reaches the disk.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &CleanupJournal::waitForSaves);
}

CleanupJournal::~CleanupJournal()
{
    waitForSaves();
    writer_.reset();
}

QString CleanupJournal::folder() const
{
    return QFileInfo(filePath_).absolutePath();
}

void CleanupJournal::load()
{
    if (!Platform::FileSystem::exists(filePath_))
        return;
    std::optional<QList<CleanupEntry>> decoded;
    const Platform::Descriptor file
        = Platform::FileSystem::openRegularFile(QFile::encodeName(filePath_));
    if (file)
        decoded = CleanupJournalWriter::readEntries(file.get());
    if (decoded)
        entries_ = std::move(*decoded);
    writer_->startFrom(file.get(), entries_, !decoded);
}

void CleanupJournal::takeInLeftRuns()
{
    // What an entry still undoes is that entry's: a run of another copy that tried the same
    // item and was ended before it heard its move had failed does not take it too.
    const auto claimed = [this] {
        QSet<QByteArray> named;
        for (const CleanupEntry& entry : std::as_const(entries_))
            if (!entry.undone)
                for (const CleanupEntry::Moved& moved : entry.moved)
                    named.insert(moved.trashedPath());
        return named;
    };
    const QList<CleanupInProgress::Left> left = CleanupInProgress::leftIn(folder(), claimed);
    if (left.isEmpty())
        return;
    bool added = false;
    for (const CleanupInProgress::Left& run : left) {
        // Its entry was saved before the process ended, its record not yet gone.
        const bool known
            = std::ranges::find(entries_, run.entry.id, &CleanupEntry::id) != entries_.end();
        if (!known && !run.entry.moved.isEmpty()) {
            entries_.append(run.entry);
            added = true;
            AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("trash"),
                QStringLiteral("cleanup resumed entry=%1 module=%2 moved=%3")
                    .arg(run.entry.id.toString(QUuid::WithoutBraces).toUpper(), run.entry.module)
                    .arg(run.entry.moved.size()));
        }
    }
    if (entries_.size() > maxEntries)
        entries_.remove(0, entries_.size() - maxEntries);
    const auto removeRecords = [left] {
        for (const CleanupInProgress::Left& run : left)
            QFile::remove(run.file);
    };
    if (!added) {
        removeRecords();
        return;
    }
    // A record goes only once what it holds is in the file.
    save([removeRecords](std::optional<int> failure) {
        if (!failure)
            removeRecords();
    });
}

void CleanupJournal::append(const CleanupEntry& entry, Saved saved)
{
    entries_.append(entry);
    if (entries_.size() > maxEntries)
        entries_.remove(0, entries_.size() - maxEntries);
    save(std::move(saved));
    Q_EMIT entriesChanged();
}

void CleanupJournal::appendFinished(const std::shared_ptr<CleanupInProgress>& run, qint64 bytes,
    qint64 count, const QDateTime& finished, std::function<void(const Finished&)> done)
{
    const QList<CleanupInProgress::Pair> pairs = run->pairs();
    if (pairs.isEmpty() && count < 1) {
        run->discard();
        if (done)
            done({});
        return;
    }
    CleanupEntry entry;
    entry.id = run->id();
    entry.date = finished.isValid() ? finished : QDateTime::currentDateTimeUtc();
    entry.module = run->module();
    entry.bytes = bytes;
    for (const CleanupInProgress::Pair& pair : pairs)
        entry.moved.append(CleanupEntry::Moved::fromNative(pair.original, pair.trashed));
    entry.count = count;
    append(entry, [run, entry, done = std::move(done)](std::optional<int> failure) {
        // Not saved: the record stays, and the next start takes it in.
        if (!failure)
            run->discard();
        if (done)
            done({ entry, failure });
    });
}

void CleanupJournal::save(Saved saved)
{
    if (!saving_) {
        saving_ = true;
        saves.begin();
    }
    const quint64 serial = ++asked_;
    if (saved)
        waiting_.append({ serial, std::move(saved) });
    // The list is shared with the writer, and copied only when this one changes next.
    writer_->write(serial, entries_, answered_);
}

void CleanupJournal::waitForSaves()
{
    writer_->waitUntilIdle();
    takeWritten();
}

void CleanupJournal::thenWhenSaved(std::function<void()> then)
{
    saves.thenWhenNone(std::move(then));
}

void CleanupJournal::holdSavesWith(std::function<void()> hold)
{
    writer_->holdBeforeWriting(std::move(hold));
}

void CleanupJournal::takeWritten()
{
    const QList<CleanupJournalWriter::Written> written = writer_->takeWritten();
    if (written.isEmpty())
        return;
    for (const CleanupJournalWriter::Written& one : written) {
        addTakenIn(one.takenIn, one.undoneElsewhere);
        answered_ = std::max(answered_, one.serial);
        // A save answered may ask for the next; those are answered by a later write.
        QList<Saved> told;
        while (!waiting_.isEmpty() && waiting_.first().first <= one.serial)
            told.append(waiting_.takeFirst().second);
        for (const Saved& tell : told)
            tell(one.failure);
    }
    if (answered_ != asked_ || !saving_)
        return;
    saving_ = false;
    saves.end();
}

void CleanupJournal::addTakenIn(const QList<CleanupEntry>& taken, const QList<QUuid>& undone)
{
    bool changed = false;
    for (const QUuid& id : undone)
        if (const auto ours = std::ranges::find(entries_, id, &CleanupEntry::id);
            ours != entries_.end() && !ours->undone) {
            ours->undone = true;
            changed = true;
        }
    bool added = false;
    for (const CleanupEntry& their : taken)
        if (std::ranges::find(entries_, their.id, &CleanupEntry::id) == entries_.end()) {
            entries_.append(their);
            added = true;
        }
    if (added)
        CleanupJournalWriter::keepNewest(entries_);
    if (changed || added)
        Q_EMIT entriesChanged();
}

CleanupJournal::UndoPass CleanupJournal::stillInTrash(const QList<CleanupEntry::Moved>& moved)
{
    UndoPass pass;
    for (const CleanupEntry::Moved& item : moved)
        if (Platform::FileSystem::exists(item.trashedPath())) {
            pass.left.append(item);
            const FileWalk::TreeSize size = FileWalk::measure(item.trashedPath());
            pass.leftBytes += size.bytes;
            pass.leftFiles += size.items;
        }
    return pass;
}

CleanupJournal::UndoPass CleanupJournal::moveBack(const QList<CleanupEntry::Moved>& moved)
{
    // The home folder and the system root are the user's and the system's own; anything
    // below them may have been swapped for a link since the clean, and is not followed.
    const Platform::Paths& paths = Platform::paths();
    const QStringList trusted { paths.home(), QFileInfo(paths.home()).canonicalFilePath(),
        paths.systemRoot() };
    QList<CleanupEntry::Moved> restored;
    QList<CleanupEntry::Moved> stayed;
    QString problem;
    const auto stays = [&](const CleanupEntry::Moved& item, const QString& why) {
        stayed.append(item);
        if (problem.isEmpty())
            problem = why;
    };
    const auto failedMove = [](int error) {
        // A folder on the way swapped for a link is not followed.
        if (error == ELOOP || error == ENOTDIR)
            return QStringLiteral("Folder w drodze został zamieniony na dowiązanie, więc nic "
                                  "nie zostało tam przeniesione.");
        return QStringLiteral("Nie udało się przenieść z Kosza. ")
            + Platform::systemErrorText(error);
    };
    for (const CleanupEntry::Moved& item : moved) {
        // The process is quitting: the item under way has ended, and the entry keeps what
        // is still in the Trash.
        if (WayOut::begun()) {
            stayed.append(item);
            continue;
        }
        // By the file system's bytes: a name that is not text comes back under its own name.
        const QByteArray from = item.trashedPath();
        const QByteArray to = item.originalPath();
        const QByteArray fromName = FileWalk::RawPath::lastComponent(from);
        const QByteArray toName = FileWalk::RawPath::lastComponent(to);
        if (fromName.isEmpty() || toName.isEmpty() || fromName == "." || toName == "."
            || fromName == ".." || toName == "..") {
            stayed.append(item);
            continue;
        }
        // Gone from the Trash, or its old place taken: an existing item is never replaced.
        errno = 0;
        const auto trashFolder
            = Platform::HeldFolder::open(FileWalk::RawPath::parentOf(from), trusted);
        if (!trashFolder) {
            if (Platform::FileSystem::exists(from))
                stays(item, failedMove(errno));
            continue;
        }
        if (!trashFolder->holds(fromName))
            continue;
        if (Platform::FileSystem::exists(to)) {
            stays(item,
                QStringLiteral("Na dawnym miejscu jest już coś o tej samej nazwie, a tego nic "
                               "nie zastępuje."));
            continue;
        }
        errno = 0;
        const auto place
            = Platform::HeldFolder::open(FileWalk::RawPath::parentOf(to), trusted, true);
        if (place && Platform::moveWithoutReplacing(*trashFolder, fromName, *place, toName))
            restored.append(item);
        else
            stays(item, failedMove(errno));
    }
    UndoPass pass = stillInTrash(stayed);
    pass.restored = std::move(restored);
    // Items gone from the Trash explain themselves: only what stayed there needs a cause.
    if (!pass.left.isEmpty())
        pass.problem = problem;
    return pass;
}

int CleanupJournal::undo(const QUuid& id)
{
    return int(undoReturningRestored(id).size());
}

QList<CleanupEntry::Moved> CleanupJournal::undoReturningRestored(const QUuid& id)
{
    const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
    if (found == entries_.end() || found->undone || undoing_.contains(id))
        return {};
    markUndoStarted(id);
    const UndoPass pass = moveBack(found->moved);
    markUndone(id, pass);
    return pass.restored;
}

bool CleanupJournal::undoInBackground(const QUuid& id, UndoDone done)
{
    const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
    if (found == entries_.end() || found->undone || undoing_.contains(id))
        return false;
    undoing_.insert(id);
    markUndoStarted(id);
    Q_EMIT entriesChanged();
    // Its own pool: the shared one may be busy with long walks.
    QThreadPool& pool = WorkerPool::named(QStringLiteral("journal-undo"), { .maxThreads = 1 });
    QPointer<CleanupJournal> self(this);
    undos.begin();
    thenOnMainThread(QtConcurrent::run(&pool, &CleanupJournal::moveBack, found->moved),
        [self, id, done = std::move(done)](UndoPass pass) {
            if (self) {
                self->undoing_.remove(id);
                if (std::ranges::find(self->entries_, id, &CleanupEntry::id)
                    != self->entries_.end())
                    self->markUndone(id, pass);
                if (done)
                    done(pass.restored);
            }
            // Its end is being saved by now: the wind-down waits for that save next.
            undos.end();
        });
    return true;
}

void CleanupJournal::thenWhenUndosEnded(std::function<void()> then)
{
    undos.thenWhenNone(std::move(then));
}

void CleanupJournal::markUndone(const QUuid& id, const UndoPass& pass)
{
    const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
    const qsizetype back = found->moved.size() - pass.left.size();
    if (pass.left.isEmpty()) {
        found->undone = true;
    } else if (back > 0) {
        // What is still in the Trash is what the entry now stands for, and what a later
        // undo moves back: its files, as the entry counts them, not the items that left.
        found->moved = pass.left;
        found->count = std::max<qint64>(pass.leftFiles, 1);
        found->bytes = pass.leftBytes;
    }
    if (pass.problem.isEmpty())
        undoProblems_.remove(id);
    else
        undoProblems_.insert(id, pass.problem);
    // The mark goes only once the undo's end is in the file, and is let go after.
    save([mark = undoMarkOf(id), held = undoMarks_.take(id)](std::optional<int> failure) {
        if (!failure)
            QFile::remove(mark);
    });
    Q_EMIT entriesChanged();
    const QString shownId = id.toString(QUuid::WithoutBraces).toUpper();
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("trash"),
        QStringLiteral("cleanup undo entry=%1 restored=%2").arg(shownId).arg(pass.restored.size()));
    if (!pass.left.isEmpty())
        AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("trash"),
            QStringLiteral("cleanup undo entry=%1 left in Trash=%2")
                .arg(shownId)
                .arg(pass.left.size()));
}

QString CleanupJournal::undoMarkOf(const QUuid& id) const
{
    return QDir(folder()).filePath(undoMarkPrefix() + id.toString(QUuid::WithoutBraces).toUpper());
}

void CleanupJournal::markUndoStarted(const QUuid& id)
{
    const QByteArray path = QFile::encodeName(undoMarkOf(id));
    Platform::Descriptor mark = Platform::FileSystem::createLocked(path, 0600);
    if (!mark && errno == EEXIST) {
        // Left by an undo of this entry whose end could not be saved: this undo's now.
        mark = Platform::FileSystem::openRegularFile(path, false);
        if (mark && ::flock(mark.get(), LOCK_EX | LOCK_NB) != 0)
            mark.reset();
    }
    if (!mark)
        return;
    undoMarks_.insert(id, std::make_shared<Platform::Descriptor>(std::move(mark)));
    const QByteArray here = QFile::encodeName(folder());
    if (const int dir = ::open(here.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (holdUndoWhenMarked_)
        holdUndoWhenMarked_();
}

void CleanupJournal::finishInterruptedUndos()
{
    const QDir dir(folder());
    for (const QString& name :
        dir.entryList({ undoMarkPrefix() + u'*' }, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString file = dir.filePath(name);
        auto held = std::make_shared<Platform::Descriptor>(
            Platform::FileSystem::openRegularFile(QFile::encodeName(file), false));
        // Held by an undo that still runs in another copy: it saves its own end.
        if (*held && ::flock(held->get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        const QUuid id(name.mid(undoMarkPrefix().size()));
        const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
        if (id.isNull() || found == entries_.end() || found->undone) {
            QFile::remove(file);
            continue;
        }
        UndoPass pass = stillInTrash(found->moved);
        // Ended before its first move back: the entry is as it was.
        if (pass.left.size() == found->moved.size()) {
            QFile::remove(file);
            continue;
        }
        for (const CleanupEntry::Moved& item : std::as_const(found->moved))
            if (!pass.left.contains(item))
                pass.restored.append(item);
        undoMarks_.insert(id, held);
        markUndone(id, pass);
    }
}

qint64 CleanupJournal::totalReclaimed() const
{
    // The journal is a file anyone can edit: huge entries stop at the largest total.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    constexpr qint64 least = std::numeric_limits<qint64>::min();
    qint64 total = 0;
    for (const CleanupEntry& entry : entries_)
        if (!entry.undone && __builtin_add_overflow(total, entry.bytes, &total))
            total = entry.bytes > 0 ? most : least;
    return total;
}

std::optional<CleanupEntry> CleanupJournal::lastCleanup() const
{
    std::optional<CleanupEntry> latest;
    for (const CleanupEntry& entry : entries_)
        if (!entry.undone && (!latest || entry.date > latest->date))
            latest = entry;
    return latest;
}

QString CleanupJournal::relativeLabel(const QDateTime& date, const QDateTime& now)
{
    const QDate day = date.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return QStringLiteral("dziś o ") + OV3::Format::time(date);
    if (day == today.addDays(-1))
        return QStringLiteral("wczoraj");
    const qint64 days = day.daysTo(today);
    // A date after today (the clock was set back since) gets its date, not "-1 dni temu".
    if (days > 6 || days < 0)
        return QLocale(QLocale::Polish, QLocale::Poland).toString(day, QStringLiteral("d.MM.yyyy"));
    return QString::number(days) + QStringLiteral(" dni temu");
}
