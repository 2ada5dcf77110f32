#pragma once

#include "Platform/ProcessRunner.h"

#include <QStringList>

#include <mutex>

// Runs commands for real, as the test's own user, as long as every absolute path among the
// arguments and in a shell script's text (after "-c") lies inside the confinement folder or
// is one of `programs`; a command reaching outside is not run and fails the test. For
// scripts that must run the test's fake tools and nothing of the machine's.
class ConfinedProcessRunner : public Platform::ProcessRunner
{
public:
    ConfinedProcessRunner(QString confinement, QStringList programs);

    // The scripts run so far, in order.
    QStringList scripts() const;

    Platform::ProcessResult run(const QString& program, const QStringList& arguments,
        const Platform::ProcessOptions& options = {}) override;

private:
    bool confinedPath(const QString& path) const;

    QString confinement_;
    QStringList programs_;
    mutable std::mutex mutex_;
    QStringList scripts_;
};
