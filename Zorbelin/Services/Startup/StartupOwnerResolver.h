#pragma once

#include "Services/Startup/InstalledAppRef.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThreadPool;
class StartupItem;

namespace Platform
{
class Paths;
}

// Tells which installed application (the path of its ".app" bundle) owns a startup item,
// from the item's property-list path, the program the job runs, its label and display
// name, and an index of the applications in the standard application folders.
//
// The index is built once per resolver and never refreshed; each property-list path is
// resolved once and its answer, none included, kept for the life of the resolver.
class StartupOwnerResolver
{
public:
    // What the resolver reads of a startup item.
    struct ItemFacts {
        // The property list's absolute path; also the key its answer is kept under.
        QString filePath;
        // The job's label.
        QString name;
        QString displayName;
    };

    using IndexBuilder = std::function<std::vector<InstalledAppRef>()>;

    // The one resolver of the process, on the folders of Platform::paths() at first use.
    static StartupOwnerResolver& shared();
    // Builds the shared resolver's index on a background thread of low priority and
    // returns at once. A request that comes first, or meanwhile, waits for the same build.
    static void prewarm();

    // Looks in the system root and home of `paths`, read now.
    explicit StartupOwnerResolver(const Platform::Paths& paths);
    // `buildIndex` makes the index in place of the scan of the application folders.
    StartupOwnerResolver(const Platform::Paths& paths, IndexBuilder buildIndex);

    StartupOwnerResolver(const StartupOwnerResolver&) = delete;
    StartupOwnerResolver& operator=(const StartupOwnerResolver&) = delete;

    // The owner's bundle path, or none. Blocks while it resolves an item it has not seen.
    std::optional<QString> appPath(const ItemFacts& item);
    std::optional<QString> appPath(const StartupItem& item);

    // Hands the building of the index to `pool` and returns at once.
    void warmUp(QThreadPool& pool);

    // The bundles of "/Applications", "/System/Applications", "/Applications/Utilities"
    // (under the system root) and ~/Applications, each with one level of subfolders, in
    // scanning order; repeats are kept.
    static std::vector<InstalledAppRef> scanInstalledApps(const Platform::Paths& paths);

private:
    struct Index;

    std::optional<QString> resolve(const ItemFacts& item);

    QString systemRoot_;
    // Shared with a warm-up still running, so a resolver may go while its index is built.
    std::shared_ptr<Index> index_;

    // Guards the cache and is held through a resolution, so no item is resolved twice.
    QMutex lock_;
    QHash<QString, std::optional<QString>> cache_;
};
