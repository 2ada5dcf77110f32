#pragma once

#include "Models/InstalledApp.h"

#include <QObject>

#include <chrono>

#include <functional>

class AppLogger;
class Clock;

namespace Platform
{
class Workspace;
}

namespace AppLeftoverFinder
{

// Polls after the quit requests, and the last wait after forcing.
inline constexpr std::chrono::milliseconds quitPollInterval { 200 };
inline constexpr int quitPollsBeforeForcing = 15;
inline constexpr std::chrono::milliseconds afterForcing { 500 };

// A bundle's path with "." and ".." taken out, as running applications are matched by it.
QByteArray standardisedBundlePath(const QByteArray& path);

struct QuitServices {
    Platform::Workspace& workspace;
    Clock& clock;
    AppLogger& logger;

    static QuitServices standard();
};

// Asks the running instances of the application to quit: those started from its bundle
// and those with its identifier, never this process. Instances still running 3 s later
// are ended by force, which loses whatever they had not saved, so nothing beyond those two
// matches is ever quit. Main thread; returns at once and posts `done` to `context` when
// the instances are dealt with (whether they ended or not), also when none was running.
void quitIfRunning(const InstalledApp& app, QObject* context, std::function<void()> done,
    const QuitServices& services = QuitServices::standard());

} // namespace AppLeftoverFinder
