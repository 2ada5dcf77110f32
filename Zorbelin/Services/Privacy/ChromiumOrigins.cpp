#include "Services/Privacy/ChromiumOrigins.h"

#include "Platform/RegularFile.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/Privacy/PrivacyMeasure.h"

#include <QByteArrayMatcher>

#include <algorithm>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ChromiumOrigins
{

namespace
{

using FileWalk::RawPath::join;

// The scheme as the browser writes an extension's origin in its stores' keys and indexes
// ("chrome-extension://<id>/") and in the names of its per-origin folders.
constexpr char kExtensionScheme[] = "chrome-extension";
constexpr char kExtensionFolderPrefix[] = "chrome-extension_";

// What is read of one shared store at most. A profile's LevelDB and index files are a few
// megabytes; a store past this is not read through and counts as holding an extension's
// data, so it stays.
constexpr qint64 kReadBudget = 256LL * 1024 * 1024;
constexpr qint64 kChunk = 1024 * 1024;

bool isExtensionFolder(const QByteArray& name)
{
    return name.startsWith(kExtensionFolderPrefix);
}

QList<QByteArray> originNamesIn(const QByteArray& folder)
{
    const std::optional<Platform::HeldFolder> held = PrivacyMeasure::openFolder(folder);
    if (!held)
        return {};
    QList<QByteArray> names
        = FileWalk::listNames(held->descriptor(), true).value_or(QList<QByteArray> {});
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the open file holds the scheme, read in chunks that overlap by the scheme's length
// so a mention split between two is found. False with `whole` cleared when it cannot be read
// to its end within what is left of the budget.
bool fileMentions(int fd, qint64& budget, bool& whole)
{
    static const QByteArrayMatcher matcher { QByteArray(kExtensionScheme) };
    constexpr qsizetype overlap = sizeof(kExtensionScheme) - 2;
    QByteArray window;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), size_t(chunk.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            whole = false;
            return false;
        }
        if (got == 0)
            return false;
        budget -= got;
        if (budget < 0) {
            whole = false;
            return false;
        }
        window.append(chunk.constData(), got);
        if (matcher.indexIn(window) >= 0)
            return true;
        window = window.right(overlap);
    }
}

// Whether a store's own files (a file, or the files directly in a folder: a LevelDB, a disk
// cache, a cache's index) name an extension's origin. A store that cannot be read through
// counts as naming one. Their formats keep the keys' text as written, at least once per
// block, so a plain search finds the scheme without parsing them.
bool namesExtension(const QByteArray& path)
{
    qint64 budget = kReadBudget;
    bool whole = true;
    struct stat facts {
    };
    if (::lstat(path.constData(), &facts) != 0)
        return false;
    if (S_ISREG(facts.st_mode)) {
        const Platform::Descriptor file = Platform::FileSystem::openRegularFile(path, false);
        return !file || fileMentions(file.get(), budget, whole) || !whole;
    }
    if (!S_ISDIR(facts.st_mode))
        return false;
    const std::optional<Platform::HeldFolder> held = PrivacyMeasure::openFolder(path);
    if (!held)
        return true;
    const std::optional<QList<QByteArray>> names = FileWalk::listNames(held->descriptor(), true);
    if (!names)
        return true;
    for (const QByteArray& name : *names) {
        struct stat entry {
        };
        if (::fstatat(held->descriptor(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(entry.st_mode))
            continue;
        const Platform::Descriptor file
            = Platform::FileSystem::openRegularFile(held->descriptor(), name.constData(), false);
        if (!file || fileMentions(file.get(), budget, whole) || !whole)
            return true;
    }
    return false;
}

// One part of a store: whether it stays, or the parts of it that go (a store within it).
struct StorePart {
    bool staysWhole = false;
    QList<QByteArray> moved;
};

// The store whole when none of its parts stays, else the parts that go.
StorePart splitStore(const QByteArray& store,
    const std::function<StorePart(const QByteArray&, const QByteArray&)>& judge)
{
    QList<QByteArray> moved;
    bool anyStays = false;
    for (const QByteArray& name : originNamesIn(store)) {
        const QByteArray path = join(store, name);
        StorePart part = judge(name, path);
        if (part.staysWhole)
            anyStays = true;
        else if (part.moved != QList<QByteArray> { path })
            anyStays = true;
        if (!part.staysWhole)
            moved << part.moved;
    }
    if (!anyStays)
        return { false, { store } };
    return { moved.isEmpty(), moved };
}

StorePart partGoes(const QByteArray& path)
{
    return { false, { path } };
}

StorePart partStays()
{
    return { true, {} };
}

// A part named after an extension's origin, or one of the store's shared parts that holds
// such an origin, stays; any other part goes.
StorePart byOrigin(
    const QByteArray& name, const QByteArray& path, std::initializer_list<const char*> shared)
{
    if (isExtensionFolder(name))
        return partStays();
    for (const char* store : shared)
        if (name == store && namesExtension(path))
            return partStays();
    return partGoes(path);
}

StorePart serviceWorker(const QByteArray& folder)
{
    // The workers' registrations and their scripts serve every origin: with an extension's
    // worker among them neither goes. Each origin keeps its own folder of caches, whose
    // index names the origin.
    const bool extensionWorker = namesExtension(join(folder, "Database"));
    return splitStore(folder, [extensionWorker](const QByteArray& name, const QByteArray& path) {
        if (name == "Database" || name == "ScriptCache")
            return extensionWorker ? partStays() : partGoes(path);
        if (name == "CacheStorage")
            return splitStore(path, [](const QByteArray&, const QByteArray& origin) {
                return namesExtension(origin) ? partStays() : partGoes(origin);
            });
        return partGoes(path);
    });
}

} // namespace

QList<QByteArray> movedOf(const QByteArray& path, const QByteArray& entry)
{
    const auto origins = [&path](std::initializer_list<const char*> shared) {
        return splitStore(path, [shared](const QByteArray& name, const QByteArray& part) {
            return byOrigin(name, part, shared);
        }).moved;
    };
    if (entry == "IndexedDB")
        return origins({});
    if (entry == "databases")
        return origins({ "Databases.db", "Databases.db-journal" });
    if (entry == "Local Storage")
        return origins({ "leveldb" });
    if (entry == "File System") {
        // Its index maps origins to numbered folders: with an extension among them, which
        // folder is whose cannot be told from the names, and none goes.
        if (namesExtension(join(path, "Origins")))
            return {};
        return origins({});
    }
    if (entry == "Service Worker")
        return serviceWorker(path).moved;
    // Extensions' own storage partitions.
    if (entry == "Storage")
        return splitStore(path, [](const QByteArray& name, const QByteArray& part) {
            return name == "ext" ? partStays() : partGoes(part);
        }).moved;
    return { path };
}

} // namespace ChromiumOrigins
