#pragma once

#include "Platform/Seam.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace Platform
{

// Preview pictures of files. Callable from up to eight threads at once; each call blocks
// until its picture is made or refused.
class Thumbnailer
{
public:
    virtual ~Thumbnailer() = default;
    // size in points; the picture fits size × scale pixels. Nothing for a file it cannot show.
    virtual std::optional<QImage> thumbnail(const QString& path, QSizeF size, qreal scale) = 0;
};

// Pictures for the image formats Qt reads; other kinds get none on Linux.
class LinuxThumbnailer : public Thumbnailer
{
public:
    std::optional<QImage> thumbnail(const QString& path, QSizeF size, qreal scale) override;
};

inline Thumbnailer& thumbnailer()
{
    return Seam<Thumbnailer>::get();
}

} // namespace Platform
