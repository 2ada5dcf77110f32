#include "Services/Core/AdminRunner.h"

#include "Foundation/WorkerPool.h"
#include "Platform/PrivilegedExecutor.h"
#include "Services/Core/AppLogger.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace
{

// Waiting for a person at a password prompt must not hold a thread of the shared pool.
QThreadPool& adminPool()
{
    return WorkerPool::named(QStringLiteral("admin"), { .maxThreads = 4, .keepThreads = true });
}

} // namespace

QFuture<AdminRunner::Result> AdminRunner::run(
    const QString& tool, const QStringList& arguments, const QString& prompt)
{
    return QtConcurrent::run(&adminPool(), &AdminRunner::runSync, tool, arguments, prompt);
}

AdminRunner::Result AdminRunner::runSync(
    const QString& tool, const QStringList& arguments, const QString& prompt)
{
    using Status = Platform::PrivilegedResult::Status;
    const auto executor = Platform::Seam<Platform::PrivilegedExecutor>::current();
    // The system's prompt here cannot show our sentence, so the log keeps what was asked.
    AppLogger::shared().write(
        QStringLiteral("INFO"), QStringLiteral("Admin"), QStringLiteral("Admin prompt: ") + prompt);
    const Platform::PrivilegedResult outcome = executor->run(tool, arguments, prompt);

    Result result;
    switch (outcome.status) {
    case Status::Unavailable:
        break;
    case Status::Cancelled:
        result.cancelled = true;
        break;
    case Status::Refused:
        result.exitCode = outcome.statusCode;
        break;
    case Status::Ran:
        if (!outcome.process.started)
            break;
        result.standardOutput = Platform::decodeOutput(
            outcome.process.standardOutput, Platform::OutputDecoding::Repair)
                                    .value_or(QString());
        result.exitCode = outcome.process.exitCode;
        break;
    }
    return result;
}
