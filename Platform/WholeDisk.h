#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform
{

// What a scan of the whole disk starts from, and which folders below it belong to other
// devices or to the kernel and would be counted against the wrong capacity.
class WholeDisk
{
public:
    virtual ~WholeDisk() = default;
    virtual QString rootPath() const = 0;
    // Absolute paths that a walk starting at exactly rootPath() leaves unread.
    virtual QStringList skippedFolders() const = 0;
};

// "/" and, below it, /proc, /sys, /dev, /run and every mount of another device.
class LinuxWholeDisk : public WholeDisk
{
public:
    QString rootPath() const override { return QStringLiteral("/"); }
    QStringList skippedFolders() const override;

    // Mount points in a /proc/self/mountinfo text whose device differs from that of "/".
    static QStringList mountPointsOnOtherDevices(const QByteArray& mountInfo);
};

inline WholeDisk& wholeDisk()
{
    return Seam<WholeDisk>::get();
}

} // namespace Platform
