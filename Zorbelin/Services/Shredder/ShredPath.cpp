#include "Services/Shredder/ShredPath.h"

#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <array>
#include <deque>
#include <optional>

#include <unistd.h>

namespace ShredPath
{

namespace
{

constexpr int maxLinks = 40;

QByteArray absolute(const QByteArray& path)
{
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

QList<QByteArray> components(const QByteArray& path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeIf([](const QByteArray& part) { return part.isEmpty() || part == "."; });
    return parts;
}

void up(QByteArray& path)
{
    path.truncate(qMax(qsizetype(0), path.lastIndexOf('/')));
}

// The link's target, or nothing when `path` is not a link (or its target does not fit).
std::optional<QByteArray> linkTarget(const QByteArray& path)
{
    std::array<char, 4096> buffer;
    const ssize_t length = ::readlink(path.constData(), buffer.data(), buffer.size());
    if (length < 0 || std::size_t(length) >= buffer.size())
        return std::nullopt;
    return QByteArray(buffer.data(), qsizetype(length));
}

} // namespace

QByteArray standardized(const QByteArray& path)
{
    QByteArray result;
    for (const QByteArray& part : components(absolute(path))) {
        if (part == "..")
            up(result);
        else
            result += '/' + part;
    }
    return result.isEmpty() ? QByteArrayLiteral("/") : result;
}

QByteArray resolved(const QByteArray& path)
{
    const QList<QByteArray> given = components(absolute(path));
    std::deque<QByteArray> pending(given.begin(), given.end());
    // Without its leading "/": empty is the root.
    QByteArray result;
    int links = 0;
    while (!pending.empty()) {
        const QByteArray part = pending.front();
        pending.pop_front();
        if (part == "..") {
            up(result);
            continue;
        }
        const QByteArray candidate = result + '/' + part;
        const std::optional<QByteArray> target
            = links < maxLinks ? linkTarget(candidate) : std::nullopt;
        if (!target) {
            result = candidate;
            continue;
        }
        ++links;
        if (target->startsWith('/'))
            result.clear();
        const QList<QByteArray> inside = components(*target);
        pending.insert(pending.begin(), inside.begin(), inside.end());
    }
    if (result.startsWith("/private/")) {
        const QByteArray outside = result.mid(8);
        if (Platform::FileSystem::exists(outside))
            result = outside;
    }
    return result.isEmpty() ? QByteArrayLiteral("/") : result;
}

} // namespace ShredPath
