#include "Platform/ProcessTable.h"

#include "Platform/Descriptor.h"

#include <cerrno>
#include <charconv>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

template <> std::shared_ptr<ProcessTable> Seam<ProcessTable>::makeDefault()
{
    return std::make_shared<LinuxProcessTable>();
}

namespace
{

std::optional<qint32> pidFromName(const char* name)
{
    qint32 pid = 0;
    const char* end = name + std::char_traits<char>::length(name);
    const auto [last, error] = std::from_chars(name, end, pid);
    if (error != std::errc() || last != end || pid <= 0)
        return std::nullopt;
    return pid;
}

std::optional<QByteArray> readSmallFile(int folder, const char* name)
{
    const Descriptor fd(::openat(folder, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd)
        return std::nullopt;
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, n);
            if (bytes.size() > 65536)
                return std::nullopt;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        return bytes;
    }
}

// Field 22 of stat. The command name before it sits in parentheses and may itself hold
// spaces and parentheses, so the fields are counted from the last ')'.
std::optional<quint64> startTimeFromStat(const QByteArray& stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // After the name come the state (field 3) and the rest; start time is field 22.
    constexpr qsizetype index = 22 - 3;
    if (fields.size() <= index)
        return std::nullopt;
    bool ok = false;
    const quint64 value = fields.at(index).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<QByteArray> readLinkAt(int folder, const char* name)
{
    QByteArray target(4096, Qt::Uninitialized);
    const ssize_t n = ::readlinkat(folder, name, target.data(), target.size());
    if (n < 0 || n >= target.size())
        return std::nullopt;
    target.truncate(n);
    return target;
}

std::optional<ProcessEntry> readEntry(int root, qint32 pid)
{
    const QByteArray name = QByteArray::number(pid);
    const Descriptor folder(
        ::openat(root, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
    if (!folder)
        return std::nullopt;
    struct stat facts {
    };
    if (::fstat(folder.get(), &facts) != 0)
        return std::nullopt;
    const std::optional<QByteArray> stat = readSmallFile(folder.get(), "stat");
    if (!stat)
        return std::nullopt;
    const std::optional<quint64> start = startTimeFromStat(*stat);
    if (!start)
        return std::nullopt;
    ProcessEntry entry;
    entry.pid = pid;
    entry.startTime = *start;
    entry.user = facts.st_uid;
    entry.executable = readLinkAt(folder.get(), "exe");
    return entry;
}

} // namespace

LinuxProcessTable::LinuxProcessTable(QByteArray root)
    : root_(std::move(root))
{
}

QList<ProcessEntry> LinuxProcessTable::processes() const
{
    QList<ProcessEntry> result;
    const Descriptor root(::open(root_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return result;
    // The listing gets its own descriptor: closedir closes what it holds.
    DIR* listing = ::fdopendir(::dup(root.get()));
    if (listing == nullptr)
        return result;
    while (const dirent* item = ::readdir(listing)) {
        const std::optional<qint32> pid = pidFromName(item->d_name);
        if (!pid)
            continue;
        if (std::optional<ProcessEntry> entry = readEntry(root.get(), *pid))
            result.append(std::move(*entry));
    }
    ::closedir(listing);
    return result;
}

std::optional<ProcessEntry> LinuxProcessTable::process(qint32 pid) const
{
    if (pid <= 0)
        return std::nullopt;
    const Descriptor root(::open(root_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return std::nullopt;
    return readEntry(root.get(), pid);
}

} // namespace Platform
