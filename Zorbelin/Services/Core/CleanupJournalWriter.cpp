#include "Services/Core/CleanupJournalWriter.h"

#include "Platform/Descriptor.h"
#include "Platform/OwnFile.h"
#include "Platform/RegularFile.h"
#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/UnreadableFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Beside the journal, held by a write for as long as it reads and writes the file.
const QString kJournalLockSuffix = QStringLiteral(".lock");

std::optional<QList<CleanupEntry>> decodeJournal(const QByteArray& data)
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

// The errno of a step that failed, never 0: a failure must read as one.
int failureNow()
{
    return errno != 0 ? errno : EIO;
}

} // namespace

CleanupJournalWriter::CleanupJournalWriter(QString filePath)
    : filePath_(std::move(filePath))
{
}

CleanupJournalWriter::~CleanupJournalWriter()
{
    {
        const std::lock_guard held(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void CleanupJournalWriter::keepNewest(QList<CleanupEntry>& entries)
{
    std::ranges::stable_sort(entries, {}, &CleanupEntry::date);
    if (entries.size() > CleanupJournal::maxEntries)
        entries.remove(0, entries.size() - CleanupJournal::maxEntries);
}

std::optional<QList<CleanupEntry>> CleanupJournalWriter::readEntries(int descriptor)
{
    const auto bytes
        = Platform::FileSystem::readRegularFile(descriptor, CleanupInProgress::largestFile);
    return bytes ? decodeJournal(*bytes) : std::nullopt;
}

void CleanupJournalWriter::startFrom(
    int descriptor, const QList<CleanupEntry>& loaded, bool unreadable)
{
    stamp_ = stampOf(descriptor);
    for (const CleanupEntry& entry : loaded)
        known_.insert(entry.id);
    keepAsideBeforeWrite_ = unreadable;
}

std::optional<CleanupJournalWriter::Stamp> CleanupJournalWriter::stampOf(int descriptor)
{
    struct stat facts {
    };
    if (descriptor < 0 || ::fstat(descriptor, &facts) != 0)
        return std::nullopt;
    return Stamp { facts.st_dev, facts.st_ino, qint64(facts.st_size),
        qint64(facts.st_ctim.tv_sec) * 1'000'000'000 + facts.st_ctim.tv_nsec };
}

void CleanupJournalWriter::write(quint64 serial, QList<CleanupEntry> entries, quint64 answered)
{
    // The writer's thread reads a list of its own. One shared with the journal's would be
    // changed in place there once the writer let go of it, with nothing to order that after
    // the writer's last read: a list sees itself unshared by a count read without ordering.
    entries.detach();
    {
        const std::lock_guard held(lock_);
        // Not begun yet: only the newest list is worth writing.
        next_ = Job { serial, std::move(entries), answered };
        if (!thread_.joinable())
            thread_ = std::thread(&CleanupJournalWriter::run, this);
    }
    wake_.notify_all();
}

QList<CleanupJournalWriter::Written> CleanupJournalWriter::takeWritten()
{
    const std::lock_guard held(lock_);
    return std::exchange(written_, {});
}

void CleanupJournalWriter::waitUntilIdle()
{
    std::unique_lock held(lock_);
    wake_.wait(held, [this] { return !next_ && !writing_; });
}

void CleanupJournalWriter::holdBeforeWriting(std::function<void()> hold)
{
    const std::lock_guard held(lock_);
    hold_ = std::move(hold);
}

void CleanupJournalWriter::run()
{
    std::unique_lock held(lock_);
    for (;;) {
        wake_.wait(held, [this] { return next_ || stopping_; });
        // A list still waiting is written before the writer goes.
        if (!next_)
            return;
        Job job = std::move(*std::exchange(next_, std::nullopt));
        writing_ = true;
        held.unlock();
        Written written = writeNow(std::move(job));
        held.lock();
        written_.append(std::move(written));
        const std::function<void()> notify = notify_;
        held.unlock();
        // Still writing while it tells: whoever waits for the end may then go.
        if (notify)
            notify();
        held.lock();
        writing_ = false;
        wake_.notify_all();
    }
}

CleanupJournalWriter::Written CleanupJournalWriter::writeNow(Job job)
{
    Written written;
    written.serial = job.serial;
    // Writes of all copies take turns: each reads what the last one wrote and replaces it
    // with both. Without a lock (a folder that takes no new file) the write fails as well.
    const Platform::Descriptor lock(
        ::open(QFile::encodeName(filePath_ + kJournalLockSuffix).constData(),
            O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock) {
        while (::flock(lock.get(), LOCK_EX) != 0 && errno == EINTR) { }
    }
    QList<CleanupEntry> entries = std::move(job.entries);
    takeInOtherSaves(entries, job, written);
    std::function<void()> hold;
    {
        const std::lock_guard held(lock_);
        hold = hold_;
    }
    if (hold)
        hold();
    if (keepAsideBeforeWrite_ && UnreadableFile::keepAside(filePath_))
        keepAsideBeforeWrite_ = false;
    // A link or another kind of entry at the journal's name is refused, never written
    // through.
    Platform::FileSystem::OwnFile file(filePath_);
    errno = 0;
    if (file.open()) {
        written.failure = failureNow();
        return written;
    }
    // The form QJsonDocument gives the whole array, which every version reads, written an
    // entry at a time: a buffer of the whole journal (tens of megabytes) is mapped anew for
    // each write on this thread, and filling its fresh pages cost more than the writing.
    const QList<QByteArray> parts = encoded(entries);
    const auto put = [&file](const QByteArray& bytes) { return file.write(bytes); };
    errno = 0;
    bool whole = put(QByteArrayLiteral("["));
    for (qsizetype i = 0; whole && i < parts.size(); ++i)
        whole = (i == 0 || put(QByteArrayLiteral(","))) && put(parts.at(i));
    whole = whole && put(QByteArrayLiteral("]"));
    // A write that failed in the buffer (a full disk) would otherwise still be committed, as
    // an empty journal in place of the whole one.
    if (!whole) {
        written.failure = failureNow();
        return written;
    }
    errno = 0;
    if (file.commit()) {
        written.failure = failureNow();
        return written;
    }
    // Read back by name under the lock: the file just written, not another copy's.
    stamp_ = stampOf(Platform::FileSystem::openRegularFile(QFile::encodeName(filePath_)).get());
    return written;
}

void CleanupJournalWriter::takeInOtherSaves(
    QList<CleanupEntry>& entries, const Job& job, Written& written)
{
    for (const CleanupEntry& entry : std::as_const(entries))
        known_.insert(entry.id);
    // What the journal has added by now is in its list, or dropped from it as the oldest.
    notAddedYet_.removeIf([&job](const auto& taken) { return taken.first <= job.answered; });
    undoneNotAddedYet_.removeIf(
        [&job](const auto& undone) { return undone.first <= job.answered; });
    bool added = false;
    for (const auto& [serial, their] : std::as_const(notAddedYet_))
        if (std::ranges::find(entries, their.id, &CleanupEntry::id) == entries.end()) {
            entries.append(their);
            added = true;
        }
    for (const auto& [serial, id] : std::as_const(undoneNotAddedYet_))
        if (const auto ours = std::ranges::find(entries, id, &CleanupEntry::id);
            ours != entries.end())
            ours->undone = true;

    const Platform::Descriptor opened
        = Platform::FileSystem::openRegularFile(QFile::encodeName(filePath_));
    const std::optional<Stamp> now = stampOf(opened.get());
    if (now && now != stamp_) {
        const std::optional<QList<CleanupEntry>> theirs = readEntries(opened.get());
        if (!theirs)
            keepAsideBeforeWrite_ = true;
        for (const CleanupEntry& their : theirs.value_or(QList<CleanupEntry> {})) {
            const auto ours = std::ranges::find(entries, their.id, &CleanupEntry::id);
            if (ours != entries.end()) {
                // Undone by the other copy: the items are back, whatever this one believed.
                if (their.undone && !ours->undone) {
                    ours->undone = true;
                    written.undoneElsewhere.append(their.id);
                    undoneNotAddedYet_.append({ job.serial, their.id });
                }
            } else if (!known_.contains(their.id)) {
                entries.append(their);
                known_.insert(their.id);
                written.takenIn.append(their);
                notAddedYet_.append({ job.serial, their });
                added = true;
            }
        }
    }
    if (added)
        keepNewest(entries);
}

QList<QByteArray> CleanupJournalWriter::encoded(const QList<CleanupEntry>& entries)
{
    QList<QByteArray> parts;
    parts.reserve(entries.size());
    QHash<QUuid, Encoded> kept;
    for (const CleanupEntry& entry : entries) {
        const auto cached = encoded_.constFind(entry.id);
        // The items are shared with the cached copy until either changes: the same list
        // means the same items.
        const bool same = cached != encoded_.cend() && cached->entry.date == entry.date
            && cached->entry.module == entry.module && cached->entry.bytes == entry.bytes
            && cached->entry.count == entry.count && cached->entry.undone == entry.undone
            && cached->entry.moved.size() == entry.moved.size()
            && cached->entry.moved.constData() == entry.moved.constData();
        QByteArray json
            = same ? cached->json : QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact);
        parts.append(json);
        kept.insert(entry.id, Encoded { entry, std::move(json) });
    }
    encoded_ = std::move(kept);
    return parts;
}
