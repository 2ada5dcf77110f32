#include "Services/FileWalk/TreeWalk.h"

#include "Services/FileWalk/FolderStack.h"
#include "Services/FileWalk/PackageRule.h"

namespace FileWalk
{

namespace
{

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

} // namespace

bool descendsInto(const WalkEntry& entry, WalkStep step, const WalkOptions& options)
{
    return step == WalkStep::next && entry.facts.isDirectory
        && !(options.skipPackageContents && isPackageName(entry.name));
}

bool walkBelow(
    int root, const QByteArray& rootPath, const WalkOptions& options, const WalkVisitor& visit)
{
    QByteArray path = withoutTrailingSlashes(rootPath);
    FolderStack stack(options.descriptorBudget);
    if (!stack.pushRoot(root, path.size())) {
        tell(options, path);
        return false;
    }
    WalkEntry entry;
    for (;;) {
        FolderStack::Level& level = stack.top();
        if (level.lost || level.next >= level.listing.size()) {
            if (stack.depth() == 1)
                return true;
            if (!stack.pop())
                tell(options, QByteArrayView(path).first(stack.top().pathLength));
            continue;
        }
        const qsizetype index = level.next++;
        path.truncate(level.pathLength);
        if (!path.endsWith('/'))
            path.append('/');
        const qsizetype nameStart = path.size();
        path.append(level.listing.name(index));
        if (options.leaveOut && options.leaveOut(path))
            continue;
        const int folder = stack.descriptorOf(level);
        entry.path = path;
        entry.name = QByteArrayView(path).sliced(nameStart);
        entry.facts = describe(options, folder, level.listing.cName(index));
        entry.folder = folder;
        entry.depth = stack.depth();
        const WalkStep step = visit(entry);
        if (step == WalkStep::stop)
            return true;
        if (!descendsInto(entry, step, options))
            continue;
        if (!stack.push(
                level.listing.cName(index), entry.facts.device, entry.facts.inode, path.size()))
            tell(options, path);
    }
}

bool walk(
    const QByteArray& rootPath, RootLink link, const WalkOptions& options, const WalkVisitor& visit)
{
    const Descriptor root = openFolder(rootPath, link);
    if (!root)
        return false;
    return walkBelow(root.get(), rootPath, options, visit);
}

} // namespace FileWalk
