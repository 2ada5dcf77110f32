#pragma once

#include "Platform/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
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
    // Ended on its caller's stop or by LinuxProcessRunner::endAll before it was done.
    bool stopped = false;
    QByteArray standardOutput;
    QByteArray standardError;

    bool succeeded() const { return started && !crashed && !timedOut && !stopped && exitCode == 0; }
};

struct ProcessOptions {
    // No child runs for ever: one its caller gives no deadline of its own still ends after
    // this (a person at an administrator's prompt, a long maintenance script).
    static constexpr std::chrono::minutes longestRun { 10 };

    // Killed (SIGKILL, with everything it started) after this long; longestRun when none.
    std::optional<std::chrono::milliseconds> timeout;
    // Asked while the child runs, at least every stopPollInterval; true ends it as a
    // time-out does, and the result says stopped. Called on the runner's thread.
    std::function<bool()> stopRequested;
    static constexpr std::chrono::milliseconds stopPollInterval { 100 };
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

    // For the way out: ends every child that any runner of this kind has under way (each
    // of those runs returns stopped) and starts none from then on, so no child outlives the
    // program. Waits up to `bound` for every such run to have reaped its child; true when
    // all did. Safe from any thread.
    static bool endAll(std::chrono::milliseconds bound);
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
