/*
 * Finds absolute paths in script text by looking at its characters alone and, separately, resolves
 * the symbolic links of a path whose last parts may not exist.
 */
#include "support/ScriptPaths.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// Where a path may begin in a script: after a blank, a quote or an operator.
bool startsWord(QChar before)
{
    return before.isSpace() || QStringView(u"\"'=;|&(<>`").contains(before);
}

bool endsWord(QChar c)
{
    return c.isSpace() || QStringView(u"\"';|&()<>`").contains(c);
}

} // namespace

QString resolvedAsFarAsItExists(const QString& path)
{
    QString existing = QDir::cleanPath(path);
    QString rest;
    // canonicalFilePath() is empty for a missing file, so missing names move into `rest` first:
    // when only /tmp exists, /tmp/a/b leaves "b", then "a/b".
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : u'/' + rest);
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return rest.isEmpty() ? canonical : QDir(canonical).filePath(rest);
}

QStringList absolutePathsIn(const QString& script)
{
    QStringList found;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != u'/' || (i > 0 && !startsWord(script[i - 1])))
            continue;
        // A colon or an equals sign does not end a path, so X=/a:/b gives the single entry /a:/b.
        qsizetype end = i;
        while (end < script.size() && !endsWord(script[end]))
            ++end;
        found << script.mid(i, end - i);
        i = end;
    }
    return found;
}
