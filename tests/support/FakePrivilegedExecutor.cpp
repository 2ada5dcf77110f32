#include "support/FakePrivilegedExecutor.h"

#include "Platform/ToolPaths.h"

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

// Where a path may begin in a script: after a blank, a quote or an operator.
bool startsWord(QChar before)
{
    return before.isSpace() || QStringView(u"\"'=;|&(<>`").contains(before);
}

bool endsWord(QChar c)
{
    return c.isSpace() || QStringView(u"\"';|&()<>`").contains(c);
}

// Every absolute path written in a script's text, as far as a word goes.
QStringList absolutePathsIn(const QString& script)
{
    QStringList found;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != u'/' || (i > 0 && !startsWord(script[i - 1])))
            continue;
        qsizetype end = i;
        while (end < script.size() && !endsWord(script[end]))
            ++end;
        found << script.mid(i, end - i);
        i = end;
    }
    return found;
}

} // namespace

FakePrivilegedExecutor::FakePrivilegedExecutor(QString confinement)
    : confinement_(QFileInfo(confinement).canonicalFilePath())
{
    const Platform::LinuxToolPaths tools;
    for (const char* tool : { "/bin/sh", "/bin/mv", "/bin/mkdir", "/bin/rmdir", "/usr/sbin/chown",
             "/usr/bin/grep", "/usr/bin/curl", "/usr/bin/sqlite3" })
        if (const auto path = tools.tool(QString::fromLatin1(tool)))
            programs << *path;
}

QList<FakePrivilegedExecutor::Call> FakePrivilegedExecutor::calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakePrivilegedExecutor::confinedPath(const QString& path) const
{
    const QString resolved = resolvedAsFarAsItExists(path);
    return resolved == confinement_ || resolved.startsWith(confinement_ + u'/');
}

bool FakePrivilegedExecutor::confinedScript(const QString& script) const
{
    for (const QString& path : absolutePathsIn(script)) {
        if (programs.contains(path) || path == QStringLiteral("/dev/null")
            || path.startsWith(QStringLiteral("/dev/fd/")))
            continue;
        if (!confinedPath(path))
            return false;
    }
    return true;
}

bool FakePrivilegedExecutor::confined(const QStringList& arguments) const
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (isDataArgument && isDataArgument(i))
            continue;
        const QString& argument = arguments[i];
        if (i > 0 && arguments[i - 1] == QStringLiteral("-c")) {
            if (!confinedScript(argument))
                return false;
            continue;
        }
        if (argument.startsWith(u'/') && !confinedPath(argument))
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
