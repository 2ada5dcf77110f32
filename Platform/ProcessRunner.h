#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace Platform
{

struct ProcessResult {
    // False when the program could not be started; nothing else is then meaningful and
    // startError says why, in Polish, as it may reach the user; startErrorSystemText keeps
    // the system's own words for the log. Decided before any output is looked at.
    bool started = false;
    QString startError;
    QString startErrorSystemText;
    // The exit status from waitpid on the child's own pid; a child ended by a signal
    // reports 128 + the signal number and crashed = true.
    int exitCode = -1;
    bool crashed = false;
    bool timedOut = false;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return started && !crashed && !timedOut && exitCode == 0; }
};

struct ProcessOptions {
    // Killed (SIGKILL) after this long; none waits for ever.
    std::optional<std::chrono::milliseconds> timeout;
    // Written to the child's standard input, which is /dev/null when none.
    std::optional<QByteArray> standardInput;
    // Standard error goes to the same pipe as standard output, so what the tool prints
    // lands in standardOutput in the order it was written and standardError stays empty.
    bool mergeErrorIntoOutput = false;
};

// Runs a program by absolute path with an argument list, never through a shell. Safe to
// use from any thread.
class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    virtual ProcessResult run(
        const QString& program, const QStringList& arguments, const ProcessOptions& options = {})
        = 0;
};

// posix_spawn, pipes read with poll, waitpid on the child's pid.
class LinuxProcessRunner : public ProcessRunner
{
public:
    ProcessResult run(const QString& program, const QStringList& arguments,
        const ProcessOptions& options = {}) override;
};

// The three ways of decoding a tool's output that callers need.
enum class OutputDecoding {
    Repair, // invalid UTF-8 sequences become U+FFFD
    EmptyOnInvalid, // invalid UTF-8 gives empty text
    Reject, // invalid UTF-8 gives none
};
std::optional<QString> decodeOutput(const QByteArray& bytes, OutputDecoding decoding);

inline ProcessRunner& processRunner()
{
    return Seam<ProcessRunner>::get();
}

} // namespace Platform
