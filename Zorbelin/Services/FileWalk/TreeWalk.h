#pragma once

#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderListing.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

namespace FileWalk
{

struct WalkEntry {
    // The entry's path (the root's path as given, then raw names) and its name, valid
    // during the visit only.
    QByteArrayView path;
    QByteArrayView name;
    EntryFacts facts;
    // The open folder that holds the entry, for reads relative to it during the visit.
    int folder = -1;
    // The entry itself when the walk opened it to describe it (a folder, with
    // openFoldersToDescribe), valid during the visit only; -1 otherwise.
    int opened = -1;
    // 1 for the root's own entries.
    int depth = 0;

    QByteArray rawPath() const { return path.toByteArray(); }
};

enum class WalkStep { next, skipDescendants, stop };

struct WalkOptions {
    // Do not enter folders the file manager shows as one document.
    bool skipPackageContents = false;
    // Descriptors a walk keeps open at most, whatever the depth.
    int descriptorBudget = 64;
    // Called with each folder below the root that cannot be opened, read, or reached
    // again as the same folder (the rest of it is then not visited).
    std::function<void(const QByteArray& path)> onUnreadable;
    // Entries left out before anything of them is read: neither described, nor visited,
    // nor entered.
    std::function<bool(QByteArrayView path)> leaveOut;
    // How an entry is described; factsAt() when empty.
    std::function<EntryFacts(int folder, const char* name)> readFacts;
    // For walks that enter nearly every folder they meet: an entry the listing calls a folder
    // is opened before its visit and described from what was opened, which spares a second
    // look-up of its name and the check that the folder entered is the one described. A
    // folder the visitor skips after all has cost an open. Ignored when readFacts is given.
    bool openFoldersToDescribe = false;
    // Links, by the type the listing gives them, are passed over unread and unvisited, for
    // visitors that have no use for them.
    bool passOverLinks = false;
    // Unlike visits, these two are called from every thread of a parallel walk at once.
};

using WalkVisitor = std::function<WalkStep(const WalkEntry&)>;

inline EntryFacts describe(const WalkOptions& options, int folder, const char* name)
{
    return options.readFacts ? options.readFacts(folder, name) : factsAt(folder, name);
}

// Whether a walk goes below an entry once its visitor has answered `step` (not a stop): a
// folder the visitor did not skip, and no package when their contents are skipped.
bool descendsInto(const WalkEntry& entry, WalkStep step, const WalkOptions& options);

// Offered each folder's listing as soon as it is read, the folder open as `folder`, its path
// and its depth (0 for the root); true when it has taken the entries (moved them out of
// `listing`), which the walk then neither visits nor enters. For a walk that shares one
// folder's entries among threads.
using ListingTaker
    = std::function<bool(int folder, QByteArrayView path, int depth, FolderListing& listing)>;

// Pre-order walk below an open folder (the root itself is not visited), entries in the
// order the file system gives them. A link is visited as itself and never entered. False
// when the root cannot be read (onUnreadable is then told of rootPath); a stop from the
// visitor ends the walk early and still gives true.
bool walkBelow(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, const ListingTaker& take = {});
// The same walk over the given entries of the open folder `folder` (a part of its listing)
// instead of all of them; `take` is offered the listings of the folders below it.
bool walkListing(int folder, const QByteArray& path, FolderListing listing,
    const WalkOptions& options, const WalkVisitor& visit, const ListingTaker& take = {});
// The same from a path; false also when the root cannot be opened (nothing is told).
bool walk(const QByteArray& rootPath, RootLink link, const WalkOptions& options,
    const WalkVisitor& visit);

} // namespace FileWalk
