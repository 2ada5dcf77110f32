#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

// Runs one tool with the administrator right after one prompt, so callers batch their work
// (usually /bin/sh with a script) into one call. Every call asks again; overlapping calls
// ask twice.
class AdminRunner
{
public:
    struct Result {
        // What the tool wrote to standard output, invalid UTF-8 repaired; empty when it did
        // not run.
        QString standardOutput;
        // The tool's exit code (128 + the signal when a signal ended it), else -1 or the
        // authorisation step's own code.
        int exitCode = -1;
        // Only when the user dismissed the prompt.
        bool cancelled = false;
        bool operator==(const Result&) const = default;
    };

    // The caller is never blocked: the prompt and the tool run on a pool of their own.
    static QFuture<Result> run(
        const QString& tool, const QStringList& arguments, const QString& prompt);

private:
    static Result runSync(const QString& tool, const QStringList& arguments, const QString& prompt);
};
