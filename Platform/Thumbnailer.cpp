/*
 * Reads an image file directly at preview size, shrinking it where needed.
 */
#include "Platform/Thumbnailer.h"

#include <QImageReader>

namespace Platform
{

template <> std::shared_ptr<Thumbnailer> Seam<Thumbnailer>::makeDefault()
{
    return std::make_shared<LinuxThumbnailer>();
}

std::optional<QImage> LinuxThumbnailer::thumbnail(const QString& path, QSizeF size, qreal scale)
{
    QImageReader reader(path);
    if (!reader.canRead())
        return std::nullopt;
    const QSize bounds = (size * scale).toSize();
    const QSize original = reader.size();
    // Smaller pictures are not enlarged: 4000×3000 asked for at 128×128 points and scale 2 becomes
    // 256×192.
    if (original.isValid()
        && (original.width() > bounds.width() || original.height() > bounds.height()))
        reader.setScaledSize(original.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    // canRead does not decode the whole picture, so reading can still fail.
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace Platform
