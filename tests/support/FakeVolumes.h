#pragma once

#include "Platform/Volumes.h"

#include <QMap>
#include <QStringList>

#include <mutex>

// Capacities a test sets per path; every path asked is remembered, in order.
class FakeVolumes : public Platform::Volumes
{
public:
    QMap<QString, Platform::VolumeCapacity> capacities;

    std::optional<Platform::VolumeCapacity> capacity(const QString& path) const override
    {
        std::lock_guard lock(mutex_);
        asked_ << path;
        if (!capacities.contains(path))
            return std::nullopt;
        return capacities.value(path);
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
