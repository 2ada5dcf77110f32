#pragma once

#include "Platform/PrivilegedExecutor.h"

#include <QList>

#include <functional>
#include <mutex>

// Answers as the system would: runs the command for real, as the test's own user, or acts
// out a dismissed prompt, a refusal or a missing facility. Every absolute path among the
// arguments (a shell script's text aside) must lie inside the confinement folder, links
// resolved; a command reaching outside is not run and fails the test.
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

    QList<Call> calls() const;
    Platform::PrivilegedResult run(
        const QString& program, const QStringList& arguments, const QString& prompt) override;

private:
    bool confined(const QStringList& arguments) const;

    QString confinement_;
    mutable std::mutex mutex_;
    QList<Call> calls_;
};
