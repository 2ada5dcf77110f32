/*
 * Reads folders through getdents64 into one buffer of names and a table of small entries, and
 * opens folders by descriptor. Both public reads run readFrom, which calls append until the folder
 * ends or, for a batch, until there is an entry to hand out. The name lists are built on top of
 * that. Reading moves the descriptor's position, so a second full read of the same descriptor
 * finds nothing unless it is rewound.
 */
#include "Platform/FolderListing.h"

#include "Platform/FileSystem.h"

#include <QFile>

#include <array>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform::FileSystem
{

namespace
{

// The tests stop at the first NUL, so a short name is not read past its end. Names such as ".x"
// and "..a" are kept.
bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// glibc's dirent64 has the kernel's getdents64 layout; the call itself has no wrapper
// before glibc 2.30.
using LinuxDirent64 = struct dirent64;

} // namespace

Descriptor openFolder(const QByteArray& path, RootLink link)
{
    if (path.isEmpty())
        return {};
    const int flags = link == RootLink::follow ? folderFlags : folderFlags | O_NOFOLLOW;
    return Descriptor(::open(path.constData(), flags));
}

Descriptor openChild(int folder, const char* name)
{
    return Descriptor(::openat(folder, name, folderFlags | O_NOFOLLOW));
}

Descriptor openBelow(int folder, QByteArrayView relative)
{
    return Platform::FileSystem::openFolderBelow(folder, relative);
}

long FolderListing::append(int folder)
{
    // The records are read in place through a LinuxDirent64 pointer, so the buffer needs that
    // type's alignment.
    alignas(LinuxDirent64) std::array<char, 32 * 1024> buffer;
    const long got = ::syscall(SYS_getdents64, folder, buffer.data(), buffer.size());
    for (long at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer.data() + at);
        // The step is the record's own length, which includes padding after the name. With got at
        // 0 or -1 the loop does not run and the result passes straight to the caller.
        at += entry->d_reclen;
        if (isDotOrDotDot(entry->d_name))
            continue;
        const std::size_t length = std::strlen(entry->d_name);
        // The offset is the buffer's size before the name goes in, so the entry must be added
        // first: after "ab" and its NUL the next name starts at 3.
        entries_.push_back(
            { quint32(names_.size()), quint16(length), static_cast<unsigned char>(entry->d_type) });
        names_.insert(names_.end(), entry->d_name, entry->d_name + length + 1);
    }
    return got;
}

bool FolderListing::read(int folder)
{
    return readFrom(folder, false);
}

bool FolderListing::readBatch(int folder)
{
    return readFrom(folder, true);
}

bool FolderListing::readFrom(int folder, bool oneBatch)
{
    names_.clear();
    entries_.clear();
    for (;;) {
        const long got = append(folder);
        if (got < 0) {
            // Earlier rounds may have stored entries already; they are dropped so that half a
            // folder is not taken for a whole one.
            names_.clear();
            entries_.clear();
            return false;
        }
        // A read may give only "." and "..", which are left out.
        if (got == 0 || (oneBatch && !entries_.empty()))
            return true;
    }
}

FolderListing FolderListing::part(qsizetype from, qsizetype to) const
{
    FolderListing part;
    if (from >= to)
        return part;
    // Names lie in the order of the entries, so the part is one run of bytes, the last NUL
    // included. With "a", "bc" and "d" at offsets 0, 2 and 5, part(1, 3) copies bytes 2 up to 7,
    // and the offsets become 0 and 3.
    const qsizetype start = entries_[std::size_t(from)].offset;
    const Entry& last = entries_[std::size_t(to - 1)];
    part.names_.assign(names_.begin() + start, names_.begin() + last.offset + last.length + 1);
    part.entries_.assign(entries_.begin() + from, entries_.begin() + to);
    for (Entry& entry : part.entries_)
        entry.offset -= quint32(start);
    return part;
}

std::optional<QList<QByteArray>> listNames(int folder, bool includeHidden)
{
    FolderListing listing;
    if (!listing.read(folder))
        return std::nullopt;
    QList<QByteArray> names;
    names.reserve(listing.size());
    for (qsizetype i = 0; i < listing.size(); ++i)
        if (includeHidden || !listing.name(i).startsWith('.'))
            names.append(listing.name(i).toByteArray());
    return names;
}

std::optional<QList<QByteArray>> listNames(
    const QByteArray& path, RootLink link, bool includeHidden)
{
    const Descriptor folder = openFolder(path, link);
    if (!folder)
        return std::nullopt;
    return listNames(folder.get(), includeHidden);
}

QStringList sortedNames(const QString& path, QByteArrayView prefix)
{
    QStringList names;
    for (const QByteArray& name :
        listNames(QFile::encodeName(path), RootLink::follow, true).value_or(QList<QByteArray> {}))
        if (name.startsWith(prefix))
            names << QFile::decodeName(name);
    // The order goes by characters, not by number: "cpu10" comes before "cpu2".
    names.sort();
    return names;
}

} // namespace Platform::FileSystem
