#pragma once

#include "Foundation/MainThread.h"
#include "Foundation/OV3ProgressThrottle.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Carries the progress of background work to the main thread without flooding it: the
// latest value at most once per interval, and the last one when the work ends. An engine
// may report every item; the main thread never sees more than one job per interval, and a
// job always applies the newest value at the moment it runs.
//
// The receiver bounds the effect: once it is gone nothing is applied, although jobs already
// posted still run (harmlessly) on the application object.
template <typename T> class ProgressRelay
{
public:
    using Apply = std::function<void(const T&)>;

    // Main thread.
    ProgressRelay(QObject* receiver, Apply apply, double intervalSeconds = 0.1,
        OV3ProgressThrottle::Clock clock = &std::chrono::steady_clock::now)
        : shared_(
            std::make_shared<Shared>(receiver, std::move(apply), intervalSeconds, std::move(clock)))
    {
    }

    // Any thread.
    void report(const T& value)
    {
        std::lock_guard lock(shared_->mutex);
        shared_->latest = value;
        ++shared_->reported;
        if (shared_->jobPending || !shared_->throttle.shouldEmit())
            return;
        shared_->jobPending = true;
        postTo(QCoreApplication::instance(), [shared = shared_] { shared->applyLatest(); });
    }

    // Main thread, once the work has ended: applies the final value unless it already was.
    // Jobs still queued then find nothing newer and change nothing.
    void finish() { shared_->applyLatest(); }

private:
    struct Shared {
        Shared(QObject* receiver, Apply apply, double interval, OV3ProgressThrottle::Clock clock)
            : receiver(receiver)
            , apply(std::move(apply))
            , throttle(interval, std::move(clock))
        {
        }

        void applyLatest()
        {
            std::optional<T> value;
            {
                std::lock_guard lock(mutex);
                jobPending = false;
                if (reported == applied)
                    return;
                applied = reported;
                value = latest;
            }
            if (receiver && value)
                apply(*value);
        }

        std::mutex mutex;
        QPointer<QObject> receiver;
        Apply apply;
        OV3ProgressThrottle throttle;
        std::optional<T> latest;
        quint64 reported = 0;
        quint64 applied = 0;
        bool jobPending = false;
    };

    std::shared_ptr<Shared> shared_;
};
