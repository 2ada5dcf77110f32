#include "Services/Core/TCCPromptGuard.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>

namespace TCCPromptGuard
{

namespace
{

constexpr std::array<const char*, 34> homeRelativePaths = {
    "Music/Music",
    "Music/iTunes",
    "Music/Music Library.musiclibrary",
    "Library/Caches/com.apple.Music",
    "Library/Caches/com.apple.iTunes",
    "Library/Caches/com.apple.iTunesCloud",
    "Library/Caches/com.apple.itunescloudd",
    "Library/Caches/com.apple.AMPLibraryAgent",
    "Library/Caches/com.apple.AMPDevicesAgent",
    "Library/Caches/com.apple.AppleMediaServices",
    "Library/Caches/com.apple.iLifeMediaBrowser",
    "Library/Caches/com.apple.TV",
    "Library/Caches/com.apple.podcasts",
    "Library/Caches/com.apple.amp.mediasharingd",
    "Library/Containers/com.apple.Music",
    "Library/Containers/com.apple.TV",
    "Library/Containers/com.apple.podcasts",
    "Library/Containers/com.apple.AMPLibraryAgent",
    "Library/Group Containers/group.com.apple.music",
    "Movies/TV",
    "Pictures/Photos Library.photoslibrary",
    "Pictures/Photo Booth Library",
    "Library/Containers/com.apple.Photos",
    "Library/Containers/com.apple.photolibraryd",
    "Library/Caches/com.apple.Photos",
    "Library/Caches/com.apple.photolibraryd",
    "Library/Application Support/AddressBook",
    "Library/Calendars",
    "Library/Reminders",
    "Library/Containers/com.apple.AddressBook",
    "Library/Containers/com.apple.iCal",
    "Library/Containers/com.apple.reminders",
    "Library/Group Containers/group.com.apple.reminders",
    "Library/Group Containers/group.com.apple.calendar",
};

// One form of the rule, on paths as the file system spells them: the walkers meet raw
// bytes, and a path given as text is encoded once to be asked the same question.
struct ProtectedList {
    QByteArray homePrefix; // the home folder followed by "/", which every entry begins with
    std::vector<QByteArray> paths;
};

// Built once from the process's own home folder, not from the Paths seam: a walker's
// answer must not depend on which fake a test happened to install when the first call came.
const ProtectedList& protectedList()
{
    static const ProtectedList list = [] {
        ProtectedList built;
        built.homePrefix = QFile::encodeName(QDir::homePath()) + '/';
        for (const char* relative : homeRelativePaths)
            built.paths.push_back(built.homePrefix + relative);
        return built;
    }();
    return list;
}

bool isEntryOrBelow(QByteArrayView path, QByteArrayView entry)
{
    return path.startsWith(entry) && (path.size() == entry.size() || path[entry.size()] == '/');
}

// Library packages are protected wherever they are kept, and so is everything inside them.
constexpr QByteArrayView packageNames[] = { ".photoslibrary", ".musiclibrary", ".tvlibrary" };

bool isPackage(QByteArrayView path)
{
    // Every package name ends so: most paths are told apart by their last byte alone.
    if (!path.endsWith("library"))
        return false;
    return std::any_of(std::begin(packageNames), std::end(packageNames),
        [&](QByteArrayView name) { return path.endsWith(name); });
}

constexpr QByteArrayView packageFolders[] = { ".photoslibrary/", ".musiclibrary/", ".tvlibrary/" };

bool isInsidePackage(QByteArrayView path)
{
    return std::any_of(std::begin(packageFolders), std::end(packageFolders),
        [&](QByteArrayView folder) { return path.contains(folder); });
}

bool isProtectedPath(QByteArrayView path)
{
    const ProtectedList& list = protectedList();
    if (path.startsWith(list.homePrefix)) {
        for (const QByteArray& entry : list.paths) {
            if (isEntryOrBelow(path, entry))
                return true;
        }
    }
    return isPackage(path) || isInsidePackage(path);
}

} // namespace

bool isProtected(const QString& path)
{
    return isProtectedPath(QFile::encodeName(path));
}

} // namespace TCCPromptGuard

namespace TCCPromptGuard
{

ProtectedBelow::ProtectedBelow(const QByteArray& root)
    : everything_(isProtectedPath(root))
{
    for (const QByteArray& entry : protectedList().paths) {
        if (std::size_t(entry.size()) >= lengths_.size())
            lengths_.resize(std::size_t(entry.size()) + 1);
        lengths_[std::size_t(entry.size())] = true;
        exact_.push_back(entry);
    }
}

bool ProtectedBelow::contains(QByteArrayView path) const
{
    if (everything_ || isPackage(path))
        return true;
    const auto length = std::size_t(path.size());
    if (length >= lengths_.size() || !lengths_[length])
        return false;
    return std::find(exact_.begin(), exact_.end(), path) != exact_.end();
}

} // namespace TCCPromptGuard
