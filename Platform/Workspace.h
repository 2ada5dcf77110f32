#pragma once

#include "Platform/Seam.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Platform
{

// One application the workspace lists as running.
struct RunningApplication {
    std::optional<QString> bundleIdentifier;
    qint32 pid = 0;

    bool operator==(const RunningApplication&) const = default;
};

// A screen as the window system reports it: global coordinates with y growing downwards;
// `visibleFrame` leaves out panels and docks.
struct WorkspaceScreen {
    QRectF frame;
    QRectF visibleFrame;

    bool operator==(const WorkspaceScreen&) const = default;
};

// The desktop's workspace: what the system opens, reveals and runs on the user's behalf.
class Workspace
{
public:
    virtual ~Workspace() = default;

    // The keys of one entry of onScreenWindows(), as the window server writes them.
    inline static const QString windowOwnerPidKey = QStringLiteral("kCGWindowOwnerPID");
    inline static const QString windowLayerKey = QStringLiteral("kCGWindowLayer");
    // A map of "X", "Y", "Width" and "Height", with y growing downwards from the top of
    // the first screen.
    inline static const QString windowBoundsKey = QStringLiteral("kCGWindowBounds");

    // Opens an address in the application that handles it; false when nothing took it.
    virtual bool openUrl(const QUrl& url) = 0;

    // Shows the file selected in the file manager, else opens its folder; false when
    // nothing took it.
    virtual bool revealFile(const QString& path);

    // Calls `handler` on the main thread each time the system wakes from sleep, until the
    // returned registration is destroyed.
    virtual std::shared_ptr<void> observeWake(std::function<void()> handler);

    // The application in front; none when the system cannot tell.
    virtual std::optional<RunningApplication> frontmostApplication() const;
    virtual QList<RunningApplication> runningApplications() const;
    // Other applications' windows on screen, front to back, each a loose map read with the
    // keys above: the window server's entries are untyped, so readers must check every
    // value. An invalid value when the system gives no list.
    virtual QVariant onScreenWindows() const;
    // The screen with the menu bar first.
    virtual QList<WorkspaceScreen> screens() const;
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
    // Qt's screens, the primary one first. The desktop names no frontmost application,
    // lists no bundles as running and keeps other programs' windows to itself, so those
    // queries keep the base class's "none".
    QList<WorkspaceScreen> screens() const override;
};

inline Workspace& workspace()
{
    return Seam<Workspace>::get();
}

} // namespace Platform
