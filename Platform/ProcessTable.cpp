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

struct StatTimes {
    quint64 start = 0;
    quint64 cpuTicks = 0;
};

// Fields 14 and 15 (user and system time) and 22 (start time) of stat. The command name
// before them sits in parentheses and may itself hold spaces and parentheses, so the
// fields are counted from the last ')'.
std::optional<StatTimes> timesFromStat(const QByteArray& stat)
{
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // After the name come the state (field 3) and the rest.
    const auto field = [&](qsizetype number) -> std::optional<quint64> {
        if (fields.size() <= number - 3)
            return std::nullopt;
        bool ok = false;
        const quint64 value = fields.at(number - 3).toULongLong(&ok);
        return ok ? std::optional(value) : std::nullopt;
    };
    const auto start = field(22);
    const auto user = field(14);
    const auto system = field(15);
    if (!start || !user || !system)
        return std::nullopt;
    return StatTimes { *start, *user + *system };
}

// Pss_Anon and SwapPss of smaps_rollup, in bytes.
std::optional<qint64> footprintFromRollup(const QByteArray& rollup)
{
    std::optional<qint64> anon;
    qint64 swap = 0;
    for (const QByteArray& line : rollup.split('\n')) {
        const bool isAnon = line.startsWith("Pss_Anon:");
        if (!isAnon && !line.startsWith("SwapPss:"))
            continue;
        bool ok = false;
        const qint64 kib
            = line.mid(line.indexOf(':') + 1).simplified().split(' ').value(0).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (isAnon)
            anon = kib * 1024;
        else
            swap = kib * 1024;
    }
    if (!anon)
        return std::nullopt;
    return *anon + swap;
}

quint64 nanosecondsPerTick()
{
    static const quint64 perTick = [] {
        const long ticks = ::sysconf(_SC_CLK_TCK);
        return ticks > 0 ? quint64(1'000'000'000 / ticks) : quint64(10'000'000);
    }();
    return perTick;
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

// The kernel marks a program whose file is gone with " (deleted)". One replaced on disk by
// an update is still the program of its path; one run from memory (a memfd) has no file at
// all, and counts as a program that cannot be read.
std::optional<QByteArray> programOf(std::optional<QByteArray> link)
{
    constexpr QByteArrayView deleted(" (deleted)");
    if (!link || link->startsWith("/memfd:"))
        return std::nullopt;
    if (link->endsWith(deleted))
        link->chop(deleted.size());
    return link;
}

std::optional<ProcessEntry> readEntry(int root, qint32 pid, ProcessTable::Detail detail)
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
    const std::optional<StatTimes> times = timesFromStat(*stat);
    if (!times)
        return std::nullopt;
    ProcessEntry entry;
    entry.pid = pid;
    entry.startTime = times->start;
    entry.cpuTimeNs = times->cpuTicks * nanosecondsPerTick();
    entry.user = facts.st_uid;
    entry.executable = programOf(readLinkAt(folder.get(), "exe"));
    if (detail == ProcessTable::Detail::footprint)
        if (const auto rollup = readSmallFile(folder.get(), "smaps_rollup"))
            entry.footprint = footprintFromRollup(*rollup);
    return entry;
}

} // namespace

LinuxProcessTable::LinuxProcessTable(QByteArray root)
    : root_(std::move(root))
{
}

QList<ProcessEntry> LinuxProcessTable::processes(Detail detail) const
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
        if (std::optional<ProcessEntry> entry = readEntry(root.get(), *pid, detail))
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
    return readEntry(root.get(), pid, Detail::basic);
}

} // namespace Platform
