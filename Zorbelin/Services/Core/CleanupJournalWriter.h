#pragma once

#include "Models/CleanupEntry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <sys/types.h>

// The file side of the cleanup journal: writes the lists the journal hands it to
// cleanup-journal.json one after another, on a thread of its own, so the main thread never
// waits for a journal of tens of megabytes to reach the disk. A list handed over while an
// earlier one is being written replaces any list still waiting: the newest is what counts.
//
// Each write holds the lock file beside the journal and first takes in what another copy of
// the program saved since; what it took in is written with the list and handed back as data
// for the journal to add to its own, never touched here. Until the journal shows it has
// added it (a later list handed over after that answer), each write takes it in again.
class CleanupJournalWriter
{
public:
    // How one write ended.
    struct Written {
        // The newest list it wrote; the lists handed over before it are in it.
        quint64 serial = 0;
        // Why the list is not in the file (an errno value); none once it is.
        std::optional<int> failure;
        // Entries another copy saved that the list lacked, and those of the list that
        // copy has undone; both are in the file now.
        QList<CleanupEntry> takenIn;
        QList<QUuid> undoneElsewhere;
    };

    explicit CleanupJournalWriter(QString filePath);
    ~CleanupJournalWriter();
    CleanupJournalWriter(const CleanupJournalWriter&) = delete;
    CleanupJournalWriter& operator=(const CleanupJournalWriter&) = delete;

    // The journal's entries read from a file opened as one another program could have
    // placed; none when it cannot be read or decoded.
    static std::optional<QList<CleanupEntry>> readEntries(int descriptor);

    // In date order, the oldest dropped beyond the journal's most: entries taken in from
    // another copy's save go among the others by their date.
    static void keepNewest(QList<CleanupEntry>& entries);

    // What the journal read at its start: the file's identity, the entries it held, and
    // whether a file was there that could not be read (it is kept aside before the first
    // write replaces it). Before the first write.
    void startFrom(int descriptor, const QList<CleanupEntry>& loaded, bool unreadable);

    // Hands over a list to write. `serial` grows with each call; `answered` is the serial of
    // the last answer the journal has added to its list, so this list holds what came with
    // it. Whoever `onWritten` names is told on the writing thread once the write ends.
    void write(quint64 serial, QList<CleanupEntry> entries, quint64 answered);
    // The answers of the writes that ended, in order, each given once.
    QList<Written> takeWritten();
    // Called on the writing thread after each write's answer is ready to take.
    void onWritten(std::function<void()> notify) { notify_ = std::move(notify); }
    // Until every list handed over is written or has failed.
    void waitUntilIdle();

    // Called on the writing thread once a write holds the lock, before it writes: lets a
    // test hold a write at that moment.
    void holdBeforeWriting(std::function<void()> hold);

private:
    struct Job {
        quint64 serial = 0;
        QList<CleanupEntry> entries;
        quint64 answered = 0;
    };
    // The file as this writer last read or wrote it; another identity means another copy
    // has saved since.
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        qint64 size = 0;
        qint64 changed = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stampOf(int descriptor);

    void run();
    Written writeNow(Job job);
    // Adds to `entries` what other copies saved, and what earlier writes took in that the
    // journal has not added yet.
    void takeInOtherSaves(QList<CleanupEntry>& entries, const Job& job, Written& written);
    // Each entry's text in the file, encoded once and again only when it changes.
    QList<QByteArray> encoded(const QList<CleanupEntry>& entries);

    const QString filePath_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<Job> next_;
    bool writing_ = false;
    bool stopping_ = false;
    QList<Written> written_;
    std::function<void()> hold_;
    std::function<void()> notify_;
    std::thread thread_;

    // The writing thread's own, and the starter's before the thread begins.
    std::optional<Stamp> stamp_;
    // Every entry the journal has held: one it dropped as the oldest is not taken back in
    // from another copy's save.
    QSet<QUuid> known_;
    struct Encoded {
        CleanupEntry entry;
        QByteArray json;
    };
    QHash<QUuid, Encoded> encoded_;
    bool keepAsideBeforeWrite_ = false;
    // What writes took in from other copies, by the serial of the answer that carried it.
    QList<std::pair<quint64, CleanupEntry>> notAddedYet_;
    QList<std::pair<quint64, QUuid>> undoneNotAddedYet_;
};
