#include "Services/Junk/JunkListings.h"

#include "Services/Junk/JunkFileSystem.h"

#include <QDateTime>
#include <QFileInfo>

namespace
{

qint64 cutOffMs(int minAgeDays)
{
    return QDateTime::currentMSecsSinceEpoch() - qint64(minAgeDays) * 86'400'000;
}

bool isOlderThan(const JunkFileSystem::Facts& facts, qint64 cutOff)
{
    return facts.readable && facts.modifiedMs < cutOff;
}

QString child(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

JunkListings::JunkListings(std::function<bool(const QString&)> isProtected)
    : isProtected_(std::move(isProtected))
{
}

QStringList JunkListings::stareKopieProgramow(const QString& folder, int minAgeDays) const
{
    const qint64 cutOff = cutOffMs(minAgeDays);
    QStringList chosen;
    for (const QString& name : JunkFileSystem::listNames(folder, false).value_or(QStringList())) {
        const QString outer = child(folder, name);
        const JunkFileSystem::Facts outerFacts = JunkFileSystem::factsOf(outer);
        if (!outerFacts.isDirectory)
            continue;
        const std::optional<QStringList> inner = JunkFileSystem::listNames(outer, false);
        if (!inner)
            continue;
        if (inner->isEmpty()) {
            if (isOlderThan(outerFacts, cutOff))
                chosen.append(outer);
            continue;
        }
        for (const QString& innerName : *inner) {
            const QString item = child(outer, innerName);
            if (!isProtected_(item) && isOlderThan(JunkFileSystem::factsOf(item), cutOff))
                chosen.append(item);
        }
    }
    return chosen;
}

QStringList JunkListings::katalogiCachesWKontenerach(const QString& folder) const
{
    QStringList caches;
    for (const QString& name : JunkFileSystem::listNames(folder, false).value_or(QStringList())) {
        const QString container = child(folder, name);
        if (!JunkFileSystem::factsOf(container).isDirectory || isProtected_(container))
            continue;
        const QString cache = container + QStringLiteral("/Data/Library/Caches");
        if (QFileInfo(cache).isDir())
            caches.append(cache);
    }
    return caches;
}

QStringList JunkListings::stareInstalatory(
    const QString& folder, const QSet<QString>& extensions, int minAgeDays) const
{
    const qint64 cutOff = cutOffMs(minAgeDays);
    QStringList chosen;
    for (const QString& name : JunkFileSystem::listNames(folder, false).value_or(QStringList())) {
        if (!extensions.contains(JunkFileSystem::pathExtension(name).toLower()))
            continue;
        const QString item = child(folder, name);
        const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(item);
        if (facts.isRegular && isOlderThan(facts, cutOff) && !isProtected_(item))
            chosen.append(item);
    }
    return chosen;
}

qint64 JunkListings::sizeOf(const QString& path)
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
    if (!facts.isDirectory)
        return facts.itemSize();
    qint64 total = 0;
    JunkFileSystem::walk(path, {}, [&](const JunkFileSystem::WalkEntry& entry) {
        if (!entry.facts.isDirectory)
            total += entry.facts.itemSize();
        return JunkFileSystem::WalkStep::next;
    });
    return total;
}

qint64 JunkListings::ageInMinutes(const QString& path)
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
    if (!facts.readable)
        return 0;
    // Division in C++ cuts toward zero, so a date in the future gives a negative age.
    return (QDateTime::currentMSecsSinceEpoch() - facts.modifiedMs) / 1000 / 60;
}
