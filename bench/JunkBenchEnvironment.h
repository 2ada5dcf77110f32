#pragma once

// The junk engine's surroundings for a benchmark: a generated home under a generated root,
// this machine's volumes, nothing protected and nothing moved for real.
#include "Platform/Volumes.h"
#include "Services/Junk/SafeTrashCleaner.h"
#include "support/FakePaths.h"

#include <memory>
#include <optional>

#include <unistd.h>

inline JunkEnvironment junkBenchEnvironment(const QString& root, const QString& home)
{
    auto paths = std::make_shared<FakePaths>();
    paths->homeFolder = home;
    paths->root = root;
    paths->macTemporaryFolder = root + QStringLiteral("/private/var/folders/T");
    JunkEnvironment env;
    env.paths = paths;
    env.volumes = std::make_shared<Platform::LinuxVolumes>();
    env.isProtected = [](const QString&) { return false; };
    env.isSandboxed = [] { return false; };
    env.friendlyName = [](const QString& name) { return name; };
    env.moveToTrash = [](const QByteArray&) { return Platform::TrashResult {}; };
    env.logError = [](const QString&) {};
    env.userId = ::getuid();
    return env;
}
