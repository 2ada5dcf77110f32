/*
 * Walks a folder tree in pre-order on an explicit stack of levels. The entry points prepare a root
 * level, either read from disk or handed in, and walkStack() then takes entries from the top
 * level, describes them, asks the visitor and pushes the folders to enter. One path buffer serves
 * the whole walk: it is cut back to the current level's length before a name is added, which is
 * why the views handed out die with the visit. A listing taker may empty a level as soon as it is
 * pushed, and that level then ends at once.
 */
#include "Services/FileWalk/TreeWalk.h"

#include "Services/FileWalk/FolderStack.h"
#include "Services/FileWalk/PackageRule.h"

#include <string>

#include <dirent.h>
#include <sys/stat.h>

namespace FileWalk
{

namespace
{

// "/a//" becomes "/a", while "/" keeps its only slash.
QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

void tell(const WalkOptions& options, QByteArrayView path)
{
    if (options.onUnreadable)
        options.onUnreadable(path.toByteArray());
}

// The folder `name` of an open folder, opened and described from what was opened; nothing
// (and no facts) when it cannot be opened as a folder, which the caller then describes by its
// name as any other entry.
Descriptor openedAndDescribed(int folder, const char* name, EntryFacts& facts)
{
    Descriptor opened = openChild(folder, name);
    struct stat st;
    if (!opened || ::fstat(opened.get(), &st) != 0)
        return {};
    facts = EntryFacts::of(st);
    return opened;
}

// Offers the listing just read at the top of the stack; one taken leaves the level empty.
void offer(FolderStack& stack, QByteArrayView path, const ListingTaker& take)
{
    if (!take)
        return;
    FolderListing& listing = stack.top().listing;
    // The stack holds one level for the root, so the root is offered as depth 0.
    if (take(stack.topDescriptor(), path, stack.depth() - 1, listing))
        listing = {};
}

// The walk from a stack whose root level is listed, the root's path in `path`.
bool walkStack(FolderStack& stack, std::string& path, const WalkOptions& options,
    const WalkVisitor& visit, const ListingTaker& take)
{
    const auto view = [&path] { return QByteArrayView(path.data(), qsizetype(path.size())); };
    WalkEntry entry;
    for (;;) {
        FolderStack::Level& level = stack.top();
        if (level.lost || level.next >= level.listing.size()) {
            // The root level is not popped; when it runs out or is lost, the walk is over.
            if (stack.depth() == 1)
                return true;
            // The level now on top could not be reached again. The buffer still holds a path below
            // it, so its own path is the first pathLength bytes.
            if (!stack.pop())
                tell(options, view().first(stack.top().pathLength));
            continue;
        }
        // Advanced before the visit, so the entry is not met again when this level returns to the
        // top after a descent.
        const qsizetype index = level.next++;
        const unsigned char type = level.listing.type(index);
        if (options.passOverLinks && type == DT_LNK)
            continue;
        path.resize(std::size_t(level.pathLength));
        // Below "/" the name "tmp" must give "/tmp", not "//tmp"; other levels are stored without
        // a slash at the end.
        if (path.empty() || path.back() != '/')
            path.push_back('/');
        const qsizetype nameStart = qsizetype(path.size());
        const QByteArrayView name = level.listing.name(index);
        path.append(name.data(), std::size_t(name.size()));
        if (options.leaveOut && options.leaveOut(view()))
            continue;
        const int folder = stack.descriptorOf(level);
        const char* const cName = level.listing.cName(index);
        // Both views are made only now, because the append above may have moved the buffer.
        entry.path = view();
        entry.name = entry.path.sliced(nameStart);
        Descriptor opened;
        // A package that will not be entered is not worth an open and is described by its name
        // instead.
        if (options.openFoldersToDescribe && !options.readFacts && type == DT_DIR
            && !(options.skipPackageContents && isPackageName(entry.name)))
            opened = openedAndDescribed(folder, cName, entry.facts);
        if (!opened)
            entry.facts = describe(options, folder, cName);
        // The same WalkEntry serves every visit, so this is reset even when nothing was opened.
        entry.opened = opened ? opened.get() : -1;
        entry.folder = folder;
        entry.depth = stack.depth();
        const WalkStep step = visit(entry);
        if (step == WalkStep::stop)
            return true;
        if (!descendsInto(entry, step, options))
            continue;
        const qsizetype pathLength = qsizetype(path.size());
        // A folder already open is handed over to the stack; otherwise push() opens it by name and
        // gets the device and inode of the folder that was described.
        const bool entered = opened
            ? stack.adopt(
                std::move(opened), cName, entry.facts.device, entry.facts.inode, pathLength)
            : stack.push(cName, entry.facts.device, entry.facts.inode, pathLength);
        if (entered)
            offer(stack, view(), take);
        else
            tell(options, view());
    }
}

} // namespace

bool descendsInto(const WalkEntry& entry, WalkStep step, const WalkOptions& options)
{
    return step == WalkStep::next && entry.facts.isDirectory
        && !(options.skipPackageContents && isPackageName(entry.name));
}

bool walkBelow(int root, const QByteArray& rootPath, const WalkOptions& options,
    const WalkVisitor& visit, const ListingTaker& take)
{
    // A plain buffer: every entry's path is made in it, and QByteArray's append costs several
    // times a string's.
    std::string path = withoutTrailingSlashes(rootPath).toStdString();
    FolderStack stack(options.descriptorBudget);
    if (!stack.pushRoot(root, qsizetype(path.size()))) {
        tell(options, QByteArrayView(path.data(), qsizetype(path.size())));
        return false;
    }
    offer(stack, QByteArrayView(path.data(), qsizetype(path.size())), take);
    return walkStack(stack, path, options, visit, take);
}

bool walkListing(int folder, const QByteArray& path, FolderListing listing,
    const WalkOptions& options, const WalkVisitor& visit, const ListingTaker& take)
{
    std::string buffer = withoutTrailingSlashes(path).toStdString();
    FolderStack stack(options.descriptorBudget);
    // With false the root level starts without a listing; the given one is moved in below.
    if (!stack.pushRoot(folder, qsizetype(buffer.size()), false)) {
        tell(options, QByteArrayView(buffer.data(), qsizetype(buffer.size())));
        return false;
    }
    stack.top().listing = std::move(listing);
    return walkStack(stack, buffer, options, visit, take);
}

bool walk(
    const QByteArray& rootPath, RootLink link, const WalkOptions& options, const WalkVisitor& visit)
{
    // Held here until walkBelow() returns, since the walk gets only the descriptor's number.
    const Descriptor root = openFolder(rootPath, link);
    if (!root)
        return false;
    return walkBelow(root.get(), rootPath, options, visit);
}

} // namespace FileWalk
