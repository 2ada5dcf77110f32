#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>
#include <vector>

namespace Platform
{

// What a volume says of its size, each figure in bytes and absent when the volume does not
// report it.
struct VolumeCapacity {
    std::optional<qint64> total;
    std::optional<qint64> available;
    // Available space counting what the system would purge for an important write.
    std::optional<qint64> availableForImportantUsage;
    bool operator==(const VolumeCapacity&) const = default;
};

// One mounted volume with the properties the file manager reports for it. A property that
// cannot be read is absent.
struct MountedVolume {
    QString path;
    bool hidden = false;
    std::optional<bool> isRootFileSystem;
    std::optional<bool> isLocal;
    std::optional<bool> isBrowsable;
    std::optional<bool> isReadOnly;
    std::optional<QString> localizedName;

    bool operator==(const MountedVolume&) const = default;
};

// Mounted volumes and their properties.
class Volumes
{
public:
    virtual ~Volumes() = default;

    // The capacity of the volume holding this (already resolved) path; none when the
    // volume cannot be asked, for example because the path does not exist.
    virtual std::optional<VolumeCapacity> capacity(const QString& path) const = 0;
    // In the order the system lists them; none when the list cannot be had.
    virtual std::optional<std::vector<MountedVolume>> mountedVolumes() const = 0;
    // Whether the volume holding path is the root file system; none when unknown.
    virtual std::optional<bool> isRootFileSystem(const QString& path) const = 0;
};

// statvfs(3). Linux keeps no purgeable space, so the important-usage figure is never given.
// The mounted volumes come from /proc/self/mountinfo; the root file system is the one
// mounted at "/", named by its file system's label (udev's by-label links), else "/".
class LinuxVolumes : public Volumes
{
public:
    explicit LinuxVolumes(QString mountInfo = QStringLiteral("/proc/self/mountinfo"),
        QString labels = QStringLiteral("/dev/disk/by-label"));

    std::optional<VolumeCapacity> capacity(const QString& path) const override;
    std::optional<std::vector<MountedVolume>> mountedVolumes() const override;
    std::optional<bool> isRootFileSystem(const QString& path) const override;

private:
    QString labelOf(const QString& source, const QByteArray& deviceNumber) const;

    QString mountInfo_;
    QString labels_;
};

inline Volumes& volumes()
{
    return Seam<Volumes>::get();
}

} // namespace Platform
