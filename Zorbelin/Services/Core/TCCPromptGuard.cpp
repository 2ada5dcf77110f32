#include "Services/Core/TCCPromptGuard.h"

#include <QDir>
#include <QFile>
#include <QStringList>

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

struct ProtectedList {
    QString homePrefix; // the home folder followed by "/", which every entry begins with
    QStringList paths;
};

// Built once from the process's own home folder, not from the Paths seam: a walker's
// answer must not depend on which fake a test happened to install when the first call came.
const ProtectedList& protectedList()
{
    static const ProtectedList list = [] {
        ProtectedList built;
        built.homePrefix = QDir::homePath() + u'/';
        for (const char* relative : homeRelativePaths)
            built.paths << built.homePrefix + QString::fromUtf8(relative);
        return built;
    }();
    return list;
}

bool isEntryOrBelow(const QString& path, const QString& entry)
{
    return path.startsWith(entry) && (path.size() == entry.size() || path[entry.size()] == u'/');
}

// Library packages are protected wherever they are kept, and so is everything inside them.
struct Package {
    QStringView name;
    QStringView asFolder;
};
constexpr Package packages[] = {
    { u".photoslibrary", u".photoslibrary/" },
    { u".musiclibrary", u".musiclibrary/" },
    { u".tvlibrary", u".tvlibrary/" },
};
constexpr QByteArrayView packageNames[] = { ".photoslibrary", ".musiclibrary", ".tvlibrary" };

bool isPackage(QByteArrayView path)
{
    // Every package name ends so: most paths are told apart by their last byte alone.
    if (!path.endsWith("library"))
        return false;
    return std::any_of(std::begin(packageNames), std::end(packageNames),
        [&](QByteArrayView name) { return path.endsWith(name); });
}

} // namespace

bool isProtected(const QString& path)
{
    const ProtectedList& list = protectedList();
    if (path.startsWith(list.homePrefix)) {
        for (const QString& entry : list.paths) {
            if (isEntryOrBelow(path, entry))
                return true;
        }
    }
    for (const Package& package : packages) {
        if (path.endsWith(package.name) || path.contains(package.asFolder))
            return true;
    }
    return false;
}

} // namespace TCCPromptGuard

namespace TCCPromptGuard
{

ProtectedBelow::ProtectedBelow(const QByteArray& root)
    : everything_(isProtected(QString::fromUtf8(root)))
{
    for (const QString& entry : protectedList().paths) {
        QByteArray bytes = QFile::encodeName(entry);
        if (std::size_t(bytes.size()) >= lengths_.size())
            lengths_.resize(std::size_t(bytes.size()) + 1);
        lengths_[std::size_t(bytes.size())] = true;
        exact_.push_back(std::move(bytes));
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
