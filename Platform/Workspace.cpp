#include "Platform/Workspace.h"

#include "Platform/LogindWakeWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace Platform
{

template <> std::shared_ptr<Workspace> Seam<Workspace>::makeDefault()
{
    return std::make_shared<LinuxWorkspace>();
}

bool LinuxWorkspace::openUrl(const QUrl& url)
{
    static const QStringList opened { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("mailto"), QStringLiteral("file") };
    if (!url.isValid() || !opened.contains(url.scheme().toLower()))
        return false;
    return QDesktopServices::openUrl(url);
}

bool Workspace::revealFile(const QString& path)
{
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

std::shared_ptr<void> Workspace::observeWake(std::function<void()>)
{
    return {};
}

std::optional<RunningApplication> Workspace::frontmostApplication() const
{
    return std::nullopt;
}

QList<RunningApplication> Workspace::runningApplications() const
{
    return {};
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
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const WorkspaceScreen entry { QRectF(screen->geometry()),
            QRectF(screen->availableGeometry()) };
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
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    return Workspace::revealFile(path);
}

std::shared_ptr<void> LinuxWorkspace::observeWake(std::function<void()> handler)
{
    return std::make_shared<LogindWakeWatcher>(std::move(handler));
}

} // namespace Platform
