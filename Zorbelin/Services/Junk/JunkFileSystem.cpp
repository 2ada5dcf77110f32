/*
 * Gives the junk engine its file-system reads by delegating to the FileWalk layer with links at
 * the root refused. Text overloads encode the path to file-system bytes, call the byte version and
 * decode what comes back. The name helpers work on text alone and touch no file.
 */
#include "Services/Junk/JunkFileSystem.h"

#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/PackageRule.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

namespace JunkFileSystem
{

Facts factsOf(const QByteArray& path)
{
    return FileWalk::factsOf(path);
}

Facts factsOf(const QString& path)
{
    return FileWalk::factsOf(QFile::encodeName(path));
}

ProbeResult probe(const QByteArray& path)
{
    if (FileWalk::openFolder(path, FileWalk::RootLink::refuse))
        return ProbeResult::exists;
    // errno still belongs to the failed open here, so no other call may come between. A refusal
    // for lack of permission, for instance, ends as unreadable, not missing.
    return errno == ENOENT || errno == ELOOP ? ProbeResult::missing : ProbeResult::unreadable;
}

std::optional<QList<QByteArray>> listNames(const QByteArray& folder, bool includeHidden)
{
    return FileWalk::listNames(folder, FileWalk::RootLink::refuse, includeHidden);
}

std::optional<QStringList> listNames(const QString& folder, bool includeHidden)
{
    const auto names = listNames(QFile::encodeName(folder), includeHidden);
    if (!names)
        return std::nullopt;
    QStringList decoded;
    decoded.reserve(names->size());
    for (const QByteArray& name : *names)
        decoded.append(QFile::decodeName(name));
    return decoded;
}

bool walk(const QByteArray& root, const WalkOptions& options, const FileWalk::WalkVisitor& visit)
{
    return FileWalk::walk(root, FileWalk::RootLink::refuse, options, visit);
}

bool isPackageName(const QString& name)
{
    return FileWalk::isPackageName(name.toUtf8());
}

QString pathExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // This covers both no dot (-1) and a leading dot (0): "a.tar.gz" gives "gz", ".profile" gives
    // nothing.
    if (dot <= 0)
        return {};
    return name.mid(dot + 1);
}

QString lowerExtension(QByteArrayView name)
{
    const QByteArrayView extension = FileWalk::pathExtension(name);
    return extension.isEmpty() ? QString() : QString::fromUtf8(extension).toLower();
}

QString lastComponent(const QString& path)
{
    QString cleaned = path;
    // Trailing slashes would leave an empty component: "/a/b//" gives "b". A lone "/" is kept and
    // yields an empty name.
    while (cleaned.size() > 1 && cleaned.endsWith(u'/'))
        cleaned.chop(1);
    return cleaned.mid(cleaned.lastIndexOf(u'/') + 1);
}

QByteArray resolved(const QByteArray& path)
{
    // With a null buffer realpath allocates the result, which is freed below once copied. The
    // fallback cleans the path as text, so ".." is removed without regard to links.
    char* real = ::realpath(path.constData(), nullptr);
    if (real == nullptr)
        return QFile::encodeName(QDir::cleanPath(QFile::decodeName(path)));
    const QByteArray result(real);
    std::free(real);
    return result;
}

QString resolved(const QString& path)
{
    return QFile::decodeName(resolved(QFile::encodeName(path)));
}

} // namespace JunkFileSystem
