/*
 * Decides what a cleaning target covers, in two views that depend on its clean mode. forEachUnit
 * reports the units to count, mostly single files with sizes, while itemsToRemove returns the
 * paths to move, which may be whole folders. Both draw on the same listings_ object and the same
 * privacy guard, so a change to one mode usually has to be made in both switches. Folders are
 * opened without following a link at the root, and walks and loops poll stopRequested between
 * entries so that a scan can end early.
 */
#include "Services/Junk/JunkSelection.h"

#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/ParallelWalk.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Junk/JunkFileSystem.h"
#include "Services/Junk/TempJunkPattern.h"

#include <algorithm>

namespace
{

using FileWalk::RawPath::join;
using JunkFileSystem::WalkEntry;
using JunkFileSystem::WalkStep;

// An empty function means that nobody can ask for a stop; calling it untested would throw.
bool stopNow(const JunkSelection::Options& options)
{
    return options.stopRequested && options.stopRequested();
}

// One walk below an open folder, its folders side by side when the options give a pool.
bool walkTargetBelow(int root, const QByteArray& rootPath, const JunkSelection::Options& options,
    const FileWalk::WalkOptions& walkOptions, const FileWalk::WalkVisitor& visit)
{
    // The parallel walk needs both a pool and at least one helper; otherwise the walk stays on the
    // calling thread.
    if (options.pool != nullptr && options.helpers > 0)
        return FileWalk::walkBelowInParallel(
            root, rootPath, walkOptions, visit, *options.pool, options.helpers);
    return FileWalk::walkBelow(root, rootPath, walkOptions, visit);
}

FileWalk::WalkOptions walkOptionsOf(const JunkSelection::Options& options)
{
    FileWalk::WalkOptions walkOptions;
    walkOptions.onUnreadable = options.onUnreadable;
    return walkOptions;
}

QByteArray rawTargetPath(const SafeTrashTarget& target)
{
    return FileWalk::RawPath::fromText(target.url);
}

} // namespace

// isProtected_ copies the function that listings_ then moves away. Members are initialised in
// declaration order, so isProtected_ has to be declared before listings_ or it would copy an
// emptied function.
JunkSelection::JunkSelection(std::function<bool(const QString&)> isProtected)
    : isProtected_(isProtected)
    , listings_(std::move(isProtected))
{
}

bool JunkSelection::isProtected(QByteArrayView path) const
{
    return isProtected_(QString::fromUtf8(path));
}

// Judges one first-level item for the agedLevelOne mode. Links and special files are refused, then
// names that are excluded, blacklisted, hidden or without a dot. Age comes last.
bool JunkSelection::acceptsAged(const CleanMode& mode, const QByteArray& path)
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
    // An item whose facts cannot be read passes the type tests and is judged by name and age.
    if (facts.readable && (facts.isSymlink || (!facts.isRegular && !facts.isDirectory)))
        return false;
    const QString name = FileWalk::RawPath::display(FileWalk::RawPath::lastComponent(path));
    const bool excluded = std::any_of(mode.excludePrefixes.begin(), mode.excludePrefixes.end(),
        [&](const QString& prefix) { return name.startsWith(prefix); });
    if (excluded || TempJunkPatternDB::isBlacklisted(name) || name.startsWith(u'.')
        || !name.contains(u'.'))
        return false;
    // The age is in whole minutes, so with minAgeDays 3 an item needs 4320 of them. Unreadable
    // facts give age 0, which passes only when minAgeDays is not positive.
    return JunkListings::ageInMinutes(path) >= qint64(mode.minAgeDays) * 1440;
}

