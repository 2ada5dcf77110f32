#include "Platform/Workspace.h"

#include "Platform/LogindWakeWatcher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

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
