/*
 * Turns the result of a stat call into EntryFacts. factsAt and factsOf both describe a link as
 * itself and pass through EntryFacts::of, which sets readable; when the stat fails they return
 * default facts, where readable stays false and the other values mean nothing.
 */
#include "Platform/EntryFacts.h"

#include <fcntl.h>

namespace Platform::FileSystem
{

EntryFacts EntryFacts::of(const struct stat& st)
{
    EntryFacts facts;
    facts.readable = true;
    facts.isDirectory = S_ISDIR(st.st_mode);
    facts.isSymlink = S_ISLNK(st.st_mode);
    facts.isRegular = S_ISREG(st.st_mode);
    facts.allocatedSize = allocatedBytes(st);
    facts.logicalSize = st.st_size;
    // Whole milliseconds, the rest cut off: 5 s and 250999999 ns give 5250.
    facts.modifiedMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    facts.device = st.st_dev;
    facts.inode = st.st_ino;
    facts.linkCount = st.st_nlink;
    return facts;
}

std::optional<QDateTime> EntryFacts::modified() const
{
    if (!readable)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(modifiedMs);
}

EntryFacts factsAt(int folder, const char* name)
{
    struct stat st;
    if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return EntryFacts::of(st);
}

EntryFacts factsOf(const QByteArray& path)
{
    struct stat st;
    if (path.isEmpty() || ::lstat(path.constData(), &st) != 0)
        return {};
    return EntryFacts::of(st);
}

} // namespace Platform::FileSystem
