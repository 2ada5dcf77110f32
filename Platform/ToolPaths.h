#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <optional>

namespace Platform
{

// Where each command-line tool lives. Asked with the macOS path a caller would run
// ("/usr/sbin/diskutil"); answers the path to run here, or none when this system has no
// tool that behaves the same. A macOS path is never handed back unchecked: /usr/sbin/arp
// or /usr/bin/killall exist on Linux as different programs.
class ToolPaths
{
public:
    virtual ~ToolPaths() = default;
    virtual std::optional<QString> tool(const QString& macPath) const = 0;
    // Whether a file exists and may be executed by this process.
    virtual bool isExecutable(const QString& path) const = 0;
};

// On Linux only the tools that behave as on macOS: sh, mv, mkdir, rmdir, chown, grep, curl,
// sqlite3, dig.
class LinuxToolPaths : public ToolPaths
{
public:
    std::optional<QString> tool(const QString& macPath) const override;
    bool isExecutable(const QString& path) const override;
};

inline ToolPaths& toolPaths()
{
    return Seam<ToolPaths>::get();
}

} // namespace Platform
