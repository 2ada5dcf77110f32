#include "Services/FileWalk/RawPath.h"

#include <QFile>

namespace FileWalk::RawPath
{

namespace
{

QByteArrayView withoutTrailingSlashes(QByteArrayView path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QByteArray join(const QByteArray& folder, QByteArrayView name)
{
    QByteArray path;
    path.reserve(folder.size() + name.size() + 1);
    path.append(folder);
    if (!folder.endsWith('/'))
        path.append('/');
    path.append(name);
    return path;
}

QByteArray lastComponent(const QByteArray& path)
{
    const QByteArrayView cleaned = withoutTrailingSlashes(path);
    return cleaned.sliced(cleaned.lastIndexOf('/') + 1).toByteArray();
}

QByteArray parentOf(const QByteArray& path)
{
    const QByteArrayView cleaned = withoutTrailingSlashes(path);
    const qsizetype slash = cleaned.lastIndexOf('/');
    if (slash < 0)
        return {};
    return slash == 0 ? QByteArray("/") : cleaned.first(slash).toByteArray();
}

QString display(const QByteArray& path)
{
    return QString::fromUtf8(path);
}

QByteArray fromText(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace FileWalk::RawPath
