/*
 * Switches a launchd job in two steps, the persistent override and then the loaded state, and
 * reverses the override when the second step fails. A user agent is handled by separate launchctl
 * calls. Any other job has its path, file permissions and label checked, and both steps are then
 * folded into one shell command, so a single run with administrator rights covers them. The exit
 * code and text of that run are finally turned into a toggle result.
 */
#include "Services/Startup/StartupSwitching.h"

#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

namespace StartupSwitching
{

namespace
{

using LaunchdTools::CommandResult;
using LaunchdTools::runLaunchctl;

QString noLocation()
{
    return QStringLiteral("Nie można zlokalizować pliku konfiguracji usługi.");
}

QString noSafeConfiguration()
{
    return QStringLiteral("Brak bezpiecznej konfiguracji usługi. Przywróć ją instalatorem jej "
                          "producenta; kopia ze starej wersji Zorbelin pozostała zachowana.");
}

// Error text is preferred; ordinary output serves only when there is none.
QString outputOf(const CommandResult& result)
{
    return result.standardError.isEmpty() ? result.standardOutput : result.standardError;
}

// The path with its links resolved; a missing file keeps its name under its resolved
// folder, as a file location resolves.
QString resolved(const QString& path)
{
    const QFileInfo info(path);
    const QString whole = info.canonicalFilePath();
    if (!whole.isEmpty())
        return whole;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // When the folder does not resolve either, the absolute path is returned with its links
    // unresolved.
    return folder.isEmpty() ? info.absoluteFilePath() : QDir(folder).filePath(info.fileName());
}

StartupToggleResult toggleUserAgent(const Target& target, bool enable)
{
    const QString label = LaunchdTools::labelFromPlist(target.filePath, target.name);
    const QString domain = LaunchdTools::userDomain();
    const QString service = domain + u'/' + label;
    const QString set = enable ? QStringLiteral("enable") : QStringLiteral("disable");
    const QString undo = enable ? QStringLiteral("disable") : QStringLiteral("enable");

    // The override comes first because launchd refuses to bootstrap a job that is still disabled.
    const CommandResult overridden = runLaunchctl({ set, service });
    if (overridden.exitCode != 0)
        return StartupToggleResult::failed(outputOf(overridden));
    // print succeeds only for a job known in that domain, so its exit code tells whether the job
    // is loaded. If that already matches the request, loading or unloading again would only
    // produce an error.
    const bool loaded = runLaunchctl({ QStringLiteral("print"), service }).exitCode == 0;
    if (enable == loaded)
        return StartupToggleResult::success();
    const CommandResult change = enable
        ? runLaunchctl({ QStringLiteral("bootstrap"), domain, target.filePath })
        : runLaunchctl({ QStringLiteral("bootout"), service });
    if (change.exitCode == 0)
        return StartupToggleResult::success();
    // The outcome of the undo is ignored; the caller gets the text of the change that failed.
    runLaunchctl({ undo, service });
    return StartupToggleResult::failed(outputOf(change));
}

// The owner root and no write access for group or others: anyone else who could change the
// file could choose what root runs.
bool isSafeFile(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // The mask covers the write bits of group and others: 0644 gives 0 and passes, 0664 gives 020
    // and is refused.
    return st.st_uid == 0 && (st.st_mode & 022) == 0;
}

StartupToggleResult toggleSystemItem(const Target& target, bool enable)
{
    // Resolved once, so the checks, the label and the command all use the same path rather than a
    // link to it.
    const QString real = resolved(target.filePath);
    if (!isAllowedSystemPath(real) || !isSafeFile(real))
        return StartupToggleResult::failed(noSafeConfiguration());

    // \A and \z: a "$" would also match before a final line break.
    static const QRegularExpression labelPattern(QStringLiteral("\\A[A-Za-z0-9_.-]+\\z"));
    const QString label = LaunchdTools::labelFromPlist(real, target.name);
    if (!labelPattern.match(label).hasMatch())
        return StartupToggleResult::failed(QStringLiteral("Nieprawidłowy identyfikator usługi."));

    // Only daemons live in the system domain; system-wide agents are loaded per user, so they are
    // switched in the user's domain although the command runs as root.
    const QString domain = target.type == StartupCategory::systemDaemon
        ? QStringLiteral("system")
        : LaunchdTools::userDomain();
    QString quoted = real;
    // A path that passed the checks has no single quote, so nothing changes here; the step keeps
    // the form systemCommand requires of its caller.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    const Operation operation = enable ? Operation::enable : Operation::disable;
    // The checks leave neither a double quote nor a backslash in the command, so it needs
    // no escaping inside the script's string.
    QString script = QStringLiteral("do shell script \"");
    script += systemCommand(operation, domain, domain + u'/' + label, quoted);
    script += QStringLiteral("\" with administrator privileges");
    const CommandResult ran = LaunchdTools::runOsascript(script);
    // Decided before any text is read: the system's "No such file or directory" is not
    // the script runner's answer.
    if (!ran.started)
        return StartupToggleResult::failed(ran.standardError);
    return interpretOsascriptResult(ran, operation);
}

} // namespace

StartupToggleResult toggle(const Target& target, bool enable)
{
    if (target.filePath.isEmpty())
        return StartupToggleResult::failed(noLocation());
    if (target.type == StartupCategory::userAgent)
        return toggleUserAgent(target, enable);
    // Every category other than userAgent takes this route and needs administrator rights.
    return toggleSystemItem(target, enable);
}

bool isAllowedSystemPath(const QString& path)
{
    const QString real = resolved(path);
    // Double quotes and backslashes would also disturb the script string around the command.
    // Spaces are allowed, because the path is placed in single quotes.
    static const QString forbidden = QStringLiteral("\"'`$;&|\n\r\\<>()");
    if (std::any_of(real.begin(), real.end(), [](QChar c) { return forbidden.contains(c); }))
        return false;
    if (!real.endsWith(QLatin1String(".plist")))
        return false;
    // The shape is that of the Mac path, the system root taken off.
    const QString mac = Platform::paths().macForm(real);
    for (const char* prefix : { "/Library/LaunchAgents/", "/Library/LaunchDaemons/" }) {
        if (!mac.startsWith(QLatin1String(prefix)))
            continue;
        // "/Library/LaunchDaemons/com.example.plist" leaves "com.example.plist" and passes;
        // "sub/x.plist" is refused for its slash, and a name containing ".." is refused too.
        const QString rest = mac.mid(qsizetype(std::strlen(prefix)));
        return !rest.isEmpty() && !rest.contains(u'/') && !rest.contains(QLatin1String(".."));
    }
    return false;
}

// `domain` and `service` go between single quotes unescaped, so they must contain none. Enabling
// reads: enable && (print || bootstrap || { disable; exit 1; }), where a job already loaded ends
// the chain at print.
QString systemCommand(
    Operation operation, const QString& domain, const QString& service, const QString& quotedPath)
{
    const QString t = u'\'' + service + u'\'';
    QString command;
    if (operation == Operation::enable) {
        command += QStringLiteral("/bin/launchctl enable ") + t;
        command += QStringLiteral(" && (/bin/launchctl print ") + t;
        command += QStringLiteral(" >/dev/null 2>&1 || /bin/launchctl bootstrap '") + domain;
        command += QStringLiteral("' '") + quotedPath;
        command += QStringLiteral("' || { /bin/launchctl disable ") + t;
    } else {
        command += QStringLiteral("/bin/launchctl disable ") + t;
        // The "!" turns the test round: a job that is not loaded ends the chain with success, and
        // only a loaded one reaches bootout.
        command += QStringLiteral(" && (! /bin/launchctl print ") + t;
        command += QStringLiteral(" >/dev/null 2>&1 || /bin/launchctl bootout ") + t;
        command += QStringLiteral(" || { /bin/launchctl enable ") + t;
    }
    // Without exit 1, a successful undo would make the whole command report success. The
    // parentheses make it leave just the subshell, whose status becomes the command's.
    command += QStringLiteral("; exit 1; })");
    return command;
}

// The order of the tests matters. Cancelling is recognised even with exit code 0, and a refusal by
// system protection wins over a missing file mentioned in the same text. The text is lower-cased,
// so the phrases must be written in lower case.
StartupToggleResult interpretOsascriptResult(
    const LaunchdTools::CommandResult& result, Operation operation)
{
    if (result.exitCode == -128)
        return StartupToggleResult::cancelled();
    const QString text = (result.standardError + result.standardOutput).toLower();
    const auto says = [&text](std::initializer_list<const char*> phrases) {
        return std::any_of(phrases.begin(), phrases.end(),
            [&text](const char* phrase) { return text.contains(QLatin1String(phrase)); });
    };
    if (says({ "user canceled", "user cancelled", "(-128)" }))
        return StartupToggleResult::cancelled();
    if (result.exitCode == 0)
        return StartupToggleResult::success();
    if (says({ "operation not permitted", "rootless", "system integrity" }))
        return StartupToggleResult::systemProtected();
    // A missing file or process while disabling is not counted as a plain failure, but reported as
    // a job that may come back.
    if (operation == Operation::disable && says({ "no such file", "no such process" }))
        return StartupToggleResult::mayReturnAfterRestart();
    // A complaint that the job is "already" there means the wanted state holds, so a non-zero exit
    // code still counts as success.
    if (operation == Operation::enable && says({ "already" }))
        return StartupToggleResult::success();
    return StartupToggleResult::failed(outputOf(result));
}

} // namespace StartupSwitching
