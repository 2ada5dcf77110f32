#pragma once

#include "Platform/Volumes.h"

#include <QMap>
#include <QStringList>

#include <mutex>

// Capacities a test sets per path; every path asked is remembered, in order. The mounted
// volumes a test lists; a path below one of them answers that volume's root flag.
class FakeVolumes : public Platform::Volumes
{
public:
    QMap<QString, Platform::VolumeCapacity> capacities;
    std::optional<std::vector<Platform::MountedVolume>> volumes
        = std::vector<Platform::MountedVolume>();

    std::optional<Platform::VolumeCapacity> capacity(const QString& path) const override
    {
        std::lock_guard lock(mutex_);
        asked_ << path;
        if (!capacities.contains(path))
            return std::nullopt;
        return capacities.value(path);
    }

    std::optional<std::vector<Platform::MountedVolume>> mountedVolumes() const override
    {
        return volumes;
    }

    std::optional<bool> isRootFileSystem(const QString& path) const override
    {
        std::optional<bool> answer;
        qsizetype longest = -1;
        for (const Platform::MountedVolume& volume :
            volumes.value_or(std::vector<Platform::MountedVolume>())) {
            const bool inside = path == volume.path || path.startsWith(volume.path + u'/');
            if (inside && volume.path.size() > longest) {
                longest = volume.path.size();
                answer = volume.isRootFileSystem;
            }
        }
        return answer;
    }

    QStringList asked() const
    {
        std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    mutable std::mutex mutex_;
    mutable QStringList asked_;
};
