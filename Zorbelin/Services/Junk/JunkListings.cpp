/*
 * Picks old or cache items below a given folder and measures single items. The listings open the
 * folder once and then read names, facts and subfolders through that descriptor, so a path swapped
 * for a link meanwhile doesn't redirect them. Age is judged against one cut-off computed at the
 * start of a listing, and the privacy guard is asked through isProtected with the displayed form
 * of the path.
 */
#include "Services/Junk/JunkListings.h"

#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeMeasure.h"
#include "Services/Junk/JunkFileSystem.h"

#include <QDateTime>

namespace
{

using FileWalk::RawPath::join;

qint64 cutOffMs(int minAgeDays)
{
    // The days are widened before multiplying: 30 days are 2,592,000,000 ms, more than a 32-bit
    // int holds.
    return QDateTime::currentMSecsSinceEpoch() - qint64(minAgeDays) * 86'400'000;
}

bool isOlderThan(const JunkFileSystem::Facts& facts, qint64 cutOff)
{
    // Unreadable facts never count as old, so an item of unknown date isn't chosen.
    return facts.readable && facts.modifiedMs < cutOff;
}

} // namespace

JunkListings::JunkListings(std::function<bool(const QString&)> isProtected)
    : isProtected_(std::move(isProtected))
{
}

bool JunkListings::isProtected(const QByteArray& path) const
{
    return isProtected_(FileWalk::RawPath::display(path));
}

QList<QByteArray> JunkListings::stareKopieProgramow(const QByteArray& folder, int minAgeDays) const
{
    const qint64 cutOff = cutOffMs(minAgeDays);
    QList<QByteArray> chosen;
    const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
    if (!fd)
        return chosen;
    for (const QByteArray& name :
        FileWalk::listNames(fd.get(), false).value_or(QList<QByteArray>())) {
        const QByteArray outer = join(folder, name);
        const JunkFileSystem::Facts outerFacts = FileWalk::factsAt(fd.get(), name.constData());
        if (!outerFacts.isDirectory)
            continue;
        const FileWalk::Descriptor outerFd = FileWalk::openChild(fd.get(), name.constData());
        // A folder that can't be opened or listed gives none, not an empty list; otherwise it
        // would be taken for an empty folder and offered for removal.
        const std::optional<QList<QByteArray>> inner
            = outerFd ? FileWalk::listNames(outerFd.get(), false) : std::nullopt;
        if (!inner)
            continue;
        if (inner->isEmpty()) {
            if (isOlderThan(outerFacts, cutOff))
                chosen.append(outer);
            continue;
        }
        for (const QByteArray& innerName : *inner) {
            const QByteArray item = join(outer, innerName);
            // A second-level folder is judged by its own modification date, not by the dates of
            // what it holds.
            if (!isProtected(item)
                && isOlderThan(FileWalk::factsAt(outerFd.get(), innerName.constData()), cutOff))
                chosen.append(item);
        }
    }
    return chosen;
}

void JunkListings::forEachContainerCache(const QByteArray& folder,
    const std::function<void(const QByteArray& path, int cache)>& visit) const
{
    const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
    if (!fd)
        return;
    for (const QByteArray& name :
        FileWalk::listNames(fd.get(), false).value_or(QList<QByteArray>())) {
        const QByteArray container = join(folder, name);
        // The guard is asked about the container before anything below it is opened.
        if (!FileWalk::factsAt(fd.get(), name.constData()).isDirectory || isProtected(container))
            continue;
        const FileWalk::Descriptor cache
            = FileWalk::openBelow(fd.get(), name + QByteArrayLiteral("/Data/Library/Caches"));
        // The descriptor is owned by this loop and lasts for the visit; a visitor must not keep
        // the number.
        if (cache)
            visit(container + QByteArrayLiteral("/Data/Library/Caches"), cache.get());
    }
}

QList<QByteArray> JunkListings::katalogiCachesWKontenerach(const QByteArray& folder) const
{
    QList<QByteArray> caches;
    forEachContainerCache(folder, [&](const QByteArray& path, int) { caches.append(path); });
    return caches;
}

QList<QByteArray> JunkListings::stareInstalatory(
    const QByteArray& folder, const QSet<QString>& extensions, int minAgeDays) const
{
    const qint64 cutOff = cutOffMs(minAgeDays);
    QList<QByteArray> chosen;
    const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
    if (!fd)
        return chosen;
    for (const QByteArray& name :
        FileWalk::listNames(fd.get(), false).value_or(QList<QByteArray>())) {
        // The name is tested before any facts are read. The extension arrives lower-cased, so the
        // set must hold lower-case entries.
        if (!extensions.contains(JunkFileSystem::lowerExtension(name)))
            continue;
        const QByteArray item = join(folder, name);
        const JunkFileSystem::Facts facts = FileWalk::factsAt(fd.get(), name.constData());
        if (facts.isRegular && isOlderThan(facts, cutOff) && !isProtected(item))
            chosen.append(item);
    }
    return chosen;
}

qint64 JunkListings::sizeOf(const QByteArray& path)
{
    return FileWalk::measure(path).bytes;
}

qint64 JunkListings::ageInMinutes(const QByteArray& path)
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
    // Zero makes an unreadable item look brand new, which fails any positive age limit. Elsewhere
    // 90,000 ms give 1 minute.
    if (!facts.readable)
        return 0;
    // Division in C++ cuts toward zero, so a date in the future gives a negative age.
    return (QDateTime::currentMSecsSinceEpoch() - facts.modifiedMs) / 1000 / 60;
}
