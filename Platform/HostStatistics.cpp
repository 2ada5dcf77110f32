/*
 * Turns the text of the kernel's meminfo and stat files, and of the zram devices' mm_stat files,
 * into byte and tick counts. vmStatistics() reads meminfo whole, parses it into a table by name
 * and adds up the entries it needs, while cpuLoadTicks() needs just the first line of stat.
 * Nothing is cached between calls: the object holds two root paths and builds every file name from
 * them.
 */
#include "Platform/HostStatistics.h"

#include "Platform/FolderListing.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace Platform
{

template <> std::shared_ptr<HostStatistics> Seam<HostStatistics>::makeDefault()
{
    return std::make_shared<LinuxHostStatistics>();
}

namespace
{

std::optional<QByteArray> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// "AnonPages:  123456 kB" lines as bytes by name. Read at every pass of the monitor: the lines
// are looked at in place, without a copy of each.
QHash<QByteArray, quint64> meminfo(QByteArrayView text)
{
    QHash<QByteArray, quint64> values;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        // A last line without a newline is taken whole; text then becomes empty, which ends the
        // loop.
        const QByteArrayView line = end < 0 ? text : text.first(end);
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArrayView rest = line.sliced(colon + 1).trimmed();
        const qsizetype space = rest.indexOf(' ');
        bool ok = false;
        const quint64 number = (space < 0 ? rest : rest.first(space)).toULongLong(&ok);
        if (!ok)
            continue;
        // "AnonPages:  123456 kB" gives 123456 * 1024 = 126418944; a line without the unit is a
        // plain count and is kept as it stands.
        const bool kilobytes = space >= 0 && rest.sliced(space).trimmed() == "kB";
        values.insert(line.first(colon).toByteArray(), number * (kilobytes ? 1024 : 1));
    }
    return values;
}

// The memory a zram device uses for its compressed pages: mm_stat's third field.
quint64 zramUsed(const QString& blockRoot)
{
    quint64 used = 0;
    const QDir block(blockRoot);
    for (const QString& name : FileSystem::sortedNames(blockRoot, "zram")) {
        const auto stat = readAll(block.filePath(name + QStringLiteral("/mm_stat")));
        // A device can go away between the listing and the read, so one that cannot be read adds
        // nothing.
        if (!stat)
            continue;
        used += stat->simplified().split(' ').value(2).toULongLong();
    }
    return used;
}

} // namespace

LinuxHostStatistics::LinuxHostStatistics(QString procRoot, QString blockRoot)
    : procRoot_(std::move(procRoot))
    , blockRoot_(std::move(blockRoot))
{
}

std::optional<VmStatistics> LinuxHostStatistics::vmStatistics() const
{
    const auto text = readAll(procRoot_ + QStringLiteral("/meminfo"));
    if (!text)
        return std::nullopt;
    const auto values = meminfo(*text);
    // This entry is required; the others count as 0 when the kernel does not list them, since
    // value() then gives a default.
    if (!values.contains("AnonPages"))
        return std::nullopt;
    VmStatistics statistics;
    statistics.internalBytes = values.value("AnonPages");
    statistics.wiredBytes
        = values.value("SUnreclaim") + values.value("KernelStack") + values.value("PageTables");
    statistics.compressorBytes = values.value("Zswap") + zramUsed(blockRoot_);
    return statistics;
}

std::optional<CpuTicks> LinuxHostStatistics::cpuLoadTicks() const
{
    QFile file(procRoot_ + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "cpu  user nice system idle iowait irq softirq steal guest guest_nice"
    const QList<QByteArray> fields = file.readLine().simplified().split(' ');
    // The label and seven counters, up to softirq, make eight fields; later ones are ignored.
    if (fields.value(0) != "cpu" || fields.size() < 8)
        return std::nullopt;
    quint64 ticks[7] {};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        ticks[i] = fields[i + 1].toULongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    // "cpu 10 2 5 100 7 1 3" gives user 10, system 5 + 1 + 3 = 9, idle 100 + 7 = 107 and nice 2.
    return CpuTicks { ticks[0], ticks[2] + ticks[5] + ticks[6], ticks[3] + ticks[4], ticks[1] };
}

} // namespace Platform
