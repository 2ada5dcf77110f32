#pragma once

namespace Platform
{

// Background work that should give way to the interface: lowers the calling thread's
// scheduling priority, as the system's utility class does for long walks of the disk. Only
// the calling thread changes; a thread that ends takes its priority with it.
void lowerCurrentThreadPriority();

} // namespace Platform
