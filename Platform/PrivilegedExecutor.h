#pragma once

#include "Platform/ProcessRunner.h"
#include "Platform/Seam.h"

#include <QString>
#include <QStringList>

namespace Platform
{

struct PrivilegedResult {
    enum class Status {
        Ran, // the program ran with the right; process holds what it did
        Cancelled, // the user dismissed the prompt; nothing ran
        Refused, // the right was refused or could not be asked for; nothing ran
        Unavailable, // this system has no way to ask for the right
    };
    Status status = Status::Unavailable;
    // The authorisation step's own code when it did not run the program.
    int statusCode = -1;
    ProcessResult process;
};

// Runs one program with the administrator right after one prompt. The prompt says why the
// right is wanted; where the system's prompt cannot show our text the caller logs it.
class PrivilegedExecutor
{
public:
    virtual ~PrivilegedExecutor() = default;
    virtual PrivilegedResult run(
        const QString& program, const QStringList& arguments, const QString& prompt)
        = 0;
};

// pkexec with the desktop's own authentication agent. pkexec answers 126 when the user
// dismissed its dialog and 127 when it was refused or failed; a program that itself ends
// with those codes cannot be told apart from them.
class LinuxPrivilegedExecutor : public PrivilegedExecutor
{
public:
    explicit LinuxPrivilegedExecutor(QString pkexec = QStringLiteral("/usr/bin/pkexec"));
    PrivilegedResult run(
        const QString& program, const QStringList& arguments, const QString& prompt) override;

private:
    QString pkexec_;
};

inline PrivilegedExecutor& privilegedExecutor()
{
    return Seam<PrivilegedExecutor>::get();
}

} // namespace Platform
