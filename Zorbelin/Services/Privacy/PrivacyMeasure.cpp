#include "Services/Privacy/PrivacyMeasure.h"

#include "Platform/FileSystem.h"
#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/TreeWalk.h"

namespace PrivacyMeasure
{

bool exists(const QByteArray& path)
{
    return Platform::FileSystem::resolves(path);
}

SizeResult sizeOf(const QByteArray& path)
{
    if (!exists(path))
        return {};
    const FileWalk::EntryFacts own = FileWalk::factsOf(path);
    if (own.readable && !own.isDirectory)
        return { own.logicalSize, false };

    SizeResult result;
    FileWalk::WalkOptions options;
    options.skipPackageContents = true;
    options.onUnreadable = [&result](const QByteArray&) { result.blocked = true; };
    const bool opened = FileWalk::walk(
        path, FileWalk::RootLink::refuse, options, [&result](const FileWalk::WalkEntry& entry) {
            if (!entry.facts.readable)
                result.blocked = true;
            else if (!entry.facts.isDirectory)
                result.bytes += entry.facts.logicalSize;
            return FileWalk::WalkStep::next;
        });
    if (!opened)
        result.blocked = true;
    return result;
}

} // namespace PrivacyMeasure
