#include "Platform/ToolPaths.h"

#include <QByteArray>

#include <array>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<ToolPaths> Seam<ToolPaths>::makeDefault()
{
    return std::make_shared<LinuxToolPaths>();
}

namespace
{

// The macOS tools whose Linux namesakes take the same arguments and answer the same way.
constexpr std::array<std::pair<const char*, const char*>, 9> kSameTools { {
    { "/bin/sh", "sh" },
    { "/bin/mv", "mv" },
    { "/bin/mkdir", "mkdir" },
    { "/bin/rmdir", "rmdir" },
    { "/usr/sbin/chown", "chown" },
    { "/usr/bin/grep", "grep" },
    { "/usr/bin/curl", "curl" },
    { "/usr/bin/sqlite3", "sqlite3" },
    // Debian's dig (bind9-dnsutils), where installed, takes the same query options.
    { "/usr/bin/dig", "dig" },
} };

// Tools whose options differ from the Mac's, which only callers that write their own
// options are given.
constexpr std::array<const char*, 1> kOwnTools { "ping" };

std::optional<QString> executableIn(const LinuxToolPaths& paths, const char* name)
{
    for (const char* folder : { "/usr/bin/", "/bin/" }) {
        const QString candidate = QLatin1String(folder) + QLatin1String(name);
        if (paths.isExecutable(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> LinuxToolPaths::ownTool(const QString& name) const
{
    for (const char* own : kOwnTools) {
        if (name == QLatin1String(own))
            return executableIn(*this, own);
    }
    return std::nullopt;
}

std::optional<QString> LinuxToolPaths::tool(const QString& macPath) const
{
    for (const auto& [mac, name] : kSameTools) {
        if (macPath == QLatin1String(mac))
            return executableIn(*this, name);
    }
    return std::nullopt;
}

bool LinuxToolPaths::isExecutable(const QString& path) const
{
    const QByteArray native = path.toLocal8Bit();
    struct stat info {
    };
    return ::stat(native.constData(), &info) == 0 && S_ISREG(info.st_mode)
        && ::access(native.constData(), X_OK) == 0;
}

} // namespace Platform
