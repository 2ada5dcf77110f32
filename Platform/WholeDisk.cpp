/*
 * Works out which folders a scan from "/" should leave out. skippedFolders() starts with four
 * fixed kernel and runtime folders and adds the mount points that mountPointsOnOtherDevices()
 * finds in the mountinfo text, without repeating a path.
 */
#include "Platform/WholeDisk.h"

#include <QFile>

namespace Platform
{

template <> std::shared_ptr<WholeDisk> Seam<WholeDisk>::makeDefault()
{
    return std::make_shared<LinuxWholeDisk>();
}

namespace
{

// mountinfo writes space, tab, newline and backslash in a mount point as octal escapes.
QString unescapeMountPoint(QByteArrayView field)
{
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.sliced(i + 1, 3).toByteArray().toInt(&ok, 8);
            if (ok) {
                path.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        path.append(field[i]);
    }
    return QString::fromUtf8(path);
}

} // namespace

QStringList LinuxWholeDisk::mountPointsOnOtherDevices(const QByteArray& mountInfo)
{
    struct Mount {
        QByteArray device;
        QString point;
    };
    // Collected first and compared afterwards, since the line for "/" may come after other mounts.
    // If several lines name "/", the last one sets the device.
    QList<Mount> mounts;
    QByteArray rootDevice;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        Mount mount { fields[2], unescapeMountPoint(fields[4]) };
        if (mount.point == QLatin1String("/"))
            rootDevice = mount.device;
        mounts.append(mount);
    }
    QStringList points;
    // With "/" on 8:2, a mount of 8:3 at /home is returned and one of 8:2 at /srv is not. Without
    // a line for "/", rootDevice stays empty and mounts with a device number all count as foreign.
    for (const Mount& mount : mounts) {
        if (mount.device != rootDevice && mount.point != QLatin1String("/")
            && !points.contains(mount.point))
            points.append(mount.point);
    }
    return points;
}

QStringList LinuxWholeDisk::skippedFolders() const
{
    QStringList skipped { QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
        QStringLiteral("/run") };
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    // If the list cannot be opened, the four fixed folders are still returned.
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& point : mountPointsOnOtherDevices(file.readAll())) {
            if (!skipped.contains(point))
                skipped.append(point);
        }
    }
    return skipped;
}

} // namespace Platform
