#pragma once

#include "Platform/Seam.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace Platform
{

// The icon the file manager shows for an item on disk.
class FileIcons
{
public:
    virtual ~FileIcons() = default;

    // Whether an item is at the path. Safe from any thread, so lists never wait on the disk.
    virtual bool exists(const QString& path) const = 0;
    // The item's icon at the given size. Main thread only: icon themes are not thread-safe.
    virtual QImage icon(const QString& path, QSize size) const = 0;
};

// QFileInfo for existence and the desktop's icon theme through QFileIconProvider.
class DesktopFileIcons : public FileIcons
{
public:
    bool exists(const QString& path) const override;
    QImage icon(const QString& path, QSize size) const override;
};

inline FileIcons& fileIcons()
{
    return Seam<FileIcons>::get();
}

} // namespace Platform
