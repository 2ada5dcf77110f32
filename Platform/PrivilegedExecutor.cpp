/*
 * Runs a program through pkexec and sorts the outcome into a status. The pkexec path is checked
 * first, then the process runner starts it, and its exit code decides between a dismissed prompt,
 * a refusal and a run.
 */
#include "Platform/PrivilegedExecutor.h"

#include "Platform/ToolPaths.h"

namespace Platform
{

template <> std::shared_ptr<PrivilegedExecutor> Seam<PrivilegedExecutor>::makeDefault()
{
    return std::make_shared<LinuxPrivilegedExecutor>();
}

namespace
{

constexpr int kPromptDismissed = 126;
constexpr int kNotAuthorised = 127;

PrivilegedResult notRun(PrivilegedResult::Status status, int code)
{
    PrivilegedResult result;
    result.status = status;
    result.statusCode = code;
    return result;
}

} // namespace

LinuxPrivilegedExecutor::LinuxPrivilegedExecutor(QString pkexec)
    : pkexec_(std::move(pkexec))
{
}

PrivilegedResult LinuxPrivilegedExecutor::run(
    const QString& program, const QStringList& arguments, const QString&)
{
    if (!toolPaths().isExecutable(pkexec_))
        return notRun(PrivilegedResult::Status::Unavailable, -1);

    // Keeps pkexec from falling back to its own text prompt when no agent is registered.
    QStringList command { QStringLiteral("--disable-internal-agent"), program };
    command += arguments;
    ProcessResult process = processRunner().run(pkexec_, command);
    if (!process.started)
        return notRun(PrivilegedResult::Status::Unavailable, -1);
    if (!process.crashed && process.exitCode == kPromptDismissed)
        return notRun(PrivilegedResult::Status::Cancelled, process.exitCode);
    if (!process.crashed && process.exitCode == kNotAuthorised)
        return notRun(PrivilegedResult::Status::Refused, process.exitCode);

    // Ran does not mean success: a non-zero exit, a crash or a time-out also lands here, so
    // callers must look at process.
    PrivilegedResult result;
    result.status = PrivilegedResult::Status::Ran;
    result.statusCode = 0;
    result.process = std::move(process);
    return result;
}

} // namespace Platform
