#pragma once

#include "Models/CleanupEntry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// The journal of junk, duplicate and large-file cleanups, kept in cleanup-journal.json in
// the per-user data folder and saved at every change. A main-thread object: appends, undo
// and the views' reads all happen there; the file is written on a thread of its own
// (CleanupJournalWriter), saves in the order they were asked for, and whoever must know that
// a change is on disk is told on the main thread once it is. Two copies of the program may
// share the file: a save holds the lock file beside it and first takes in what another copy
// saved since, so no entry of either is lost. A run that moves things records them beside it
// as it goes (CleanupInProgress); what a run ended by a kill or a quit left there becomes its
// entry when the journal is next loaded.
class CleanupInProgress;
class CleanupJournalWriter;

class CleanupJournal : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxEntries = 200;

    // The process-wide journal in the per-user data folder, created at first use.
    static CleanupJournal& shared();

    // A journal in `directory`; without one, in the per-user data folder. Loads the file.
    explicit CleanupJournal(
        const std::optional<QString>& directory = std::nullopt, QObject* parent = nullptr);
    // Once its saves have ended.
    ~CleanupJournal() override;

    // Oldest first. A file from an older version may hold more than maxEntries; they are
    // kept until the next append.
    const QList<CleanupEntry>& entries() const { return entries_; }
    QString filePath() const { return filePath_; }

    // The folder the journal and the records of runs under way lie in.
    QString folder() const;

    // How a save ended, on the main thread: none once the list is in the file, else why it
    // is not (an errno value); the list in memory stays as it is either way.
    using Saved = std::function<void(std::optional<int> failure)>;

    // Adds the entry, keeps the newest maxEntries, saves.
    void append(const CleanupEntry& entry, Saved saved = {});
    // The run's entry, made from what it recorded as it went, whose record goes once the
    // entry is saved; a failed save keeps the record, so the next start takes it in. An
    // entry is written only when something moved. Its date is when the run finished:
    // `finished`, now when that is not given. `done` is called on the main thread once the
    // entry is in the file or could not be written, at once when there is none.
    struct Finished {
        std::optional<CleanupEntry> entry;
        // Why the entry is not in the file (an errno value).
        std::optional<int> notSaved;
    };
    void appendFinished(const std::shared_ptr<CleanupInProgress>& run, qint64 bytes, qint64 count,
        const QDateTime& finished, std::function<void(const Finished&)> done);
    // Writes the whole list atomically, with the entries and undos another copy saved since
    // taken in first (they reach the list before `saved` is called); a failure leaves the file
    // as it was. Returns at once.
    void save(Saved saved = {});
    // Blocks until every save asked for has ended and has been answered: at quit, and for
    // whoever reads the file next.
    void waitForSaves();
    // Calls `then` on the main thread once no journal of the process has a save under way,
    // at once when none has.
    static void thenWhenSaved(std::function<void()> then);
    // Calls `then` on the main thread once no undo of the process runs in the background (at
    // once when none does): at the way out, where an undo ends the item under way, and its
    // entry keeps what is still in the Trash.
    static void thenWhenUndosEnded(std::function<void()> then);
    // Called on the writing thread once a save holds the lock, before it writes: lets a test
    // hold a save at that moment.
    void holdSavesWith(std::function<void()> hold);
    // Moves the entry's items back from the Trash where their old place is free. The entry is
    // undone once nothing it recorded is left in the Trash; otherwise it keeps only what is
    // left there (its count and bytes with it), so it can be undone again once the cause is
    // gone, and undoProblem tells the cause. Returns how many came back.
    int undo(const QUuid& id);
    // As undo, returning the items that came back, so a screen can tell them in its own unit.
    QList<CleanupEntry::Moved> undoReturningRestored(const QUuid& id);
    // As undoReturningRestored, with the moves off the main thread: tens of thousands of
    // items take seconds. The entry reads as undoing at once (entriesChanged), and `done` gets
    // the items that came back on the main thread once it is marked undone. False, and no
    // call of `done`, for an unknown entry, one undone or one whose undo already runs.
    using UndoDone = std::function<void(const QList<CleanupEntry::Moved>& restored)>;
    bool undoInBackground(const QUuid& id, UndoDone done);
    bool isUndoing(const QUuid& id) const { return undoing_.contains(id); }
    // Why the entry's last undo brought nothing back, or left something in the Trash, as a
    // sentence for the user; empty when it brought back all there was.
    QString undoProblem(const QUuid& id) const { return undoProblems_.value(id); }

    // Bytes freed by the entries that were not undone.
    qint64 totalReclaimed() const;
    // The latest entry that was not undone; the earlier one in the list on equal dates.
    std::optional<CleanupEntry> lastCleanup() const;

    // "dziś o 9:05", "wczoraj", "3 dni temu" or "5.03.2025", by calendar days before `now`.
    static QString relativeLabel(const QDateTime& date, const QDateTime& now);

Q_SIGNALS:
    void entriesChanged();

private:
    void load();
    // Takes in the runs a killed or quit process left unfinished.
    void takeInLeftRuns();
    // What one undo did: the items that came back, those still in the Trash with the space
    // they take there, and why the first that stayed did.
    struct UndoPass {
        QList<CleanupEntry::Moved> restored;
        QList<CleanupEntry::Moved> left;
        qint64 leftBytes = 0;
        QString problem;
    };
    static UndoPass moveBack(const QList<CleanupEntry::Moved>& moved);
    // Only the items still in the Trash, with the space they take there.
    static UndoPass stillInTrash(const QList<CleanupEntry::Moved>& moved);
    // The entry is undone when nothing is left in the Trash, else keeps what is; saves and
    // logs; the entry must exist.
    void markUndone(const QUuid& id, const UndoPass& pass);
    // An undo is marked beside the journal before it moves anything, until its end is saved.
    QString undoMarkOf(const QUuid& id) const;
    void markUndoStarted(const QUuid& id) const;
    // Undos a killed process left half done: their entries keep only what is left in the
    // Trash, and read undone when nothing is.
    void finishInterruptedUndos();

    // Answers the saves whose writes have ended, in order: what the write took in from
    // another copy joins the list first.
    void takeWritten();
    void addTakenIn(const QList<CleanupEntry>& taken, const QList<QUuid>& undone);

    QString filePath_;
    QList<CleanupEntry> entries_;
    std::unique_ptr<CleanupJournalWriter> writer_;
    // The serial of the last save asked for, and of the last one answered.
    quint64 asked_ = 0;
    quint64 answered_ = 0;
    bool saving_ = false;
    QList<std::pair<quint64, Saved>> waiting_;
    QSet<QUuid> undoing_;
    QHash<QUuid, QString> undoProblems_;
};
