#include "Services/FileWalk/RawPath.h"

#include <QFile>

#include <string_view>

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

bool insideTrash(QByteArrayView path)
{
    // Asked of every entry a finder walks. A capital T is rare in a path, so a search for it
    // passes most paths in one go, where a search for the slash before the name stops at
    // every component.
    const std::string_view text(path.data(), std::size_t(path.size()));
    constexpr std::string_view before = "/.";
    constexpr std::string_view name = "Trash";
    for (std::size_t at = text.find(name.front(), before.size()); at != std::string_view::npos;
         at = text.find(name.front(), at + 1)) {
        if (text.substr(at - before.size(), before.size()) != before
            || !text.substr(at).starts_with(name))
            continue;
        const std::string_view rest = text.substr(at + name.size());
        if (rest.starts_with('/') || rest.starts_with("es/"))
            return true;
    }
    return false;
}

} // namespace FileWalk::RawPath
