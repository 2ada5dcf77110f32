#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform
{

class ProcessRunner;
class ToolPaths;

// The disk utility ("/usr/sbin/diskutil") and the system report tool
// ("/usr/sbin/system_profiler"), asked by their macOS paths with the caller's arguments.
// The answer is the tool's standard output when it ran and exited with 0 (possibly empty);
// none when it is missing, cannot start or fails. Standard error is never part of it.
// Safe from any thread; blocks until the answer is complete.
class DiskTools
{
public:
    virtual ~DiskTools() = default;
    virtual std::optional<QByteArray> run(
        const QString& tool, const QStringList& arguments) const = 0;
};

// The tools as child processes, where ToolPaths finds them.
class ProcessDiskTools : public DiskTools
{
public:
    ProcessDiskTools(ProcessRunner& runner, const ToolPaths& paths);
    std::optional<QByteArray> run(const QString& tool, const QStringList& arguments) const override;

private:
    ProcessRunner& runner_;
    const ToolPaths& paths_;
};

// Linux has neither tool, so this answers the four questions a disk scan asks in the tools'
// own formats, from the kernel's block devices: "diskutil list -plist" and "diskutil info
// -plist <disk>" as property lists, "system_profiler SPNVMeDataType -json" and
// "SPSerialATADataType -json" as JSON. Only whole physical disks count (no loop, RAM,
// compressed-RAM or device-mapper devices). A disk's SMART data needs privileges the
// program does not ask for, so its status is "Not Supported". Anything else is none.
class SysfsDiskTools : public DiskTools
{
public:
    explicit SysfsDiskTools(QString sysRoot = QStringLiteral("/sys"));
    std::optional<QByteArray> run(const QString& tool, const QStringList& arguments) const override;

private:
    QString sysRoot_;
};

inline DiskTools& diskTools()
{
    return Seam<DiskTools>::get();
}

} // namespace Platform
