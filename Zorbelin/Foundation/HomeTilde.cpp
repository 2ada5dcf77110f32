/*
 * Compares the path with the home folder as plain text, once the home's trailing slashes are
 * trimmed.
 */
#include "Foundation/HomeTilde.h"

QString withHomeAsTilde(const QString& path, QString home)
{
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    if (home.isEmpty() || home == u"/" || !path.startsWith(home))
        return path;
    // Equal lengths are settled first, so path[home.size()] below stays in range.
    if (path.size() == home.size())
        return QStringLiteral("~");
    if (path[home.size()] != u'/')
        return path;
    QString shown = QStringLiteral("~");
    shown += QStringView(path).sliced(home.size());
    return shown;
}
