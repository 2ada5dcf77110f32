#pragma once

#include <utility>

#if defined(__SANITIZE_THREAD__)
#define ZORBELIN_THREAD_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORBELIN_THREAD_CHECKER 1
#endif
#endif

#ifdef ZORBELIN_THREAD_CHECKER
#include <sanitizer/tsan_interface.h>
#endif

// Work handed to another thread through Qt: posted to an object there, or queued on a pool.
// Qt orders the hand-over under its own locks, inside a library ThreadSanitizer does not see
// into, so the checker takes what the sender wrote into the work and the receiver then reads
// for a race. Wrapped in this, the work tells it of that order: each copy or move of the work
// takes what was given where the work was and gives what its thread has written so far to the
// place the work now lives, and running the work (or ending it) there takes it. It holds between
// one sender and the one place it wrote to, so it orders nothing else. In any other build this is
// the work and nothing more.
template <typename Work> class HandedOver
{
public:
    explicit HandedOver(Work work)
        : work_(std::move(work))
    {
        given();
    }
    HandedOver(const HandedOver& other)
        : work_((other.taken(), other.work_))
    {
        given();
    }
    HandedOver(HandedOver&& other) noexcept(noexcept(Work(std::move(other.work_))))
        : work_((other.taken(), std::move(other.work_)))
    {
        given();
    }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    ~HandedOver() { taken(); }

    template <typename... Args> decltype(auto) operator()(Args&&... args)
    {
        taken();
        return work_(std::forward<Args>(args)...);
    }

private:
    void given()
    {
#ifdef ZORBELIN_THREAD_CHECKER
        __tsan_release(this);
#endif
    }
    void taken() const
    {
#ifdef ZORBELIN_THREAD_CHECKER
        __tsan_acquire(const_cast<HandedOver*>(this));
#endif
    }

    Work work_;
};
