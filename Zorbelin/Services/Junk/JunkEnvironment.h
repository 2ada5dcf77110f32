#pragma once

#include "Platform/Paths.h"
#include "Platform/Trash.h"
#include "Platform/Volumes.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

// What the junk cleaner asks of the rest of the system. standard() wires the application's
// own services; tests give a fake Mac, a privacy guard of their own and a Trash they watch.
struct JunkEnvironment {
    std::shared_ptr<const Platform::Paths> paths;
    std::shared_ptr<const Platform::Volumes> volumes;
    // Whether reading a location could raise a privacy prompt.
    std::function<bool(const QString& path)> isProtected;
    std::function<bool()> isSandboxed;
    // The name to show for a folder of the user's log folder.
    std::function<QString(const QString& folderName)> friendlyName;
    // Moves an item, named by the file system's bytes, to the Trash: its new location
    // (`nativeLocation`), or why it did not move.
    std::function<Platform::TrashResult(const QByteArray& path)> moveToTrash;
    // An error line of the cleaner's log category.
    std::function<void(const QString& message)> logError;
    uid_t userId = 0;

    static JunkEnvironment standard();
};
