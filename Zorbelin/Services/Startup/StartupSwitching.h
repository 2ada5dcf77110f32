#pragma once

#include "Models/StartupCategory.h"
#include "Models/StartupToggleResult.h"
#include "Services/Startup/LaunchdTools.h"

#include <QString>

// Switching one launchd job on or off. A job of the user's own LaunchAgents folder is
// switched with launchctl as the user; the others by one shell command run as root through
// the script runner, after checks that keep a hostile property list from reaching it: its
// path and label become part of that command. Blocking; each call is independent.
namespace StartupSwitching
{

// What a switch needs of an item, copied so the work may run on any thread.
struct Target {
    QString filePath;
    // The fallback label.
    QString name;
    StartupCategory type = StartupCategory::userAgent;
};

enum class Operation { enable, disable };

StartupToggleResult toggle(const Target& target, bool enable);

// Whether a path, its links resolved, names a property list directly inside one of the two
// system launchd folders, with no character the shell would read.
bool isAllowedSystemPath(const QString& path);

// The root command that sets the override for `service` (domain/label) and then loads or
// unloads the job to match, restoring the override when that fails. `quotedPath` is the
// property list's path with each single quote already escaped for single quotes.
QString systemCommand(
    Operation operation, const QString& domain, const QString& service, const QString& quotedPath);

StartupToggleResult interpretOsascriptResult(
    const LaunchdTools::CommandResult& result, Operation operation);

} // namespace StartupSwitching
