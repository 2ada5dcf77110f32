#pragma once

#include <QDeadlineTimer>

#include <functional>
#include <memory>

// The one way out of the process, for SIGTERM, SIGHUP and Ctrl+Q alike. Once it has begun
// every cancellation token reads as cancelled, so every run stops at its next look; hooks
// registered with whenBegun (a runner ending its children) are called. Before the
// application object and the statics go, the entry point waits, within a bound, for every
// pool's work (the named pools, the global pool) and every piece of work held with hold()
// to end: work still reading what the statics hold as they are destroyed crashes the exit.
// Past the bound it logs and leaves without running the static destructors.
namespace WayOut
{

// Whether the way out has begun. Any thread.
bool begun();
// Marks the way out begun and calls every hook registered so far, once; on the main thread.
void begin();
// `hook` is called when the way out begins (at once, on this thread, when it has begun
// already). For what lives as long as the process: hooks are never removed.
void whenBegun(std::function<void()> hook);

// Work outside every pool (a thread of its own, a child process) that the way out waits for
// while any copy of what this returns lives. Any thread.
std::shared_ptr<void> hold();

// Waits until no pool has work queued or running and nothing is held, or the deadline
// passes: true when everything ended. Main thread, with no event loop needed.
bool awaitWork(QDeadlineTimer deadline);

// The application object is about to go: from now on nothing is posted to it any more.
void markApplicationGoing();
bool applicationGoing();

// Ends the process with `code` at once, without the static destructors, once `flush` has
// written what must reach the disk (the log).
[[noreturn]] void leaveNow(int code, const std::function<void()>& flush = {});

} // namespace WayOut
