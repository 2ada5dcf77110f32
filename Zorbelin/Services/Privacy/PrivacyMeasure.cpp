/*
 * Answers whether a location exists, whether it is a folder, and how many bytes it holds. Each
 * question first opens the parent folder without following links and then asks about the last name
 * through that descriptor, so a link put higher up on the path cannot redirect it. Sizing a folder
 * goes on to open it from the same parent and walk everything below.
 */
#include "Services/Privacy/PrivacyMeasure.h"

#include "Platform/Paths.h"
#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"

#include <sys/stat.h>

namespace PrivacyMeasure
{

namespace
{

// The folder that holds a location, and the location's name in it.
struct Place {
    std::optional<Platform::HeldFolder> folder;
    QByteArray name;

    int descriptor() const { return folder->descriptor(); }
};

Place placeOf(const QByteArray& path)
{
    const QByteArray name = FileWalk::RawPath::lastComponent(path);
    // These names do not point to an entry inside a parent. The empty Place makes exists and
    // isFolder answer false and sizeOf return zero bytes, not blocked.
    if (name.isEmpty() || name == "." || name == ".." || name == "/")
        return {};
    return { openFolder(FileWalk::RawPath::parentOf(path)), name };
}

bool resolvesIn(const Place& place)
{
    struct stat st;
    // Flag 0 follows a link at the last name, while factsAt below is used to see the entry itself.
    return place.folder && ::fstatat(place.descriptor(), place.name.constData(), &st, 0) == 0;
}

} // namespace

std::optional<Platform::HeldFolder> openFolder(const QByteArray& path)
{
    const Platform::Paths& paths = Platform::paths();
    return Platform::HeldFolder::open(path, { paths.home(), paths.systemRoot() });
}

bool exists(const QByteArray& path)
{
    return resolvesIn(placeOf(path));
}

bool isFolder(const QByteArray& path)
{
    const Place place = placeOf(path);
    return place.folder
        && FileWalk::factsAt(place.descriptor(), place.name.constData()).isDirectory;
}

SizeResult sizeOf(const QByteArray& path, const QSet<QByteArray>& leftOut)
{
    const Place place = placeOf(path);
    if (!resolvesIn(place))
        return {};
    const FileWalk::EntryFacts own = FileWalk::factsAt(place.descriptor(), place.name.constData());
    if (own.readable && !own.isDirectory)
        return { own.logicalSize, false };

    SizeResult result;
    FileWalk::WalkOptions options;
    options.skipPackageContents = true;
    options.onUnreadable = [&result](const QByteArray&) { result.blocked = true; };
    const FileWalk::Descriptor folder
        = FileWalk::openChild(place.descriptor(), place.name.constData());
    const bool walked = folder
        && FileWalk::walkBelow(folder.get(), path, options, [&](const FileWalk::WalkEntry& entry) {
               // This check comes before the facts are looked at, so a left-out entry adds neither
               // its bytes nor a blocked mark.
               if (!leftOut.isEmpty() && leftOut.contains(entry.rawPath()))
                   return FileWalk::WalkStep::skipDescendants;
               if (!entry.facts.readable)
                   result.blocked = true;
               else if (!entry.facts.isDirectory)
                   result.bytes += entry.facts.logicalSize;
               return FileWalk::WalkStep::next;
           });
    // A folder that could not be opened or walked to the end is blocked, but bytes already added
    // are kept.
    if (!walked)
        result.blocked = true;
    return result;
}

} // namespace PrivacyMeasure
