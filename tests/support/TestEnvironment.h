#pragma once

#include <QString>

// The one temporary folder a test program runs in. The test main creates it before
// anything else, points HOME, the XDG folders and the system root there and pins the
// time zone, so no test reads or writes the real home.
namespace TestEnvironment
{

// The fake Mac's root: absolute macOS paths resolve below it.
QString root();
// The fake home, <root>/Users/tester.
QString home();
// Our own per-user data folder (the XDG data home plus "Orvelune").
QString dataFolder();

// Sets up the environment; called once by the test main.
void install();
// Removes the temporary folder; called once at exit.
void remove();

} // namespace TestEnvironment