bool JunkSelection::walkFiles(int root, const QByteArray& rootPath, const Options& options,
    bool guardFolders, const std::function<void(const JunkUnit&)>& visit) const
{
    JunkUnit unit;
    return walkTargetBelow(
        root, rootPath, options, walkOptionsOf(options), [&](const WalkEntry& entry) {
            if (stopNow(options))
                return WalkStep::stop;
            // Folders are not reported as units, so an empty one leaves no trace in the count.
            // With guardFolders set, a protected folder is left out with everything below it.
            if (entry.facts.isDirectory)
                return guardFolders && isProtected(entry.path) ? WalkStep::skipDescendants
                                                               : WalkStep::next;
            unit.path = entry.path;
            unit.size = entry.facts.itemSize();
            visit(unit);
            return WalkStep::next;
        });
}

bool JunkSelection::walkFiles(const QByteArray& root, const Options& options, bool guardFolders,
    const std::function<void(const JunkUnit&)>& visit) const
{
    const FileWalk::Descriptor fd = FileWalk::openFolder(root, FileWalk::RootLink::refuse);
    // False means that the root could not be opened; a walk cut short by a stop request still
    // gives true.
    return fd && walkFiles(fd.get(), root, options, guardFolders, visit);
}

// Sends each unit of the target to the visitor, by the way its mode chooses. The result tells of
// an unreadable folder only for entireContents, wholeDirectory and patternFiltered; the other
// modes return true even when the folder can't be opened.
bool JunkSelection::forEachUnit(const SafeTrashTarget& target, const Options& options,
    const std::function<void(const JunkUnit&)>& visit) const
{
    const CleanMode& mode = target.cleanMode;
    const QByteArray folder = rawTargetPath(target);
    const auto wholeItems = [&](const QList<QByteArray>& items) {
        for (const QByteArray& item : items) {
            if (stopNow(options))
                return;
            // Whole items go out with size 0 because nothing has measured them here.
            visit({ item, true, 0, nullptr });
        }
    };
    switch (mode.kind) {
    case CleanMode::Kind::entireContents:
    // Both modes count the same files; they differ in itemsToRemove, where one gives the children
    // and the other the folder itself.
    case CleanMode::Kind::wholeDirectory:
        return walkFiles(folder, options, true, visit);
    case CleanMode::Kind::extensionFiltered: {
        FileWalk::WalkOptions walkOptions = walkOptionsOf(options);
        // Packages stay closed unless the options ask otherwise, so files inside an application or
        // library bundle aren't reported one by one.
        walkOptions.skipPackageContents = !options.enterPackages;
        const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
        if (!fd)
            return true;
        walkTargetBelow(fd.get(), folder, options, walkOptions, [&](const WalkEntry& entry) {
            if (stopNow(options))
                return WalkStep::stop;
            if (entry.facts.isDirectory)
                return mode.skipFolders.contains(QString::fromUtf8(entry.name))
                    ? WalkStep::skipDescendants
                    : WalkStep::next;
            if (mode.extensions.contains(JunkFileSystem::lowerExtension(entry.name)))
                visit({ entry.path, false, entry.facts.itemSize(), nullptr });
            return WalkStep::next;
        });
        return true;
    }
    // Reads the first level alone, hidden names included. Folders and links are passed over even
    // when their names carry a listed extension.
    case CleanMode::Kind::looseFilesByExtension: {
        const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
        if (!fd)
            return true;
        for (const QByteArray& name :
            FileWalk::listNames(fd.get(), true).value_or(QList<QByteArray>())) {
            if (stopNow(options))
                break;
            const JunkFileSystem::Facts facts = FileWalk::factsAt(fd.get(), name.constData());
            if (!facts.isDirectory && !facts.isSymlink
                && mode.extensions.contains(JunkFileSystem::lowerExtension(name)))
                visit({ join(folder, name), false, facts.itemSize(), nullptr });
        }
        return true;
    }
    case CleanMode::Kind::agedLevelOne: {
        QList<QByteArray> chosen;
        for (const QByteArray& name :
            JunkFileSystem::listNames(folder, true).value_or(QList<QByteArray>()))
            if (acceptsAged(mode, join(folder, name)))
                chosen.append(join(folder, name));
        // The folder has been read and judged in full before the first visit, so what a visitor
        // does can't change the choice.
        wholeItems(chosen);
        return true;
    }
    case CleanMode::Kind::agedFilesByExtension:
        wholeItems(listings_.stareInstalatory(folder, mode.extensions, mode.minAgeDays));
        return true;
    case CleanMode::Kind::patternFiltered: {
        const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
        const std::optional<QList<QByteArray>> names
            = fd ? FileWalk::listNames(fd.get(), true) : std::nullopt;
        if (!names)
            return false;
        for (const QByteArray& name : *names) {
            if (stopNow(options))
                break;
            // Links are dropped before the name is matched, so a link isn't offered however well
            // its name fits a pattern.
            if (FileWalk::factsAt(fd.get(), name.constData()).isSymlink)
                continue;
            const QByteArray item = join(folder, name);
            // The pattern is chosen by name and age together and travels with the unit, so the
            // visitor can tell which rule matched.
            if (const TempJunkPattern* pattern = TempJunkPatternDB::matches(
                    FileWalk::RawPath::display(name), JunkListings::ageInMinutes(item)))
                visit({ item, true, 0, pattern });
        }
        return true;
    }
    case CleanMode::Kind::staleCopiesLevelTwo:
        for (const QByteArray& item : listings_.stareKopieProgramow(folder, mode.minAgeDays)) {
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
        listings_.forEachContainerCache(folder, [&](const QByteArray& path, int cache) {
            // The listing has no way to end early, so after a stop the remaining containers are
            // still opened but not walked. The walk starts from the open descriptor and not from
            // the path, which the application could have changed.
            if (!stopNow(options))
                walkFiles(cache, path, options, false, visit);
        });
        return true;
    }
    return true;
}

// Gives the first-level entries, hidden ones included, without those the guard protects. A folder
// is returned as one item, and the guard isn't asked about what lies inside it.
QList<QByteArray> JunkSelection::unprotectedChildren(int folder, const QByteArray& path) const
{
    QList<QByteArray> children;
    for (const QByteArray& name : FileWalk::listNames(folder, true).value_or(QList<QByteArray>())) {
        QByteArray item = join(path, name);
        if (!isProtected(item))
            children.append(std::move(item));
    }
    return children;
}

QList<QByteArray> JunkSelection::unprotectedChildren(const QByteArray& folder) const
{
    const FileWalk::Descriptor fd = FileWalk::openFolder(folder, FileWalk::RootLink::refuse);
    return fd ? unprotectedChildren(fd.get(), folder) : QList<QByteArray>();
}

// Returns the paths to move for a target. Modes that remove folders as a whole have their own
// branch; the rest take the units of forEachUnit as they are, so there the count and the removal
// agree item by item.
QList<QByteArray> JunkSelection::itemsToRemove(const SafeTrashTarget& target) const
{
    const CleanMode& mode = target.cleanMode;
    const QByteArray folder = rawTargetPath(target);
    switch (mode.kind) {
    case CleanMode::Kind::staleCopiesLevelTwo:
        return listings_.stareKopieProgramow(folder, mode.minAgeDays);
    case CleanMode::Kind::entireContents:
        return unprotectedChildren(folder);
    case CleanMode::Kind::cachesInsideContainers: {
        QList<QByteArray> items;
        // Each cache folder itself stays in place; its unprotected children are collected while
        // its descriptor is open.
        listings_.forEachContainerCache(folder,
            [&](const QByteArray& path, int cache) { items += unprotectedChildren(cache, path); });
        return items;
    }
    case CleanMode::Kind::wholeDirectory: {
        const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(folder);
        // A link or a file standing where the folder should be gives an empty list, as does a
        // protected folder.
        if (facts.isDirectory && !isProtected(folder))
            return { folder };
        return {};
    }
    default: {
        QList<QByteArray> items;
        // A unit's path is a view of bytes that may be gone after the visit, so it is copied here.
        // The default options are used, without the caller's stop request.
        forEachUnit(
            target, {}, [&](const JunkUnit& unit) { items.append(unit.path.toByteArray()); });
        return items;
    }
    }
}
