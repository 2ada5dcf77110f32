#pragma once

#include "support/FakeToolPaths.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

// Executable stand-ins for macOS tools in a folder of the test's own: each prints a fixture
// chosen by its first argument, exits with a chosen status and records the arguments of
// every call. `paths` maps each tool's macOS path to its stand-in, and /bin/sh to the real
// shell, which is the only program of the machine a script may run.
struct FakeToolAnswer {
    QByteArray output;
    int exitCode = 0;
};

class FakeMacTools
{
public:
    using Answer = FakeToolAnswer;

    explicit FakeMacTools(const QString& folder);

    // The tool answers `byFirstArgument`, or `otherwise` for any other first argument.
    void add(const QString& macPath, const QMap<QString, Answer>& byFirstArgument,
        const Answer& otherwise = {});
    // The arguments of each call of the tool so far, in order.
    QList<QStringList> calls(const QString& macPath) const;

    QString realShell() const { return shell_; }
    std::shared_ptr<FakeToolPaths> paths = std::make_shared<FakeToolPaths>();

private:
    QString standIn(const QString& macPath) const;
    QString log(const QString& macPath) const;

    QString folder_;
    QString shell_;
    int files_ = 0;
};
