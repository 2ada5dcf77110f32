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
    // A tool of this system, by its own name, that does the work of a macOS one but takes
    // options of its own ("ping": here -w bounds the whole run where the Mac's takes -t):
    // only a caller that writes its own options asks. None where this system has none.
    virtual std::optional<QString> ownTool(const QString& name) const
    {
        (void)name;
        return std::nullopt;
    }
};

// On Linux only the tools that behave as on macOS: sh, mv, mkdir, rmdir, chown, grep, curl,
// sqlite3, dig.
class LinuxToolPaths : public ToolPaths
{
public:
    std::optional<QString> tool(const QString& macPath) const override;
    bool isExecutable(const QString& path) const override;
    // ping (iputils, or another whose -c and -w mean the same).
    std::optional<QString> ownTool(const QString& name) const override;
};

inline ToolPaths& toolPaths()
{
    return Seam<ToolPaths>::get();
}

} // namespace Platform
