#pragma once

#include <QByteArray>
#include <QDateTime>

#include <optional>

#include <sys/stat.h>

namespace Platform::FileSystem
{

// What one entry is, read without following a link: a link is described as itself.
struct EntryFacts {
    bool readable = false;
    bool isDirectory = false;
    bool isSymlink = false;
    bool isRegular = false;
    qint64 allocatedSize = 0;
    qint64 logicalSize = 0;
    qint64 modifiedMs = 0;
    dev_t device = 0;
    ino_t inode = 0;
    // For a folder, 2 plus its subfolders on most file systems; 1 where the count is not kept.
    nlink_t linkCount = 0;

    static EntryFacts of(const struct stat& st);
    // The allocated size, which every readable item has; 0 for an unreadable one.
    qint64 itemSize() const { return readable ? allocatedSize : 0; }
    std::optional<QDateTime> modified() const;
    bool isSameItem(const struct stat& st) const
    {
        return readable && st.st_dev == device && st.st_ino == inode;
    }
};

// What an item occupies on disk: its allocated blocks, which is what removing it frees
// (a sparse or compressed file occupies less than its length).
inline qint64 allocatedBytes(const struct stat& st)
{
    return qint64(st.st_blocks) * 512;
}

// The entry `name` of an open folder.
EntryFacts factsAt(int folder, const char* name);
// The item at a path, its last component not followed.
EntryFacts factsOf(const QByteArray& path);

} // namespace Platform::FileSystem
