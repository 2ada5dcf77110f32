#pragma once

#include "Platform/PrivilegedExecutor.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <mutex>

// Answers as the system would: runs the command for real, as the test's own user, or acts
// out a dismissed prompt, a refusal or a missing facility. Every absolute path among the
// arguments, and every one written in a shell script's text (after "-c"), must lie inside
// the confinement folder, links resolved; a command reaching outside is not run and fails
// the test. A script may still run the system's own tools (`programs`) and name its own
// descriptors (/dev/fd/…, /dev/null).
class FakePrivilegedExecutor : public Platform::PrivilegedExecutor
{
public:
    enum class Mode { RunForReal, Cancel, Refuse, Unavailable };
    struct Call {
        QString program;
        QStringList arguments;
        QString prompt;
    };

    explicit FakePrivilegedExecutor(QString confinement);

    Mode mode = Mode::RunForReal;
    // Runs while the prompt would be up, after the call is recorded and before the command
    // runs: what the user's other programs may do meanwhile.
    std::function<void()> whilePrompting;
    // Arguments the command takes as data, never as paths (a network name "/x"); by their
    // place in the argument list.
    std::function<bool(qsizetype index)> isDataArgument;
    // Programs a script may run from where they are: the tools this system has.
    QStringList programs;

    QList<Call> calls() const;
    Platform::PrivilegedResult run(
        const QString& program, const QStringList& arguments, const QString& prompt) override;

private:
    bool confined(const QStringList& arguments) const;
    bool confinedPath(const QString& path) const;
    bool confinedScript(const QString& script) const;

    QString confinement_;
    mutable std::mutex mutex_;
    QList<Call> calls_;
};
