/*
 * Opens addresses and files, finds application bundles, and lists, starts and ends running
 * applications. The base class holds portable fallbacks that mostly answer "none" or "failed", and
 * the Linux class replaces those the desktop can serve. Running applications come from the process
 * table, filtered by user and by enclosing bundle. The pid and start time recorded there are what
 * the later terminate and isTerminated calls use to find the same process again.
 */
#include "Platform/Workspace.h"

#include "Platform/BundleFacts.h"
#include "Platform/DetachedLaunch.h"
#include "Platform/LogindWakeWatcher.h"
#include "Platform/Paths.h"
#include "Platform/ProcessHandle.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ProcessTable.h"
#include "Platform/ToolPaths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<Workspace> Seam<Workspace>::makeDefault()
{
    return std::make_shared<LinuxWorkspace>();
}

namespace
{

// The browsers xdg-open tries in turn when the desktop names no program for an address.
std::optional<QString> firstBrowser()
{
    // The order is the preference: the first name found on the search path wins.
    for (const char* name : { "x-www-browser", "firefox", "iceweasel", "seamonkey", "mozilla",
             "epiphany", "konqueror", "chromium", "chromium-browser", "google-chrome" }) {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty())
            return QString::fromLatin1(name);
    }
    return std::nullopt;
}

} // namespace

bool LinuxWorkspace::openUrl(const QUrl& url)
{
    // A closed list: an address with another scheme is refused before any program is started.
    static const QStringList opened { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("mailto"), QStringLiteral("file") };
    if (!url.isValid() || !opened.contains(url.scheme().toLower()))
        return false;
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open, Qt picks the handler itself and the environment prepared below plays no
    // part.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // Where the desktop names no program (a folder without a file manager, say), xdg-open
    // starts each browser it knows in turn, the next whenever one ends with a failure: one
    // click started two browsers. Named only the first, it starts one at most. A browser the
    // user chose stays theirs.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A variable that is set, even to nothing, counts as the user's choice and is left alone. When
    // no browser is found it stays unset.
    if (!environment.contains(QStringLiteral("BROWSER")))
        if (const std::optional<QString> browser = firstBrowser())
            environment.insert(QStringLiteral("BROWSER"), *browser);
    QProcess process;
    process.setProgram(opener);
    process.setArguments({ url.toString(QUrl::FullyEncoded) });
    process.setProcessEnvironment(environment);
    // The detached opener, and a browser it starts, would otherwise inherit this program's
    // standard streams.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // True means that xdg-open was started. Its exit status is not waited for, so a later failure
    // to open the address goes unreported.
    return process.startDetached();
}

bool Workspace::revealFile(const QString& path)
{
    // Opens the containing folder: "/home/a/x.txt" becomes the address of "/home/a". The call is
    // virtual, so the derived class's rules for addresses apply.
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

bool Workspace::openInApplication(const QString& address, const QString& applicationPath)
{
    const std::optional<QString> opener = toolPaths().tool(QStringLiteral("/usr/bin/open"));
    if (!opener)
        return false;
    ProcessOptions options;
    // The limit covers the opener alone; running out of time is not meant to be confused with the
    // application's own run time.
    options.timeout = std::chrono::seconds(30);
    return processRunner()
        .run(*opener, { QStringLiteral("-a"), applicationPath, address }, options)
        .succeeded();
}

std::shared_ptr<void> Workspace::observeWake(std::function<void()>)
{
    // An empty registration: the handler is dropped and will not be called.
    return {};
}

std::optional<RunningApplication> Workspace::frontmostApplication() const
{
    return std::nullopt;
}

std::optional<QString> Workspace::applicationPath(const QString& wanted) const
{
    if (wanted.isEmpty())
        return std::nullopt;
    // The system's folder comes first, so its copy wins when both folders hold the same
    // application.
    const QStringList folders { paths().system(QStringLiteral("/Applications")),
        paths().inHome(QStringLiteral("Applications")) };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Only direct children that are real folders count, not links. Sorting by name makes the
        // choice repeatable when two bundles share an identifier.
        const QStringList bundles = dir.entryList({ QStringLiteral("*.app") },
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
        for (const QString& name : bundles) {
            const QString path = dir.filePath(name);
            if (bundleIdentifier(QFile::encodeName(path)) == wanted)
                return path;
        }
    }
    return std::nullopt;
}

QList<RunningApplication> Workspace::runningApplications() const
{
    return {};
}

bool Workspace::terminate(const RunningApplication&)
{
    return false;
}

bool Workspace::forceTerminate(const RunningApplication&)
{
    return false;
}

bool Workspace::isTerminated(const RunningApplication&) const
{
    // The base class lists no applications, so no entry can stand for one that still runs.
    return true;
}

std::optional<int> Workspace::openApplication(const QString&)
{
    return ENOTSUP;
}

QVariant Workspace::onScreenWindows() const
{
    return {};
}

QList<WorkspaceScreen> Workspace::screens() const
{
    return {};
}

QList<WorkspaceScreen> LinuxWorkspace::screens() const
{
    QList<WorkspaceScreen> result;
    // Screens exist only with a GUI application; under a plain QCoreApplication, or with none, the
    // list is empty.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const WorkspaceScreen entry { QRectF(screen->geometry()),
            QRectF(screen->availableGeometry()) };
        // The others keep Qt's order: with B primary, A, B, C becomes B, A, C.
        if (screen == primary)
            result.prepend(entry);
        else
            result.append(entry);
    }
    return result;
}

