#pragma once

#include <functional>

// The one way out for SIGTERM, SIGHUP and Ctrl+Q. Every run is cancelled at once; a removal,
// an undo and a shred end the item under way and write their record; then `quit` is called
// on the main thread, while the event loop and everything the process holds still run. A
// second request while winding down waits for the same end. Main thread only.
namespace ProgramQuit
{

void windDownThen(std::function<void()> quit);
// The wind-down, then the event loop ends with 0: what the quit shortcut and menu do.
void quit();

} // namespace ProgramQuit
