#pragma once

#include <QByteArray>

namespace Platform
{

// Starts the program at `path` with no arguments in a session of its own, not a child of
// this process, so it outlives this one and never waits to be reaped. Returns 0 once the
// program runs, else the errno of the failed start (exec's own included).
int launchDetached(const QByteArray& path);

} // namespace Platform
