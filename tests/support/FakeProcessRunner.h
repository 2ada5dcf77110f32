#pragma once

#include "Platform/ProcessRunner.h"
#include "support/TestFixtures.h"

#include <QFile>
#include <QList>

#include <functional>
#include <mutex>

// Records every call and answers from scripted rules, first match wins. A call no rule
// answers is reported as not started, so a test never mistakes silence for success.
class FakeProcessRunner : public Platform::ProcessRunner
{
public:
    struct Call {
        QString program;
        QStringList arguments;
        Platform::ProcessOptions options;
    };
    using Rule = std::function<std::optional<Platform::ProcessResult>(const Call&)>;

    void addRule(Rule rule)
    {
        std::lock_guard lock(mutex_);
        rules_.append(std::move(rule));
    }

    // Answers every call of one program.
    void respond(const QString& program, const Platform::ProcessResult& result)
    {
        addRule([program, result](const Call& call) -> std::optional<Platform::ProcessResult> {
            if (call.program != program)
                return std::nullopt;
            return result;
        });
    }

    QList<Call> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    Platform::ProcessResult run(const QString& program, const QStringList& arguments,
        const Platform::ProcessOptions& options = {}) override
    {
        std::lock_guard lock(mutex_);
        const Call call { program, arguments, options };
        calls_.append(call);
        for (const Rule& rule : rules_)
            if (auto answer = rule(call))
                return merged(*answer, options);
        Platform::ProcessResult none;
        none.startError = QStringLiteral("no scripted answer for %1").arg(program);
        return none;
    }

    // A tool that ran and printed the given bytes.
    static Platform::ProcessResult exited(
        int exitCode, const QByteArray& standardOutput = {}, const QByteArray& standardError = {})
    {
        Platform::ProcessResult result;
        result.started = true;
        result.exitCode = exitCode;
        result.standardOutput = standardOutput;
        result.standardError = standardError;
        return result;
    }

    // A recorded tool output kept under tests/fixtures/ ("diskutil/info-disk0.plist").
    static QByteArray fixture(const QString& relativePath)
    {
        QFile file(testFixture(relativePath));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    // A tool asked to share one pipe for both outputs prints its errors into standard
    // output, as the real runner delivers them.
    static Platform::ProcessResult merged(
        Platform::ProcessResult result, const Platform::ProcessOptions& options)
    {
        if (options.mergeErrorIntoOutput && result.started) {
            result.standardOutput.append(result.standardError);
            result.standardError.clear();
        }
        return result;
    }

    mutable std::mutex mutex_;
    QList<Rule> rules_;
    QList<Call> calls_;
};
