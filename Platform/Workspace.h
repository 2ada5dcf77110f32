#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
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
    // The bundle ("…/X.app") its program lies in, as the system gives the bytes.
    QByteArray bundlePath;
    // Tells this process from a later one that takes over its pid.
    quint64 startTime = 0;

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

    // Hands the address, as written, to the application bundle at the path through the
    // system's opener, waiting at most 30 s for the opener and never for the application.
    // False when there is no opener (as on Linux) or it failed. Blocks: call it off the main
    // thread.
    virtual bool openInApplication(const QString& address, const QString& applicationPath);

    // The application bundle right in the system's Applications folder, else in the user's,
    // whose property list gives it this identifier; none when neither holds one. Blocks on
    // the folders' listings.
    virtual std::optional<QString> applicationPath(const QString& bundleIdentifier) const;

    // Calls `handler` on the main thread each time the system wakes from sleep, until the
    // returned registration is destroyed.
    virtual std::shared_ptr<void> observeWake(std::function<void()> handler);

    // The application in front; none when the system cannot tell.
    virtual std::optional<RunningApplication> frontmostApplication() const;
    virtual QList<RunningApplication> runningApplications() const;
    // Asks the application to quit; false when the request did not reach it.
    virtual bool terminate(const RunningApplication& application);
    // Ends the application at once, unsaved work and all; false when it did not reach it.
    virtual bool forceTerminate(const RunningApplication& application);
    // True once the application has ended, and for an entry whose process is gone.
    virtual bool isTerminated(const RunningApplication& application) const;
    // Starts the application bundle at the path (its executable, detached) and brings it
    // forward; none once it runs, else the errno of the failed start.
    virtual std::optional<int> openApplication(const QString& bundlePath);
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
    // Qt's screens, the primary one first. The desktop names no frontmost application and
    // keeps other programs' windows to itself, so those queries keep the base class's
    // "none".
    QList<WorkspaceScreen> screens() const override;
    // This user's processes whose program lies inside a bundle (the innermost "*.app" of its
    // path), the identifier from that bundle's Info.plist; never this process.
    QList<RunningApplication> runningApplications() const override;
    // SIGTERM and SIGKILL through the process's pid descriptor, only while its start time
    // still matches the entry's: a pid that was reused counts as ended and is not signalled.
    bool terminate(const RunningApplication& application) override;
    bool forceTerminate(const RunningApplication& application) override;
    bool isTerminated(const RunningApplication& application) const override;
    // The bundle's CFBundleExecutable, in a session of its own; a bundle that names none
    // fails with ENOEXEC.
    std::optional<int> openApplication(const QString& bundlePath) override;
};

inline Workspace& workspace()
{
    return Seam<Workspace>::get();
}

} // namespace Platform
