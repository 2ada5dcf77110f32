/*
 * Builds small shell scripts that play macOS tools, and reads back how they were called. For each
 * tool, add() stores the answers in files, writes a script that logs its arguments and prints the
 * file chosen by the first one, and registers that script in `paths`. calls() later parses the log
 * the script has appended to. Scripts, answers and logs live in the three folders the constructor
 * makes.
 */
#include "support/FakeMacTools.h"

#include "Platform/ToolPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

QString quoted(const QString& text)
{
    QString inner = text;
    // A single quote cannot be escaped within single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    inner.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + inner + u'\'';
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

FakeMacTools::FakeMacTools(const QString& folder)
    : folder_(folder)
    , shell_(Platform::LinuxToolPaths().tool(QStringLiteral("/bin/sh")).value_or(QString()))
{
    QDir().mkpath(folder_ + QStringLiteral("/bin"));
    QDir().mkpath(folder_ + QStringLiteral("/answers"));
    QDir().mkpath(folder_ + QStringLiteral("/calls"));
    paths->tools.insert(QStringLiteral("/bin/sh"), shell_);
    paths->executables.insert(shell_);
}

QString FakeMacTools::standIn(const QString& macPath) const
{
    // /usr/sbin/diskutil becomes usr_sbin_diskutil, so tools with the same file name in different
    // folders keep separate scripts and logs.
    QString name = macPath.mid(1);
    name.replace(u'/', u'_');
    return folder_ + QStringLiteral("/bin/") + name;
}

QString FakeMacTools::log(const QString& macPath) const
{
    return folder_ + QStringLiteral("/calls/") + QFileInfo(standIn(macPath)).fileName();
}

void FakeMacTools::add(
    const QString& macPath, const QMap<QString, Answer>& byFirstArgument, const Answer& otherwise)
{
    const auto answerWith = [this](const Answer& answer) {
        // The counter runs on across add() calls, so a second tool's answers do not overwrite
        // those of the first.
        const QString file = folder_ + QStringLiteral("/answers/") + QString::number(++files_);
        write(file, answer.output);
        return QStringLiteral("cat %1; exit %2").arg(quoted(file)).arg(answer.exitCode);
    };
    // Each call is a record separator followed by its arguments, each closed by a unit
    // separator, so arguments with spaces or line feeds come back whole.
    QString script = QStringLiteral("#!/bin/sh\nprintf '\\036' >> %1\nfor a in \"$@\"; do printf "
                                    "'%s\\037' \"$a\" >> %1; done\ncase \"$1\" in\n")
                         .arg(quoted(log(macPath)));
    // Quoting the key makes the shell compare it literally: a key of * matches the argument * and
    // not everything.
    for (auto it = byFirstArgument.begin(); it != byFirstArgument.end(); ++it)
        script += QStringLiteral("%1) %2;;\n").arg(quoted(it.key()), answerWith(it.value()));
    // A call without arguments has an empty "$1" and ends up here too, unless the map has an empty
    // key.
    script += QStringLiteral("*) %1;;\nesac\n").arg(answerWith(otherwise));
    const QString path = standIn(macPath);
    write(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    paths->tools.insert(macPath, path);
    paths->executables.insert(path);
}

QList<QStringList> FakeMacTools::calls(const QString& macPath) const
{
    QFile file(log(macPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> found;
    // Two arguments, -a and "b c", are logged as \036-a\037b c\037. Splitting at \036 leaves an
    // empty piece before the first call, and splitting at \037 leaves one after the last argument;
    // the loops skip both. A call without arguments yields an empty list.
    const QList<QByteArray> records = file.readAll().split('\036');
    for (qsizetype i = 1; i < records.size(); ++i) {
        QStringList arguments;
        const QList<QByteArray> parts = records[i].split('\037');
        for (qsizetype j = 0; j + 1 < parts.size(); ++j)
            arguments.append(QString::fromUtf8(parts[j]));
        found.append(arguments);
    }
    return found;
}
