#include "Platform/Workspace.h"

#include <QDesktopServices>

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

} // namespace Platform
