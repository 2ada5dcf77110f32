#pragma once

#include <QString>
#include <QStringList>

// The launchd operations the listing and the switching share: running launchctl or the
// script runner, and reading a job's label.
namespace LaunchdTools
{

// A tool's run with both outputs on one pipe: everything it printed is in standardOutput
// and standardError stays empty, except when the tool could not be started at all; then
// standardError is the system's description of why and exitCode is -1.
struct CommandResult {
    QString standardOutput;
    QString standardError;
    int exitCode = -1;
    bool started = false;

    bool operator==(const CommandResult&) const = default;
};

// /bin/launchctl with exactly these arguments; no time limit.
CommandResult runLaunchctl(const QStringList& arguments);
// /usr/bin/osascript -e script; waits as long as a password prompt stays open.
CommandResult runOsascript(const QString& script);

// The property list's "Label" when it is a non-empty text, else the fallback.
QString labelFromPlist(const QString& path, const QString& fallback);

// The logged-in user's launchd domain, "gui/" and the real user id.
QString userDomain();

} // namespace LaunchdTools
