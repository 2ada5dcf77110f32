#pragma once

#include "Services/Core/CleanupInProgress.h"
#include "Services/Core/CleanupJournal.h"

#include <atomic>
#include <memory>
#include <optional>
#include <semaphore>

// The journal writes its file off the main thread; these wait for the write, for a test that
// reads the file or another journal's load of it next.

// Appends and waits: true once the entry is in the file.
inline bool appendSaved(CleanupJournal& journal, const CleanupEntry& entry)
{
    std::optional<std::optional<int>> ended;
    journal.append(entry, [&ended](std::optional<int> failure) { ended = failure; });
    journal.waitForSaves();
    return ended && !*ended;
}

// The run's entry, waited for until it is saved or could not be.
inline CleanupJournal::Finished finishSaved(CleanupJournal& journal,
    const std::shared_ptr<CleanupInProgress>& run, qint64 bytes, qint64 count)
{
    CleanupJournal::Finished finished;
    journal.appendFinished(
        run, bytes, count, {}, [&finished](const CleanupJournal::Finished& f) { finished = f; });
    journal.waitForSaves();
    return finished;
}

// Holds the journal's first save at the moment it would write, until let go (at the latest
// when this goes, so a failed test never leaves the journal waiting for ever). Counts the
// writes that reached that moment.
class HeldSave
{
public:
    // Made after the journal, so it goes first.
    explicit HeldSave(CleanupJournal& journal)
        : journal_(journal)
    {
        journal.holdSavesWith([this] {
            writes_.fetch_add(1);
            if (holding_.exchange(false)) {
                reachedNow_.store(true);
                reached_.release();
                letGo_.acquire();
            }
        });
    }
    ~HeldSave()
    {
        letGo();
        journal_.holdSavesWith({});
    }
    HeldSave(const HeldSave&) = delete;
    HeldSave& operator=(const HeldSave&) = delete;

    // Until the save is held there: for a save already asked for.
    void waitUntilHeld() { reached_.acquire(); }
    // Whether it is, for a test that lets the main thread ask for it meanwhile.
    bool reached() const { return reachedNow_.load(); }
    void letGo()
    {
        if (!letGoDone_.exchange(true))
            letGo_.release();
    }
    int writes() const { return writes_.load(); }

private:
    CleanupJournal& journal_;
    std::atomic<bool> holding_ { true };
    std::atomic<bool> reachedNow_ { false };
    std::atomic<bool> letGoDone_ { false };
    std::atomic<int> writes_ { 0 };
    std::binary_semaphore reached_ { 0 };
    std::binary_semaphore letGo_ { 0 };
};
