#pragma once

#include "Platform/Descriptor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

#include <fcntl.h>

namespace Platform::FileSystem
{

// How a folder is opened to be read or walked; a caller adds O_NOFOLLOW where a link must not
// be followed.
inline constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Whether the folder a caller names may itself be a link. A folder the user chose may be;
// a folder the program found on its own never is, and below any root nothing is followed.
enum class RootLink { refuse, follow };

Descriptor openFolder(const QByteArray& path, RootLink link);
// The folder `name` of an open folder; a link, or anything that is not a folder, fails.
Descriptor openChild(int folder, const char* name);
// A folder below an open one by a relative path ("Data/Library/Caches"), each component
// opened without following a link.
Descriptor openBelow(int folder, QByteArrayView relative);

// The entries of one folder ("." and ".." left out), read whole in the order the file
// system gives them. Names are kept in one buffer, each ended by a NUL, so a name can be
// passed to the *at() calls as it is.
class FolderListing
{
public:
    // Replaces the entries with those of the open folder, read from where its descriptor
    // stands (the start, for one just opened). False when the folder cannot be read (the
    // entries are then empty).
    bool read(int folder);
    // Replaces the entries with the next few hundred of the open folder (what one read of the
    // file system gives), for a caller that takes a folder batch by batch into a store of its
    // own, so that a folder of a million entries is never held whole beside it. Empty once
    // the folder is read to its end; false when it cannot be read (the entries are then
    // empty).
    bool readBatch(int folder);
    // The entries [from, to) alone, in their order.
    FolderListing part(qsizetype from, qsizetype to) const;

    qsizetype size() const { return qsizetype(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    QByteArrayView name(qsizetype index) const
    {
        const Entry& entry = entries_[std::size_t(index)];
        return QByteArrayView(names_.data() + entry.offset, entry.length);
    }
    const char* cName(qsizetype index) const
    {
        return names_.data() + entries_[std::size_t(index)].offset;
    }
    // The type the folder reports (DT_DIR, DT_LNK, …; DT_UNKNOWN where it does not know).
    unsigned char type(qsizetype index) const { return entries_[std::size_t(index)].type; }
    // Every name read, each ended by its NUL, in the order of the entries: for a caller that
    // keeps the names in one piece, each at nameOffset(index).
    const std::vector<char>& nameBuffer() const { return names_; }
    qsizetype nameOffset(qsizetype index) const { return entries_[std::size_t(index)].offset; }

private:
    // Appends what one read of the folder gives: the bytes read, 0 at its end, -1 on failure.
    long append(int folder);
    bool readFrom(int folder, bool oneBatch);

    // Eight bytes an entry: a folder of a million entries holds its names and little more.
    struct Entry {
        quint32 offset;
        quint16 length;
        unsigned char type;
    };
    // A plain vector: each name is appended to it, and QByteArray's append costs several
    // times as much. Its buffer stays where it is when a listing is moved, so a name given
    // out stays valid while the folder stack grows.
    std::vector<char> names_;
    std::vector<Entry> entries_;
};

// The names of one folder; hidden ones (a leading dot) only when asked. Nothing when the
// folder cannot be opened or read.
std::optional<QList<QByteArray>> listNames(int folder, bool includeHidden);
std::optional<QList<QByteArray>> listNames(
    const QByteArray& path, RootLink link, bool includeHidden);

// The names in the folder at path that begin with prefix, sorted. For the kernel's folders
// (/sys, /proc) read at every pass of the monitor: nothing but the names is read, where a
// QDir listing would look at every entry too. Empty when the folder cannot be read.
QStringList sortedNames(const QString& path, QByteArrayView prefix = {});

} // namespace Platform::FileSystem
