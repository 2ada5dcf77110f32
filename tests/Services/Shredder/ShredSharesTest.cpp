#include "Services/Shredder/ShredShares.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// A bound that only a hang reaches.
constexpr auto hangBound = 60s;

TEST(ShredSharesTest, AShareGivenWhileItsGiverIsHeldIsRunByTheOtherWorker)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool secondRan = false;
    std::thread::id firstOn;
    std::thread::id secondOn;
    std::shared_ptr<FileShredder::ShredShare> second;
    FileShredder::ShredShares* sharesSeen = nullptr;
    FileShredder::ShredShares shares([&](FileShredder::ShredShare& share) {
        std::unique_lock lock(mutex);
        if (&share == second.get()) {
            secondOn = std::this_thread::get_id();
            secondRan = true;
            changed.notify_all();
            return;
        }
        // The first share holds its worker until the second has run elsewhere.
        firstOn = std::this_thread::get_id();
        second = std::make_shared<FileShredder::ShredShare>();
        lock.unlock();
        sharesSeen->give(second);
        lock.lock();
        ASSERT_TRUE(changed.wait_for(lock, hangBound, [&] { return secondRan; }));
    });
    sharesSeen = &shares;
    ASSERT_TRUE(shares.wanted());
    const auto first = std::make_shared<FileShredder::ShredShare>();
    shares.give(first);
    EXPECT_FALSE(shares.wanted()) << "one share is offered at a time";
    shares.await(first);
    // The first share held its worker until the second had run, so the second ran on the
    // other one.
    std::shared_ptr<FileShredder::ShredShare> given;
    {
        const std::lock_guard lock(mutex);
        given = second;
    }
    ASSERT_TRUE(given);
    shares.await(given);
    const std::lock_guard lock(mutex);
    EXPECT_TRUE(first->done);
    EXPECT_TRUE(given->done);
    EXPECT_NE(firstOn, secondOn);
}

} // namespace