bool LinuxWorkspace::revealFile(const QString& path)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    // Blocks the caller for up to two seconds. An error reply, a missing file manager service and
    // a timeout all lead to the folder fallback below.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    // The qualified name calls the base version; an unqualified call would come back to this
    // method without end.
    return Workspace::revealFile(path);
}

namespace
{

// The innermost bundle folder on the program's path; empty when it lies in none.
QByteArray innermostBundle(const QByteArray& executable)
{
    // Walks the path from its end, one component at a time. For "/opt/A.app/Contents/B.app/run",
    // "run" is passed over, then "B.app" matches and "/opt/A.app/Contents/B.app" is returned, so
    // the outer A.app is never reached.
    qsizetype end = executable.size();
    // Stopping at 0 also keeps the search position below from becoming -1, which lastIndexOf takes
    // as the last character.
    while (end > 0) {
        const qsizetype slash = executable.lastIndexOf('/', end - 1);
        if (slash < 0)
            break;
        // The component lies between the slash and end, both excluded. The size test below rejects
        // a folder called just ".app".
        const QByteArray component = executable.mid(slash + 1, end - slash - 1);
        // The program itself is no bundle even when its file name ends so.
        if (end != executable.size() && component.size() > 4 && component.endsWith(".app"))
            return executable.left(end);
        end = slash;
    }
    return {};
}

bool signalApplication(const RunningApplication& application, int number)
{
    // A request aimed at this very process is refused, so the program cannot end itself this way.
    if (application.pid == static_cast<qint32>(::getpid()))
        return false;
    // Opening by pid and start time together ties the signal to the listed process. No handle
    // means nothing was sent, and the caller gets false.
    const std::optional<ProcessHandle> handle
        = ProcessHandle::open(application.pid, application.startTime);
    return handle && handle->signal(number);
}

} // namespace

QList<RunningApplication> LinuxWorkspace::runningApplications() const
{
    QList<RunningApplication> result;
    const qint32 self = static_cast<qint32>(::getpid());
    const uid_t user = ::getuid();
    for (const ProcessEntry& entry : processTable().processes()) {
        // An entry without a known executable path cannot be matched to a bundle, so it is skipped
        // as well.
        if (entry.pid == self || entry.user != user || !entry.executable)
            continue;
        // Each matching process gives its own entry, so two processes from one bundle appear twice
        // with the same path.
        const QByteArray bundle = innermostBundle(*entry.executable);
        if (bundle.isEmpty())
            continue;
        RunningApplication application;
        application.pid = entry.pid;
        application.startTime = entry.startTime;
        application.bundlePath = bundle;
        // The entry is listed whatever this lookup gives; the bundle path alone qualifies it.
        application.bundleIdentifier = bundleIdentifier(bundle);
        result.append(application);
    }
    return result;
}

bool LinuxWorkspace::terminate(const RunningApplication& application)
{
    return signalApplication(application, SIGTERM);
}

bool LinuxWorkspace::forceTerminate(const RunningApplication& application)
{
    return signalApplication(application, SIGKILL);
}

bool LinuxWorkspace::isTerminated(const RunningApplication& application) const
{
    const std::optional<ProcessHandle> handle
        = ProcessHandle::open(application.pid, application.startTime);
    // A process that can no longer be opened counts as ended. The handle's own check covers one
    // that ends after it was opened.
    return !handle || handle->hasEnded();
}

std::shared_ptr<void> LinuxWorkspace::observeWake(std::function<void()> handler)
{
    // The shared pointer to void still remembers the watcher's type, so dropping the last copy
    // destroys the watcher properly.
    return std::make_shared<LogindWakeWatcher>(std::move(handler));
}

std::optional<int> LinuxWorkspace::openApplication(const QString& bundlePath)
{
    const auto executable = bundleExecutable(QFile::encodeName(bundlePath));
    if (!executable)
        return ENOEXEC;
    // Zero from the launch means success and becomes none; another value is passed on as the error
    // number.
    const int error = launchDetached(*executable);
    return error ? std::optional(error) : std::nullopt;
}

} // namespace Platform
