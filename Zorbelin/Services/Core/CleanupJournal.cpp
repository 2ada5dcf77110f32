#include "Services/Core/CleanupJournal.h"

#include "Foundation/OV3Format.h"
#include "Foundation/ThenOnMainThread.h"
#include "Foundation/WorkerPool.h"
#include "Platform/FileSystem.h"
#include "Platform/HeldFolder.h"
#include "Platform/Paths.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/UnreadableFile.h"
#include "Services/FileWalk/RawPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>

namespace
{

QString defaultFolder()
{
    const Platform::Paths& paths = Platform::paths();
    QString support = paths.applicationSupport();
    if (support.isEmpty())
        support = paths.inHome(QStringLiteral("Library/Application Support"));
    return QDir(support).filePath(QStringLiteral("Orvelune"));
}

std::optional<QList<CleanupEntry>> decode(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QList<CleanupEntry> entries;
    for (const QJsonValue& value : document.array()) {
        auto entry = CleanupEntry::fromJson(value);
        if (!entry)
            return std::nullopt;
        entries.append(std::move(*entry));
    }
    return entries;
}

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
    load();
    takeInLeftRuns();
}

QString CleanupJournal::folder() const
{
    return QFileInfo(filePath_).absolutePath();
}

void CleanupJournal::load()
{
    QFile file(filePath_);
    if (!Platform::FileSystem::exists(filePath_))
        return;
    std::optional<QList<CleanupEntry>> decoded;
    if (file.open(QIODevice::ReadOnly))
        decoded = decode(file.readAll());
    if (decoded)
        entries_ = std::move(*decoded);
    else
        keepAsideBeforeSave_ = true;
}

void CleanupJournal::takeInLeftRuns()
{
    const QList<CleanupInProgress::Left> left = CleanupInProgress::leftIn(folder());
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
    // A record goes only once what it holds is in the file.
    if (added && !save())
        return;
    for (const CleanupInProgress::Left& run : left)
        QFile::remove(run.file);
}

bool CleanupJournal::append(const CleanupEntry& entry)
{
    entries_.append(entry);
    if (entries_.size() > maxEntries)
        entries_.remove(0, entries_.size() - maxEntries);
    const bool saved = save();
    Q_EMIT entriesChanged();
    return saved;
}

std::optional<CleanupEntry> CleanupJournal::appendFinished(
    CleanupInProgress& run, qint64 bytes, qint64 count, const QDateTime& finished)
{
    const QList<CleanupInProgress::Pair> pairs = run.pairs();
    if (pairs.isEmpty() && count < 1) {
        run.discard();
        return std::nullopt;
    }
    CleanupEntry entry;
    entry.id = run.id();
    entry.date = finished.isValid() ? finished : QDateTime::currentDateTimeUtc();
    entry.module = run.module();
    entry.bytes = bytes;
    for (const CleanupInProgress::Pair& pair : pairs)
        entry.moved.append(CleanupEntry::Moved::fromNative(pair.original, pair.trashed));
    entry.count = count;
    // Not saved: the record stays, and the next start takes it in.
    if (append(entry))
        run.discard();
    return entry;
}

bool CleanupJournal::save()
{
    if (keepAsideBeforeSave_ && UnreadableFile::keepAside(filePath_))
        keepAsideBeforeSave_ = false;
    QJsonArray array;
    for (const CleanupEntry& entry : std::as_const(entries_))
        array.append(entry.toJson());
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // A write that failed in the buffer (a full disk) would otherwise still be committed, as
    // an empty journal in place of the whole one.
    if (file.write(data) != data.size() || !file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

QList<CleanupEntry::Moved> CleanupJournal::moveBack(const QList<CleanupEntry::Moved>& moved)
{
    // The home folder and the system root are the user's and the system's own; anything
    // below them may have been swapped for a link since the clean, and is not followed.
    const Platform::Paths& paths = Platform::paths();
    const QStringList trusted { paths.home(), QFileInfo(paths.home()).canonicalFilePath(),
        paths.systemRoot() };
    QList<CleanupEntry::Moved> restored;
    for (const CleanupEntry::Moved& item : moved) {
        // By the file system's bytes: a name that is not text comes back under its own name.
        const QByteArray from = item.trashedPath();
        const QByteArray to = item.originalPath();
        const QByteArray fromName = FileWalk::RawPath::lastComponent(from);
        const QByteArray toName = FileWalk::RawPath::lastComponent(to);
        if (fromName.isEmpty() || toName.isEmpty() || fromName == "." || toName == "."
            || fromName == ".." || toName == "..")
            continue;
        // Gone from the Trash, or its old place taken: an existing item is never replaced.
        const auto trashFolder
            = Platform::HeldFolder::open(FileWalk::RawPath::parentOf(from), trusted);
        if (!trashFolder || !trashFolder->holds(fromName) || Platform::FileSystem::exists(to))
            continue;
        const auto place
            = Platform::HeldFolder::open(FileWalk::RawPath::parentOf(to), trusted, true);
        if (place && Platform::moveWithoutReplacing(*trashFolder, fromName, *place, toName))
            restored.append(item);
    }
    return restored;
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
    const QList<CleanupEntry::Moved> restored = moveBack(found->moved);
    markUndone(id, restored.size());
    return restored;
}

bool CleanupJournal::undoInBackground(const QUuid& id, UndoDone done)
{
    const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
    if (found == entries_.end() || found->undone || undoing_.contains(id))
        return false;
    undoing_.insert(id);
    Q_EMIT entriesChanged();
    // Its own pool: the shared one may be busy with long walks.
    QThreadPool& pool = WorkerPool::named(QStringLiteral("journal-undo"), { .maxThreads = 1 });
    QPointer<CleanupJournal> self(this);
    thenOnMainThread(QtConcurrent::run(&pool, &CleanupJournal::moveBack, found->moved),
        [self, id, done = std::move(done)](QList<CleanupEntry::Moved> restored) {
            if (!self)
                return;
            self->undoing_.remove(id);
            if (std::ranges::find(self->entries_, id, &CleanupEntry::id) != self->entries_.end())
                self->markUndone(id, restored.size());
            if (done)
                done(restored);
        });
    return true;
}

void CleanupJournal::markUndone(const QUuid& id, qsizetype restored)
{
    const auto found = std::ranges::find(entries_, id, &CleanupEntry::id);
    found->undone = true;
    save();
    Q_EMIT entriesChanged();
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("trash"),
        QStringLiteral("cleanup undo entry=%1 restored=%2")
            .arg(id.toString(QUuid::WithoutBraces).toUpper())
            .arg(restored));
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
