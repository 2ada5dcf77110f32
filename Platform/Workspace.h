#pragma once

#include "Platform/Seam.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Platform
{

// The desktop's workspace: what the system opens, reveals and runs on the user's behalf.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // Opens an address in the application that handles it; false when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;

    // Shows the file selected in the file manager, else opens its folder; false when
    // nothing took it.
    virtual bool revealFile(const QString& path);

    // Calls `handler` on the main thread each time the system wakes from sleep, until the
    // returned registration is destroyed.
    virtual std::shared_ptr<void> observeWake(std::function<void()> handler);
};

// QDesktopServices for web and mail addresses and for files. System Settings addresses are
// refused: nothing on Linux opens them, and a desktop handler could pick up the scheme.
class LinuxWorkspace : public Workspace
{
public:
    bool openUrl(const QUrl& url) override;
    // The file manager's ShowItems over D-Bus, else the folder.
    bool revealFile(const QString& path) override;
    // logind's PrepareForSleep(false) on the system bus.
    std::shared_ptr<void> observeWake(std::function<void()> handler) override;
};

inline Workspace& workspace()
{
    return Seam<Workspace>::get();
}

} // namespace Platform
