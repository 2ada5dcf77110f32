#include "Platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace Platform
{

namespace
{

// Weight of about a tenth of a normal thread's: a walk still takes every idle core, but the
// main thread, and the pool threads its painting waits for, run first when they wake.
constexpr int utilityNiceness = 10;

} // namespace

void lowerCurrentThreadPriority()
{
    // On Linux a thread's niceness is its own; failure leaves it at the normal priority,
    // which is only slower for the interface, never wrong.
    ::setpriority(PRIO_PROCESS, ::gettid(), utilityNiceness);
}

} // namespace Platform
