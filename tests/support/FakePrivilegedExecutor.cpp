#include "support/FakePrivilegedExecutor.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

// The path with links resolved as far as it exists; the rest as written.
QString resolvedAsFarAsItExists(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : QDir(canonical).filePath(rest);
}

} // namespace

FakePrivilegedExecutor::FakePrivilegedExecutor(QString confinement)
    : confinement_(QFileInfo(confinement).canonicalFilePath())
{
}

QList<FakePrivilegedExecutor::Call> FakePrivilegedExecutor::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakePrivilegedExecutor::confined(const QStringList& arguments) const
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0 && arguments[i - 1] == QStringLiteral("-c"))
            continue;
        const QString& argument = arguments[i];
        if (!argument.startsWith(u'/'))
            continue;
        const QString resolved = resolvedAsFarAsItExists(argument);
        if (resolved != confinement_ && !resolved.startsWith(confinement_ + u'/'))
            return false;
    }
    return !confinement_.isEmpty();
}

Platform::PrivilegedResult FakePrivilegedExecutor::run(
    const QString& program, const QStringList& arguments, const QString& prompt)
{
    {
        std::lock_guard lock(mutex_);
        calls_.append({ program, arguments, prompt });
    }
    if (whilePrompting)
        whilePrompting();
    using Status = Platform::PrivilegedResult::Status;
    Platform::PrivilegedResult result;
    switch (mode) {
    case Mode::Cancel:
        result.status = Status::Cancelled;
        result.statusCode = 126;
        return result;
    case Mode::Refuse:
        result.status = Status::Refused;
        result.statusCode = 127;
        return result;
    case Mode::Unavailable:
        return result;
    case Mode::RunForReal:
        break;
    }
    if (!confined(arguments)) {
        ADD_FAILURE() << "privileged command reaches outside " << confinement_.toStdString() << ": "
                      << arguments.join(u' ').toStdString();
        result.status = Status::Refused;
        result.statusCode = 127;
        return result;
    }
    result.status = Status::Ran;
    result.statusCode = 0;
    result.process = Platform::LinuxProcessRunner().run(program, arguments);
    return result;
}
