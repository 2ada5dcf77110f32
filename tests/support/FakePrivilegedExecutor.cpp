/*
 * Runs a command meant for elevated rights as the current user, or acts out the outcome set in
 * `mode`. run() records the call, lets the test act through whilePrompting, and starts the process
 * once confined() has accepted the arguments. Script text goes through confinedScript(), and plain
 * arguments and script paths alike are compared with the folder in confinedPath().
 */
#include "support/FakePrivilegedExecutor.h"

#include "Platform/ToolPaths.h"
#include "support/ScriptPaths.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

FakePrivilegedExecutor::FakePrivilegedExecutor(QString confinement)
    : confinement_(QFileInfo(confinement).canonicalFilePath())
{
    const Platform::LinuxToolPaths tools;
    for (const char* tool : { "/bin/sh", "/bin/mv", "/bin/mkdir", "/bin/rmdir", "/usr/sbin/chown",
             "/usr/bin/grep", "/usr/bin/curl", "/usr/bin/sqlite3" })
        if (const auto path = tools.tool(QString::fromLatin1(tool)))
            programs << *path;
}

QList<FakePrivilegedExecutor::Call> FakePrivilegedExecutor::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakePrivilegedExecutor::confinedPath(const QString& path) const
{
    const QString resolved = resolvedAsFarAsItExists(path);
    // The added slash keeps out neighbours that share a prefix: with /tmp/a as the folder,
    // /tmp/a/b passes and /tmp/ab does not.
    return resolved == confinement_ || resolved.startsWith(confinement_ + u'/');
}

bool FakePrivilegedExecutor::confinedScript(const QString& script) const
{
    for (const QString& path : absolutePathsIn(script)) {
        if (programs.contains(path) || path == QStringLiteral("/dev/null")
            || path.startsWith(QStringLiteral("/dev/fd/")))
            continue;
        if (!confinedPath(path))
            return false;
    }
    return true;
}

bool FakePrivilegedExecutor::confined(const QStringList& arguments) const
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Asked first, so an argument marked as data is skipped even after "-c" or with a leading
        // slash.
        if (isDataArgument && isDataArgument(i))
            continue;
        const QString& argument = arguments[i];
        if (i > 0 && arguments[i - 1] == QStringLiteral("-c")) {
            if (!confinedScript(argument))
                return false;
            continue;
        }
        if (argument.startsWith(u'/') && !confinedPath(argument))
            return false;
    }
    // With an empty confinement the prefix in confinedPath() is just "/", which every absolute
    // path matches, so such a command is refused here.
    return !confinement_.isEmpty();
}

Platform::PrivilegedResult FakePrivilegedExecutor::run(
    const QString& program, const QStringList& arguments, const QString& prompt)
{
    {
        std::lock_guard lock(mutex_);
        calls_.append({ program, arguments, prompt });
    }
    // The lock is already released, so the callback may read calls(). It comes before the path
    // check, which then resolves links as the callback left them.
    if (whilePrompting)
        whilePrompting();
    using Status = Platform::PrivilegedResult::Status;
    Platform::PrivilegedResult result;
    switch (mode) {
    case Mode::Cancel:
        result.status = Status::Cancelled;
        result.statusCode = 126;
        return result;
    case Mode::Refuse:
        result.status = Status::Refused;
        result.statusCode = 127;
        return result;
    case Mode::Unavailable:
        return result;
    case Mode::RunForReal:
        break;
    }
    if (!confined(arguments)) {
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller still gets a
        // refusal like the one in Mode::Refuse.
        ADD_FAILURE() << "privileged command reaches outside " << confinement_.toStdString() << ": "
                      << arguments.join(u' ').toStdString();
        result.status = Status::Refused;
        result.statusCode = 127;
        return result;
    }
    result.status = Status::Ran;
    // Zero here says that the command was run; its own exit code is in `process`, so a command
    // that fails still leaves this at 0.
    result.statusCode = 0;
    result.process = Platform::LinuxProcessRunner().run(program, arguments);
    return result;
}
