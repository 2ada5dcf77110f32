/*
 * Ends the running instances of an application and then reports back through the event loop.
 * quitIfRunning gathers the instances and asks each to quit, poll reschedules itself on the clock
 * until all have ended or its polls run out, and finish posts the callback. One shared Quitting
 * carries the state; the pending timer callbacks hold it, so it lives as long as a step is
 * outstanding.
 */
#include "Services/Uninstaller/QuitIfRunning.h"

#include "Foundation/Clock.h"
#include "Platform/Workspace.h"
#include "Services/Core/AppLogger.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>

#include <memory>

#include <unistd.h>

namespace AppLeftoverFinder
{
namespace
{

const QString category = QStringLiteral("uninstall");

// The services are references, so the workspace, clock and logger must outlive the last timer. The
// context is only watched, not owned.
struct Quitting {
    QuitServices services;
    QString name;
    QList<Platform::RunningApplication> instances;
    QPointer<QObject> context;
    std::function<void()> done;
    int polls = 0;
};

// When the context is gone the callback is dropped. The queued call makes it run after
// quitIfRunning has returned, even when there was nothing to quit.
void finish(const std::shared_ptr<Quitting>& quitting)
{
    if (quitting->context)
        QMetaObject::invokeMethod(quitting->context, quitting->done, Qt::QueuedConnection);
}

void poll(const std::shared_ptr<Quitting>& quitting)
{
    Platform::Workspace& workspace = quitting->services.workspace;
    const bool allEnded = std::all_of(quitting->instances.begin(), quitting->instances.end(),
        [&workspace](const auto& instance) { return workspace.isTerminated(instance); });
    if (allEnded)
        return finish(quitting);
    // The first poll comes after 200 ms and the first 14 reschedule; the 15th, at 3000 ms, goes on
    // to force whatever still runs.
    if (++quitting->polls < quitPollsBeforeForcing) {
        quitting->services.clock.after(
            quitPollInterval, quitting->context, [quitting] { poll(quitting); });
        return;
    }
    for (const Platform::RunningApplication& instance : quitting->instances) {
        if (workspace.isTerminated(instance))
            continue;
        quitting->services.logger.write(QStringLiteral("INFO"), category,
            QStringLiteral("uninstall: wymuszam zamknięcie %1").arg(quitting->name));
        workspace.forceTerminate(instance);
    }
    // There is no further check after forcing: the callback follows this one wait whether or not
    // the instances ended.
    quitting->services.clock.after(
        afterForcing, quitting->context, [quitting] { finish(quitting); });
}

} // namespace

// Works on the text alone and resolves no links: "/Applications/./X.app/" becomes
// "/Applications/X.app".
QByteArray standardisedBundlePath(const QByteArray& path)
{
    return QFile::encodeName(QDir::cleanPath(QFile::decodeName(path)));
}

QuitServices QuitServices::standard()
{
    return { Platform::workspace(), Clock::system(), AppLogger::shared() };
}

void quitIfRunning(const InstalledApp& app, QObject* context, std::function<void()> done,
    const QuitServices& services)
{
    auto quitting
        = std::make_shared<Quitting>(Quitting { services, app.name, {}, context, std::move(done) });
    const qint32 self = static_cast<qint32>(::getpid());
    const QByteArray bundle = standardisedBundlePath(app.path);
    for (const Platform::RunningApplication& running : services.workspace.runningApplications()) {
        // Without this, removing the application this process was started from would make it ask
        // itself to quit.
        if (running.pid == self)
            continue;
        const bool fromBundle
            = !running.bundlePath.isEmpty() && standardisedBundlePath(running.bundlePath) == bundle;
        // Both identifiers must be present, so two applications without one are not taken for the
        // same.
        const bool sameIdentifier = app.bundleID && running.bundleIdentifier
            && *running.bundleIdentifier == *app.bundleID;
        if (fromBundle || sameIdentifier)
            quitting->instances.append(running);
    }
    if (quitting->instances.isEmpty())
        return finish(quitting);

    services.logger.write(QStringLiteral("INFO"), category,
        QStringLiteral("uninstall: zamykam %1 (%2 proc.)")
            .arg(app.name, QString::number(quitting->instances.size())));
    // The list was taken once above: an instance launched from here on is neither waited for nor
    // forced.
    for (const Platform::RunningApplication& instance : quitting->instances)
        services.workspace.terminate(instance);
    services.clock.after(quitPollInterval, context, [quitting] { poll(quitting); });
}

} // namespace AppLeftoverFinder
