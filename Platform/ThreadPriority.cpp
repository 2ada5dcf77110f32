#include "Platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// Weight of about a tenth of the calling thread's: a walk still takes every idle core, but the
// main thread, and the pool threads its painting waits for, run first when they wake.
constexpr int utilityNicenessStep = 10;
constexpr int lowestNiceness = 19;

} // namespace

void lowerCurrentThreadPriority()
{
    // On Linux a thread's niceness is its own; failure leaves it at the normal priority,
    // which is only slower for the interface, never wrong. The step is taken from where the
    // thread stands: a program started niced must not see its walks climb above its main
    // thread, which a fixed value would do for any start below it.
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, ::gettid());
    if (current == -1 && errno != 0)
        return;
    ::setpriority(
        PRIO_PROCESS, ::gettid(), std::min(lowestNiceness, current + utilityNicenessStep));
}

} // namespace Platform
