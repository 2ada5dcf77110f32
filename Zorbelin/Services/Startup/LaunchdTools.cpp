/*
 * Runs macOS command-line tools, waiting for each to end, and reads job labels from property
 * lists. Both runners go through runTool(), which looks up the tool's path and turns a failed
 * start into the same CommandResult as a finished run, so callers need to look at started before
 * they make anything of exitCode.
 */
#include "Services/Startup/LaunchdTools.h"

#include "Platform/ProcessRunner.h"
#include "Platform/PropertyList.h"
#include "Platform/SystemErrorText.h"
#include "Platform/ToolPaths.h"
#include "Services/Core/AppLogger.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace LaunchdTools
{

namespace
{

// The reason in Polish, as it may reach the user through a notice or an error report; the
// system's own words stay in the log.
CommandResult notStarted(const QString& tool, const QString& reason, const QString& systemText)
{
    AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("startup"),
        QStringLiteral("Nie uruchomiono ") + tool + QStringLiteral(": ") + systemText);
    return { QString(), reason, -1, false };
}

CommandResult runTool(const QString& macPath, const QStringList& arguments)
{
    // A system without the tool fails to start it, as a missing program would.
    const std::optional<QString> tool = Platform::toolPaths().tool(macPath);
    if (!tool)
        return notStarted(
            macPath, Platform::systemErrorText(ENOENT), Platform::systemErrorLogText(ENOENT));
    Platform::ProcessOptions options;
    options.mergeErrorIntoOutput = true;
    const Platform::ProcessResult result = Platform::processRunner().run(*tool, arguments, options);
    if (!result.started)
        return notStarted(*tool, result.startError, result.startErrorSystemText);
    // Output that cannot be decoded becomes an empty text, so an empty standardOutput does not
    // prove that the tool printed nothing.
    const QString output
        = Platform::decodeOutput(result.standardOutput, Platform::OutputDecoding::EmptyOnInvalid)
              .value_or(QString());
    return { output, QString(), result.exitCode, true };
}

} // namespace

CommandResult runLaunchctl(const QStringList& arguments)
{
    return runTool(QStringLiteral("/bin/launchctl"), arguments);
}

CommandResult runOsascript(const QString& script)
{
    return runTool(QStringLiteral("/usr/bin/osascript"), { QStringLiteral("-e"), script });
}

QString labelFromPlist(const QString& path, const QString& fallback)
{
    const std::optional<Platform::PlistValue> plist = Platform::PropertyList::readFile(path);
    // An unreadable file and a root that is no dictionary end at the fallback just as a missing
    // label does; the caller cannot tell them apart.
    if (!plist || plist->type() != Platform::PlistValue::Type::dictionary)
        return fallback;
    const std::optional<QString> label = (*plist)[QStringLiteral("Label")].toString();
    return label && !label->isEmpty() ? *label : fallback;
}

QString userDomain()
{
    // For user id 501 this gives gui/501.
    return QStringLiteral("gui/") + QString::number(::getuid());
}

} // namespace LaunchdTools
