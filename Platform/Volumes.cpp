#include "Platform/Volumes.h"

#include <QFile>

#include <limits>

#include <sys/statvfs.h>

namespace Platform
{

template <> std::shared_ptr<Volumes> Seam<Volumes>::makeDefault()
{
    return std::make_shared<LinuxVolumes>();
}

namespace
{

qint64 bytes(unsigned long long blocks, unsigned long long blockSize)
{
    constexpr auto largest = static_cast<unsigned long long>(std::numeric_limits<qint64>::max());
    if (blockSize != 0 && blocks > largest / blockSize)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(blocks * blockSize);
}

} // namespace

std::optional<VolumeCapacity> LinuxVolumes::capacity(const QString& path) const
{
    struct statvfs info {
    };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    VolumeCapacity capacity;
    capacity.total = bytes(info.f_blocks, info.f_frsize);
    capacity.available = bytes(info.f_bavail, info.f_frsize);
    return capacity;
}

} // namespace Platform
