#include "Services/Junk/JunkSelection.h"

#include "Services/Junk/JunkFileSystem.h"
#include "Services/Junk/TempJunkPattern.h"

#include <QFileInfo>

#include <algorithm>

namespace
{

using JunkFileSystem::WalkEntry;
using JunkFileSystem::WalkStep;

QString child(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool stopNow(const JunkSelection::Options& options)
{
    return options.stopRequested && options.stopRequested();
}

} // namespace

JunkSelection::JunkSelection(std::function<bool(const QString&)> isProtected)
    : isProtected_(isProtected)
    , listings_(std::move(isProtected))
{
}

bool JunkSelection::acceptsAged(const CleanMode& mode, const QString& path)
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
    // An item whose facts cannot be read passes the type tests and is judged by name and age.
    if (facts.readable && (facts.isSymlink || (!facts.isRegular && !facts.isDirectory)))
        return false;
    const QString name = JunkFileSystem::lastComponent(path);
    const bool excluded = std::any_of(mode.excludePrefixes.begin(), mode.excludePrefixes.end(),
        [&](const QString& prefix) { return name.startsWith(prefix); });
    if (excluded || TempJunkPatternDB::isBlacklisted(name) || name.startsWith(u'.')
        || !name.contains(u'.'))
        return false;
    return JunkListings::ageInMinutes(path) >= qint64(mode.minAgeDays) * 1440;
}

bool JunkSelection::walkFiles(const QString& root, const Options& options, bool guardFolders,
    const std::function<void(const JunkUnit&)>& visit) const
{
    JunkFileSystem::WalkOptions walkOptions;
    walkOptions.onUnreadable = options.onUnreadable;
    return JunkFileSystem::walk(root, walkOptions, [&](const WalkEntry& entry) {
        if (stopNow(options))
            return WalkStep::stop;
        if (entry.facts.isDirectory)
            return guardFolders && isProtected_(entry.path) ? WalkStep::skipDescendants
                                                            : WalkStep::next;
        visit({ entry.path, false, entry.facts.itemSize(), nullptr });
        return WalkStep::next;
    });
}

bool JunkSelection::forEachUnit(const SafeTrashTarget& target, const Options& options,
    const std::function<void(const JunkUnit&)>& visit) const
{
    const CleanMode& mode = target.cleanMode;
    const QString& folder = target.url;
    const auto wholeItems = [&](const QStringList& items) {
        for (const QString& item : items) {
            if (stopNow(options))
                return;
            visit({ item, true, 0, nullptr });
        }
    };
    switch (mode.kind) {
    case CleanMode::Kind::entireContents:
    case CleanMode::Kind::wholeDirectory:
        return walkFiles(folder, options, true, visit);
    case CleanMode::Kind::extensionFiltered: {
        JunkFileSystem::WalkOptions walkOptions;
        walkOptions.skipPackageContents = !options.enterPackages;
        walkOptions.onUnreadable = options.onUnreadable;
        JunkFileSystem::walk(folder, walkOptions, [&](const WalkEntry& entry) {
            if (stopNow(options))
                return WalkStep::stop;
            if (entry.facts.isDirectory)
                return mode.skipFolders.contains(entry.name) ? WalkStep::skipDescendants
                                                             : WalkStep::next;
            if (mode.extensions.contains(JunkFileSystem::pathExtension(entry.name).toLower()))
                visit({ entry.path, false, entry.facts.itemSize(), nullptr });
            return WalkStep::next;
        });
        return true;
    }
    case CleanMode::Kind::looseFilesByExtension:
        for (const QString& name :
            JunkFileSystem::listNames(folder, true).value_or(QStringList())) {
            if (stopNow(options))
                break;
            const QString item = child(folder, name);
            const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(item);
            if (!facts.isDirectory && !facts.isSymlink
                && mode.extensions.contains(JunkFileSystem::pathExtension(name).toLower()))
                visit({ item, false, facts.itemSize(), nullptr });
        }
        return true;
    case CleanMode::Kind::agedLevelOne: {
        QStringList chosen;
        for (const QString& name : JunkFileSystem::listNames(folder, true).value_or(QStringList()))
            if (acceptsAged(mode, child(folder, name)))
                chosen.append(child(folder, name));
        wholeItems(chosen);
        return true;
    }
    case CleanMode::Kind::agedFilesByExtension:
        wholeItems(listings_.stareInstalatory(folder, mode.extensions, mode.minAgeDays));
        return true;
    case CleanMode::Kind::patternFiltered: {
        const std::optional<QStringList> names = JunkFileSystem::listNames(folder, true);
        if (!names)
            return false;
        for (const QString& name : *names) {
            if (stopNow(options))
                break;
            const QString item = child(folder, name);
            if (JunkFileSystem::factsOf(item).isSymlink)
                continue;
            if (const TempJunkPattern* pattern
                = TempJunkPatternDB::matches(name, JunkListings::ageInMinutes(item)))
                visit({ item, true, 0, pattern });
        }
        return true;
    }
    case CleanMode::Kind::staleCopiesLevelTwo:
        for (const QString& item : listings_.stareKopieProgramow(folder, mode.minAgeDays)) {
            if (stopNow(options))
                break;
            // A file chosen by the listing is one unit of its own; the clean moves it too.
            const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(item);
            if (!facts.isDirectory)
                visit({ item, false, facts.itemSize(), nullptr });
            else
                walkFiles(item, options, false, visit);
        }
        return true;
    case CleanMode::Kind::cachesInsideContainers:
        for (const QString& cache : listings_.katalogiCachesWKontenerach(folder)) {
            if (stopNow(options))
                break;
            walkFiles(cache, options, false, visit);
        }
        return true;
    }
    return true;
}

QStringList JunkSelection::unprotectedChildren(const QString& folder) const
{
    QStringList children;
    for (const QString& name : JunkFileSystem::listNames(folder, true).value_or(QStringList())) {
        const QString item = child(folder, name);
        if (!isProtected_(item))
            children.append(item);
    }
    return children;
}

QStringList JunkSelection::itemsToRemove(const SafeTrashTarget& target) const
{
    const CleanMode& mode = target.cleanMode;
    switch (mode.kind) {
    case CleanMode::Kind::staleCopiesLevelTwo:
        return listings_.stareKopieProgramow(target.url, mode.minAgeDays);
    case CleanMode::Kind::entireContents:
        return unprotectedChildren(target.url);
    case CleanMode::Kind::cachesInsideContainers: {
        QStringList items;
        for (const QString& cache : listings_.katalogiCachesWKontenerach(target.url))
            items += unprotectedChildren(cache);
        return items;
    }
    case CleanMode::Kind::wholeDirectory: {
        const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(target.url);
        if (facts.isDirectory && !isProtected_(target.url))
            return { target.url };
        return {};
    }
    default: {
        QStringList items;
        forEachUnit(target, {}, [&](const JunkUnit& unit) { items.append(unit.path); });
        return items;
    }
    }
}
