#include "Platform/ProcessTable.h"

#include "Platform/Descriptor.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <latch>
#include <limits>
#include <string_view>
#include <vector>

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

// Threads that read footprints besides the calling one, and the processes each stands for at
// least.
constexpr std::size_t footprintHelpers = 3;
constexpr std::size_t processesPerThread = 16;

// The helpers, kept between listings: the live monitor lists every few seconds, and a thread
// started anew for each listing costs more than the reading it shares. Never destroyed, so a
// listing still running at exit finds its pool.
QThreadPool& footprintReaders()
{
    static auto* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("footprints"));
        made->setMaxThreadCount(int(footprintHelpers));
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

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
    // A faked stat may hold times near the 64-bit maximum: the sum stops there, never wraps.
    return StatTimes { *start, *user > ~quint64(0) - *system ? ~quint64(0) : *user + *system };
}

// The number of kibibytes on the line that starts with `key` ("Pss_Anon:"), if there is one.
std::optional<qint64> kibibytesOf(std::string_view text, std::string_view key)
{
    std::size_t at = text.find(key);
    while (at != std::string_view::npos && at > 0 && text[at - 1] != '\n')
        at = text.find(key, at + 1);
    if (at == std::string_view::npos)
        return std::nullopt;
    const char* digits = text.data() + at + key.size();
    const char* const end = text.data() + text.size();
    while (digits < end && *digits == ' ')
        ++digits;
    qint64 kib = 0;
    const auto [last, error] = std::from_chars(digits, end, kib);
    if (error != std::errc() || last == digits || kib < 0)
        return std::nullopt;
    // Bytes are counted in 64 bits too, so a figure that would not fit stops at their end.
    return std::min(kib, std::numeric_limits<qint64>::max() / 2048);
}

// Pss_Anon and SwapPss of smaps_rollup, in bytes; without a SwapPss line (no swap), none
// of it is swapped.
std::optional<qint64> footprintFromRollup(std::string_view rollup)
{
    const std::optional<qint64> anon = kibibytesOf(rollup, "Pss_Anon:");
    if (!anon)
        return std::nullopt;
    return (*anon + kibibytesOf(rollup, "SwapPss:").value_or(0)) * 1024;
}

// The footprint from the smaps_rollup of an open /proc/<pid> folder. The kernel writes the
// whole rollup at the first read, so one read into a buffer on the stack takes it; a file
// longer than the buffer (a test's, say) is read whole.
std::optional<qint64> readFootprint(int folder)
{
    const Descriptor fd(::openat(folder, "smaps_rollup", O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd)
        return std::nullopt;
    char buffer[4096];
    ssize_t n = 0;
    do
        n = ::read(fd.get(), buffer, sizeof buffer);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return std::nullopt;
    if (std::size_t(n) < sizeof buffer)
        return footprintFromRollup(std::string_view(buffer, std::size_t(n)));
    const std::optional<QByteArray> whole = readSmallFile(folder, "smaps_rollup");
    if (!whole)
        return std::nullopt;
    return footprintFromRollup(std::string_view(whole->constData(), std::size_t(whole->size())));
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
    entry.cpuTimeNs = times->cpuTicks > ~quint64(0) / nanosecondsPerTick()
        ? ~quint64(0)
        : times->cpuTicks * nanosecondsPerTick();
    entry.user = facts.st_uid;
    entry.executable = programOf(readLinkAt(folder.get(), "exe"));
    if (detail == ProcessTable::Detail::footprint)
        entry.footprint = readFootprint(folder.get());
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
    std::vector<qint32> pids;
    while (const dirent* item = ::readdir(listing))
        if (const std::optional<qint32> pid = pidFromName(item->d_name))
            pids.push_back(*pid);
    ::closedir(listing);

    std::vector<std::optional<ProcessEntry>> entries(pids.size());
    std::atomic<std::size_t> next { 0 };
    const auto readSome = [&] {
        for (std::size_t i = next++; i < pids.size(); i = next++)
            entries[i] = readEntry(root.get(), pids[i], detail);
    };
    // A footprint is the kernel walking the process's page tables, a few milliseconds for a
    // large one and most of a listing's time, so those listings read on a few threads. Each
    // thread takes the next process as it is done, and a small listing stays on this one.
    const std::size_t helpers = detail == Detail::footprint
        ? std::min<std::size_t>(footprintHelpers, pids.size() / processesPerThread)
        : 0;
    if (helpers > 0) {
        std::latch done(std::ptrdiff_t(helpers + 1));
        for (std::size_t i = 0; i < helpers; ++i)
            footprintReaders().start([&] {
                readSome();
                done.count_down();
            });
        readSome();
        done.arrive_and_wait();
    } else {
        readSome();
    }
    result.reserve(qsizetype(pids.size()));
    for (std::optional<ProcessEntry>& entry : entries)
        if (entry)
            result.append(std::move(*entry));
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
