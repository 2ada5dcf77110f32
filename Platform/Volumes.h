#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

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

// Mounted volumes and their properties.
class Volumes
{
public:
    virtual ~Volumes() = default;

    // The capacity of the volume holding this (already resolved) path; none when the
    // volume cannot be asked, for example because the path does not exist.
    virtual std::optional<VolumeCapacity> capacity(const QString& path) const = 0;
};

// statvfs(3). Linux keeps no purgeable space, so the important-usage figure is never given.
class LinuxVolumes : public Volumes
{
public:
    std::optional<VolumeCapacity> capacity(const QString& path) const override;
};

inline Volumes& volumes()
{
    return Seam<Volumes>::get();
}

} // namespace Platform
