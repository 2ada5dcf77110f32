#pragma once

#include "InstallEngine.h"
#include "InstallerState.h"

#include "Platform/Workspace.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>

class Pause;
class QuitAlert;

// What the installer does when its main button is pressed: asks a running copy of the
// application to quit, installs the payload through the engine on a thread of its own,
// starts the installed copy, then deletes the copy it replaced and unregisters it with the
// old copies in the Trash. Everything it learns reaches the window through its state.
// Lives on the main thread.
class InstallFlow : public QObject
{
    Q_OBJECT
public:
    struct Setup {
        // The application's bundle identifier.
        QString identifier;
        // The installer's resources folder; none when it has none.
        std::optional<QString> resources;
        // The folder that receives the application, asked once per run.
        std::function<QString()> destination;
        // The user's Trash folder.
        QString trash;
        Pause* pause = nullptr;
        QuitAlert* alert = nullptr;
    };

    explicit InstallFlow(Setup setup, QObject* parent = nullptr);
    ~InstallFlow() override;

    const InstallerState& state() const { return state_; }
    // The installer's resources folder the flow installs from.
    const std::optional<QString>& resources() const { return setup_.resources; }

    // Starts a run; once the application is installed, a run only retries its start.
    void install();

Q_SIGNALS:
    void changed();

private:
    QList<Platform::RunningApplication> runningInstances() const;
    void zapytajIZamknij(const QList<Platform::RunningApplication>& instances);
    void checkQuit(int attempt);
    void forceQuit();
    void startEngine();
    void engineEnded(const InstallEngine::Result& result);
    std::optional<int> launch(const QString& app);
    void fail(const QString& description);
    void finish();

    Setup setup_;
    InstallerState state_;
    // Declared last, so it is gone, and its task with it, before anything the task uses.
    QThreadPool engine_;
};
