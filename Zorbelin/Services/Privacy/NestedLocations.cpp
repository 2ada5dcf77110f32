/*
 * Works out which paths to move when some chosen locations contain others that must stay. First
 * pathsToMove gathers the existing locations that were not chosen, then hands each chosen path not
 * covered by another to moveAround, which descends only where something spared lies below. All
 * nesting is decided by comparing path bytes.
 */
#include "Services/Privacy/NestedLocations.h"

#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Privacy/PrivacyMeasure.h"

namespace NestedLocations
{

namespace
{

// The slash check keeps /a/logs2 from counting as below /a/logs, and the size check excludes the
// folder itself and its form with a bare trailing slash. The folder must be given without a
// trailing slash.
bool liesBelow(const QByteArray& path, const QByteArray& folder)
{
    return path.size() > folder.size() + 1 && path.startsWith(folder)
        && path.at(folder.size()) == '/';
}

bool holdsAny(const QByteArray& folder, const QSet<QByteArray>& locations)
{
    for (const QByteArray& location : locations)
        if (liesBelow(location, folder))
            return true;
    return false;
}

// True when the nearest location around path, chosen or spared, is a chosen one: the path
// is then moved with it, or gone around with it.
bool goesWithAChosenOne(
    const QByteArray& path, const QSet<QByteArray>& chosen, const QSet<QByteArray>& spared)
{
    // The longest enclosing location is the nearest. With /a and /a/b/c chosen and /a/b spared,
    // the nearest around /a/b/c is /a/b, so /a/b/c still has to move by itself.
    QByteArray nearest;
    for (const QSet<QByteArray>* marked : { &chosen, &spared })
        for (const QByteArray& location : *marked)
            if (liesBelow(path, location) && location.size() > nearest.size())
                nearest = location;
    return !nearest.isEmpty() && chosen.contains(nearest);
}

void moveAround(const QByteArray& path, const QSet<QByteArray>& spared, QList<QByteArray>& moves)
{
    // Ends the recursion: with nothing spared below, the path moves whole.
    if (!holdsAny(path, spared)) {
        moves << path;
        return;
    }
    const std::optional<Platform::HeldFolder> folder = PrivacyMeasure::openFolder(path);
    const std::optional<QList<QByteArray>> names
        = folder ? FileWalk::listNames(folder->descriptor(), true) : std::nullopt;
    if (!names)
        return;
    for (const QByteArray& name : *names) {
        const QByteArray child = FileWalk::RawPath::join(path, name);
        // With /a/b/c spared, the other entries of /a move whole, while b is opened and only its
        // entries besides c move.
        if (!spared.contains(child))
            moveAround(child, spared, moves);
    }
}

} // namespace

QSet<QByteArray> inside(const QByteArray& path, const QList<QByteArray>& locations)
{
    QSet<QByteArray> found;
    for (const QByteArray& location : locations)
        if (liesBelow(location, path))
            found.insert(location);
    return found;
}

QList<QByteArray> pathsToMove(const QList<QByteArray>& chosen, const QList<QByteArray>& locations)
{
    const QSet<QByteArray> picked(chosen.begin(), chosen.end());
    QSet<QByteArray> spared;
    // A location that does not exist is not spared; otherwise the folder around it would be split
    // up for nothing.
    for (const QByteArray& location : locations)
        if (!picked.contains(location) && PrivacyMeasure::exists(location))
            spared.insert(location);
    QList<QByteArray> moves;
    QSet<QByteArray> seen;
    for (const QByteArray& path : chosen) {
        // The seen set drops duplicates in the chosen list, so no path is moved twice.
        if (seen.contains(path) || goesWithAChosenOne(path, picked, spared))
            continue;
        seen.insert(path);
        moveAround(path, spared, moves);
    }
    return moves;
}

} // namespace NestedLocations
