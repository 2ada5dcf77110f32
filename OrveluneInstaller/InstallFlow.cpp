/*
 * Runs an installation from the button press to the started application. A run looks for running
 * copies, has them quit after a question, polls until they are gone, installs on a worker thread,
 * comes back to the main thread with the result, then starts the new copy and cleans up. state_ is
 * changed only on the main thread, and each way out passes through finish(), which clears the busy
 * flag set at the start.
 */
#include "InstallFlow.h"

#include "InstallerTexts.h"
#include "Pause.h"
#include "PayloadValidation.h"
#include "QuitAlert.h"
#include "RunningCopies.h"
#include "SystemRegistration.h"

#include "Platform/SystemErrorText.h"

#include <QMetaObject>

namespace
{

// How a quit request is waited for: this many checks this far apart, then a forced end
// and one more pause.
constexpr int kQuitChecks = 30;
constexpr int kQuitCheckMs = 100;
// The first check comes at once and each of the 30 is followed by a 100 ms pause, so a copy that
// never quits costs 30 x 100 + 500 = 3500 ms before the engine starts.
constexpr int kAfterForceMs = 500;

const QString kInstallFailed = QStringLiteral("Instalacja nie powiodła się: ");
const QString kStartFailed
    = QStringLiteral("Aplikacja jest zainstalowana, ale nie udało się jej uruchomić: ");

} // namespace

InstallFlow::InstallFlow(Setup setup, QObject* parent)
    : QObject(parent)
    , setup_(std::move(setup))
{
    // One thread, so two installations of this flow never work in the folder at the same time.
    engine_.setMaxThreadCount(1);
}

// Destroying the pool waits for a task still running, so this may block until the engine returns.
InstallFlow::~InstallFlow() = default;

void InstallFlow::install()
{
    state_.busy = true;
    state_.message.clear();
    Q_EMIT changed();
    // Set by an earlier run whose copy succeeded but whose start failed: only the start is tried
    // again, nothing is copied.
    if (state_.installedURL) {
        if (const auto error = launch(*state_.installedURL))
            fail(Platform::systemErrorText(*error));
        else
            state_.installed = true;
        finish();
        return;
    }
    const auto instances = runningInstances();
    if (instances.isEmpty())
        startEngine();
    else
        zapytajIZamknij(instances);
}

QList<Platform::RunningApplication> InstallFlow::runningInstances() const
{
    return runningCopies(setup_.identifier);
}

void InstallFlow::zapytajIZamknij(const QList<Platform::RunningApplication>& instances)
{
    // Only read here: the destination the run installs into is asked after the quit.
    const bool sameVersion = setup_.resources
        && InstallerTexts::sameVersion(
            setup_.destination() + u'/' + QLatin1String(InstallEngine::kAppName),
            *setup_.resources + u'/' + QLatin1String(InstallEngine::kPayloadPath));
    if (!setup_.alert->confirm(sameVersion)) {
        state_.message.clear();
        finish();
        return;
    }
    for (const auto& instance : instances)
        Platform::workspace().terminate(instance);
    checkQuit(1);
}

void InstallFlow::checkQuit(int attempt)
{
    if (runningInstances().isEmpty()) {
        startEngine();
        return;
    }
    setup_.pause->after(kQuitCheckMs, this, [this, attempt] {
        if (attempt < kQuitChecks)
            checkQuit(attempt + 1);
        else
            forceQuit();
    });
}

void InstallFlow::forceQuit()
{
    // One started meanwhile is ended too; those that survive do not stop the installation.
    for (const auto& instance : runningInstances())
        Platform::workspace().forceTerminate(instance);
    setup_.pause->after(kAfterForceMs, this, [this] { startEngine(); });
}

void InstallFlow::startEngine()
{
    if (!setup_.resources) {
        fail(InstallEngine::Error::of(InstallEngine::Failure::invalidPayload).description());
        finish();
        return;
    }
    const QString source
        = *setup_.resources + u'/' + QString::fromLatin1(InstallEngine::kPayloadPath);
    // Asked here, on the main thread, and captured by value, so the worker reads nothing of
    // setup_.
    const QString directory = setup_.destination();
    const QString identifier = setup_.identifier;
    engine_.start([this, source, directory, identifier] {
        InstallEngine::Result result = InstallEngine::install(source, directory, identifier,
            [identifier](const QString& bundle) { return validatePayload(bundle, identifier); });
        // Queued to this object's thread, so engineEnded() may touch state_ without a lock.
        QMetaObject::invokeMethod(
            this, [this, result] { engineEnded(result); }, Qt::QueuedConnection);
    });
}

void InstallFlow::engineEnded(const InstallEngine::Result& result)
{
    if (const auto* error = std::get_if<InstallEngine::Error>(&result)) {
        fail(error->description());
        finish();
        return;
    }
    const auto& installed = std::get<InstallEngine::Installed>(result);
    // Recorded before the start: fail() picks its wording by it, and after a failed start the next
    // press goes straight to launch().
    state_.installedURL = installed.app;
    Q_EMIT changed();
    // A failed start returns before the cleanup, so the replaced copy stays in the folder.
    if (const auto error = launch(installed.app)) {
        fail(Platform::systemErrorText(*error));
        finish();
        return;
    }
    state_.installed = true;
    if (installed.backup) {
        SystemRegistration::wyrejestrujZSystemu(*installed.backup);
        InstallEngine::deleteReplacedCopy(*installed.backup);
    }
    SystemRegistration::naprawKopiePoStarychAktualizacjach(setup_.trash, setup_.identifier);
    finish();
}

std::optional<int> InstallFlow::launch(const QString& app)
{
    return Platform::workspace().openApplication(app);
}

void InstallFlow::fail(const QString& description)
{
    state_.message = (state_.installedURL ? kStartFailed : kInstallFailed) + description;
}

void InstallFlow::finish()
{
    state_.busy = false;
    Q_EMIT changed();
}
