/*
 * Runs delayed actions on single-shot Qt timers; cancelling leaves the timer going, and its
 * callback checks the shared flag before acting.
 */
#include "DesignSystem3/Overlays/OV3Scheduler.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>

namespace
{

class QtScheduler : public OV3Scheduler
{
public:
    std::shared_ptr<OV3ScheduledTask> after(double seconds, std::function<void()> action) override
    {
        auto task = std::make_shared<OV3ScheduledTask>();
        // 0.4 s becomes 400 ms. A negative, infinite or NaN delay becomes 0, which still waits for
        // the event loop instead of running inside this call.
        const int ms = std::isfinite(seconds) && seconds > 0 ? int(std::lround(seconds * 1000)) : 0;
        QTimer::singleShot(
            ms, Qt::PreciseTimer, QCoreApplication::instance(), [task, action = std::move(action)] {
                if (!task->isCancelled())
                    action();
            });
        return task;
    }
};

} // namespace

std::shared_ptr<OV3Scheduler> OV3Scheduler::mainThread()
{
    static const auto scheduler = std::make_shared<QtScheduler>();
    return scheduler;
}
