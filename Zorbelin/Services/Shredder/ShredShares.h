#pragma once

#include "Platform/Descriptor.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/Shredder/ShredRemoval.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace FileShredder
{

// Entries of one folder handed from one worker of a removal to the other. The taker removes
// them as the giver would have; the folder itself stays the giver's, removed once its own
// entries and every share it gave are gone.
struct ShredShare {
    Platform::Descriptor folder;
    FileWalk::FolderListing entries;
    // What went of the entries; `gone` when all of them did.
    Removal removal;
    bool done = false;
};

// The two workers of one removal: the thread that asked for it and one more, started when
// there is first something to hand over. A worker gives part of a folder away only while the
// other has nothing to do, so removing files of different folders overlaps, and a worker
// waiting for what it gave runs what is handed over meanwhile (its own share, when nobody took
// it), so neither waits while there is work.
class ShredShares
{
public:
    using Work = std::function<void(ShredShare&)>;

    explicit ShredShares(Work work);
    ~ShredShares();
    ShredShares(const ShredShares&) = delete;
    ShredShares& operator=(const ShredShares&) = delete;

    // Whether a share would be taken now: a look cheap enough for every entry.
    bool wanted() const { return wanted_.load(std::memory_order_relaxed); }
    void give(std::shared_ptr<ShredShare> share);
    // Returns once the share is done.
    void await(const std::shared_ptr<ShredShare>& share);
    // Held by a worker from its look at a file with several names to its unlink, so the two
    // workers cannot both see another name left and neither count the file.
    std::mutex& namesLock() { return names_; }

private:
    void helperLoop();
    // Runs the offered share; called and returns with the lock held.
    void runOffered(std::unique_lock<std::mutex>& lock);
    void updateWanted();

    Work work_;
    std::mutex mutex_;
    std::mutex names_;
    std::condition_variable changed_;
    // Given and not yet taken: one at most, but a hint read late never loses a share.
    std::deque<std::shared_ptr<ShredShare>> offered_;
    int idle_ = 0;
    // Shares given and not yet done: each may hold a stack of open folders.
    int live_ = 0;
    bool started_ = false;
    bool stopping_ = false;
    std::atomic<bool> wanted_ { true };
    std::thread helper_;
};

} // namespace FileShredder
