#pragma once

#include "Models/CleanupEntry.h"
#include "Platform/Descriptor.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <mutex>
#include <optional>

// The moves of a cleanup still under way, appended one line each to a file of their own
// beside the journal as they happen: a process killed or quit before the run's entry is
// written leaves them there, and the journal takes them in as that entry at its next start,
// so the undo still finds every item that went. The file holds the entry's identity on its
// first line and one moved item per line after it, in the journal's own form; a line cut
// short by the end of the process is passed over. A move announced before it is made names
// the item's file number, so one that ended with the process between the move and its line
// is still found in the Trash, under a name the Trash gives that item and no other line
// of the run holds. The file is locked while its run lives, from the moment it lies under
// its name, so no journal takes in a run that is still moving things, however young. Each
// move's line also holds the space the run counts as freed by it, so an entry taken in
// counts what the finished run would have. A line that cannot be written (a full disk)
// fails the record for good: nothing more may move in its run. Thread-safe; one move at a
// time.
class CleanupInProgress
{
public:
    // More than any journal or record of a run holds: a larger one (or a FIFO, a device, a
    // folder put in its place) is not read.
    static constexpr qint64 largestFile = qint64(256) * 1024 * 1024;

    // Paths as the file system spells them.
    struct Pair {
        QByteArray original;
        QByteArray trashed;
        bool operator==(const Pair&) const = default;
    };

    // Nothing is written until the first move.
    CleanupInProgress(
        const QString& folder, const QUuid& id, const QDateTime& date, const QString& module);
    ~CleanupInProgress();
    CleanupInProgress(const CleanupInProgress&) = delete;
    CleanupInProgress& operator=(const CleanupInProgress&) = delete;

    const QUuid& id() const { return id_; }
    const QDateTime& date() const { return date_; }
    const QString& module() const { return module_; }

    // Gathers the moves without writing them, for a run that keeps no journal.
    void keepInMemory() { memoryOnly_ = true; }

    // The item at this path (as the file system spells it) is about to be moved; false when
    // that could not be written, and the item must stay. `counted` and `freed` are what the
    // run's entry counts of it (items, bytes), so an entry taken in counts as the finished
    // run's would; without `freed` the item is measured where it lies then.
    bool aboutToMove(
        const QByteArray& original, qint64 counted = 1, std::optional<qint64> freed = std::nullopt);
    // Both paths as the file system spells them, just after the move; false when that could
    // not be written.
    bool add(const QByteArray& original, const QByteArray& trashed, qint64 counted = 1,
        std::optional<qint64> freed = std::nullopt);
    // Why the record could not be written (an errno value), once it could not.
    std::optional<int> failure() const;
    QList<Pair> pairs() const;
    // The run's entry is safe in the journal: the file goes.
    void discard();

    // A run some process left in `folder`: the entry it would have written, and its file.
    struct Left {
        CleanupEntry entry;
        QString file;
    };
    // The runs left unfinished in `folder`, oldest first. Their bytes and count are what the
    // run counted of each item moved (an item whose line says nothing of its bytes is measured
    // where it lies in the Trash); a run still held by a live process is not among them. An
    // item whose own line never came is not taken from the Trash where `claimed` (the Trash
    // paths the journal's entries name, asked only then) or another run's record names it:
    // a second copy cleaning the same items announced it too, and its move failed.
    static QList<Left> leftIn(
        const QString& folder, const std::function<QSet<QByteArray>()>& claimed = {});
    // The files' names share this beginning.
    static QString filePrefix();

    // Called once the record first lies under its name, before its first line: lets a test
    // hold a run at that moment.
    void holdWhenNamedWith(std::function<void()> hold) { holdWhenNamed_ = std::move(hold); }

private:
    void openLocked();
    // False once the record has failed.
    bool write(const QByteArray& line);
    void fail(int error);
    void writeLine(const QByteArray& line);

    QString path_;
    QUuid id_;
    QDateTime date_;
    QString module_;
    mutable std::mutex lock_;
    QList<Pair> pairs_;
    Platform::Descriptor file_;
    bool failed_ = false;
    int failedWith_ = 0;
    bool memoryOnly_ = false;
    int unsynced_ = 0;
    std::function<void()> holdWhenNamed_;
};
