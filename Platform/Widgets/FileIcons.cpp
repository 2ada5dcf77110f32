/*
 * Looks up whether a path exists and renders its desktop icon as an image.
 */
#include "Platform/Widgets/FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

namespace Platform
{

template <> std::shared_ptr<FileIcons> Seam<FileIcons>::makeDefault()
{
    return std::make_shared<DesktopFileIcons>();
}

bool DesktopFileIcons::exists(const QString& path) const
{
    return QFileInfo::exists(path);
}

QImage DesktopFileIcons::icon(const QString& path, QSize size) const
{
    // Built on the first call and shared by later ones.
    static const QFileIconProvider provider;
    return provider.icon(QFileInfo(path)).pixmap(size).toImage();
}

} // namespace Platform
