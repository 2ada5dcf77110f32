#pragma once

#include "Platform/Workspace.h"

#include <QList>
#include <QStringList>

#include <mutex>
#include <utility>
#include <vector>

// Records every address it is asked to open and answers as the test chooses; wake-ups
// happen when the test calls wake(). Quit requests are recorded in order: an application
// leaves `running` on terminate() unless its pid is in `ignoresTerminate`, and on
// forceTerminate() always; isTerminated() is whether it has left.
class FakeWorkspace : public Platform::Workspace
{
public:
    enum class Request { terminate, forceTerminate };
    struct QuitRequest {
        Request kind;
        Platform::RunningApplication application;
        bool operator==(const QuitRequest&) const = default;
    };

    bool opens = true;
    QList<QUrl> opened;
    QStringList revealed;
    std::optional<Platform::RunningApplication> frontmost;
    QList<Platform::RunningApplication> running;
    QVariant windows;
    QList<Platform::WorkspaceScreen> screenList;
    QList<qint32> ignoresTerminate;
    QList<QuitRequest> quitRequests;
    // The bundles asked to start, in order; each start fails with the next error listed
    // (none: it runs) while any is left.
    QStringList launched;
    QList<std::optional<int>> launchErrors;
    // How often each application and window query was asked.
    mutable int frontmostQueries = 0;
    mutable int runningQueries = 0;
    mutable int windowQueries = 0;
    mutable int screenQueries = 0;

    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }

    bool revealFile(const QString& path) override
    {
        revealed.append(path);
        return opens;
    }

    // Each (address, application) handed over, from whichever thread.
    QList<std::pair<QString, QString>> openedInApplication() const
    {
        std::lock_guard lock(openedMutex_);
        return openedInApplication_;
    }
    bool openInApplication(const QString& address, const QString& applicationPath) override
    {
        std::lock_guard lock(openedMutex_);
        openedInApplication_.append({ address, applicationPath });
        return opens;
    }

    std::optional<Platform::RunningApplication> frontmostApplication() const override
    {
        ++frontmostQueries;
        return frontmost;
    }
    QList<Platform::RunningApplication> runningApplications() const override
    {
        ++runningQueries;
        return running;
    }
    bool terminate(const Platform::RunningApplication& application) override
    {
        quitRequests.append({ Request::terminate, application });
        if (ignoresTerminate.contains(application.pid))
            return isRunning(application);
        return end(application);
    }
    bool forceTerminate(const Platform::RunningApplication& application) override
    {
        quitRequests.append({ Request::forceTerminate, application });
        return end(application);
    }
    bool isTerminated(const Platform::RunningApplication& application) const override
    {
        return !isRunning(application);
    }
    std::optional<int> openApplication(const QString& bundlePath) override
    {
        launched.append(bundlePath);
        return launchErrors.isEmpty() ? std::nullopt : launchErrors.takeFirst();
    }
    QVariant onScreenWindows() const override
    {
        ++windowQueries;
        return windows;
    }
    QList<Platform::WorkspaceScreen> screens() const override
    {
        ++screenQueries;
        return screenList;
    }

    std::shared_ptr<void> observeWake(std::function<void()> handler) override
    {
        auto registration = std::make_shared<std::function<void()>>(std::move(handler));
        wakeHandlers_.push_back(registration);
        return registration;
    }

    // Runs every handler whose registration is still held.
    void wake()
    {
        for (const auto& weak : wakeHandlers_) {
            if (auto handler = weak.lock())
                (*handler)();
        }
    }

    int wakeObservers() const
    {
        int live = 0;
        for (const auto& weak : wakeHandlers_)
            live += weak.expired() ? 0 : 1;
        return live;
    }

private:
    bool isRunning(const Platform::RunningApplication& application) const
    {
        return running.contains(application);
    }
    bool end(const Platform::RunningApplication& application)
    {
        return running.removeAll(application) > 0;
    }

    std::vector<std::weak_ptr<std::function<void()>>> wakeHandlers_;

    mutable std::mutex openedMutex_;
    QList<std::pair<QString, QString>> openedInApplication_;
};
