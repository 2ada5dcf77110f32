#include "Services/Core/FileOperations.h"

#include "Platform/FileSystem.h"

#include "Platform/Paths.h"
#include "Platform/ToolPaths.h"
#include "Platform/Trash.h"
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtConcurrent>

#include <unistd.h>

namespace FileOperations
{

namespace
{

const QString kCategory = QStringLiteral("Uninstaller");

// recycle() waits for the administrator runner, which works on a pool of its own.
QThreadPool& recyclePool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

// The path with "..", "." and every link of its parent folders resolved; the item itself
// is kept as it is, so a link is moved rather than what it points to.
std::optional<QString> standardised(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QFileInfo info(trimmed);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) {
        const QString whole = info.canonicalFilePath();
        return whole.isEmpty() || whole == QStringLiteral("/") ? std::nullopt
                                                               : std::optional(whole);
    }
    const QString parent = QFileInfo(info.path()).canonicalFilePath();
    if (parent.isEmpty())
        return std::nullopt;
    return QDir(parent).filePath(name);
}

// The Mac form of a resolved path: the resolved system root taken off.
QString macForm(const QString& resolved)
{
    const QString rootSetting = Platform::paths().systemRoot();
    if (rootSetting.isEmpty())
        return resolved;
    const QString root = QFileInfo(rootSetting).canonicalFilePath();
    if (root.isEmpty() || !resolved.startsWith(root + u'/'))
        return resolved;
    return resolved.mid(root.size());
}

bool wantsAdministrator(const QString& macPath)
{
    return macPath.startsWith(QStringLiteral("/Applications/"))
        || macPath.startsWith(QStringLiteral("/Library/"));
}

QString freeDestination(const QString& trash, const QString& name)
{
    const QString plain = QDir(trash).filePath(name);
    if (!Platform::FileSystem::exists(plain))
        return plain;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int number = 1;; ++number) {
        const QString candidate = QDir(trash).filePath(timestampedTrashName(name, now, number));
        if (!Platform::FileSystem::exists(candidate))
            return candidate;
    }
}

void logAdminResult(bool ok, const QString& path, int exitCode)
{
    AppLogger::shared().write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("Trash (admin) %1: %2 exit=%3")
            .arg(ok ? QStringLiteral("ok") : QStringLiteral("failed"), path,
                QString::number(exitCode)));
}

// Moves the item into the home folder's Trash as root and gives it back to the user. The
// paths reach the shell only as its positional parameters, and mv never replaces what is
// already in the Trash.
bool recycleWithAdminPrivileges(const QString& item)
{
    const auto shell = Platform::toolPaths().tool(QStringLiteral("/bin/sh"));
    const auto mv = Platform::toolPaths().tool(QStringLiteral("/bin/mv"));
    const auto chown = Platform::toolPaths().tool(QStringLiteral("/usr/sbin/chown"));
    const auto trash = Platform::homeTrashFolder();
    if (!shell || !mv || !chown || !trash) {
        logAdminResult(false, item, -1);
        return false;
    }
    const QString name = QFileInfo(item).fileName();
    const QString destination = freeDestination(*trash, name);
    const QString script = QStringLiteral("%1 -n -T -- \"$0\" \"$1\" && %2 -R %3:%4 -- \"$1\"")
                               .arg(*mv, *chown)
                               .arg(::getuid())
                               .arg(::getgid());
    const QString prompt = QStringLiteral("Zorbelin chce przenieść „") + name
        + QStringLiteral("” do Kosza. Ten program zainstalowano z uprawnieniami administratora.");

    const AdminRunner::Result result
        = AdminRunner::run(*shell, { QStringLiteral("-c"), script, item, destination }, prompt)
              .result();
    if (result.cancelled)
        return false;
    const bool ok = !Platform::FileSystem::exists(item);
    logAdminResult(ok, item, result.exitCode);
    return ok;
}

bool recycleNow(const QString& path)
{
    const Platform::TrashResult moved = Platform::trash().moveToTrash(path);
    if (moved.location)
        return true;
    AppLogger::shared().write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("Trash failed: ") + path + QStringLiteral(": ") + moved.error);
    const auto resolved = standardised(path);
    // A missing item would pass the "gone from its place" test without anything moved.
    if (!resolved || !Platform::FileSystem::exists(*resolved)
        || !wantsAdministrator(macForm(*resolved)))
        return false;
    return recycleWithAdminPrivileges(*resolved);
}

bool unchanged(const DuplicateFile& file, const std::optional<FileStamp>& stamp)
{
    return stamp && stamp->regularFile && !stamp->symbolicLink && stamp->size == file.size()
        && stamp->modificationDate == file.modificationDate();
}

// Both unchanged since the scan, and two files rather than two names of one.
bool bothUnchanged(const DuplicateFile& keeper, const DuplicateFile& copy)
{
    const auto keeperStamp = readFileStamp(keeper.url());
    const auto copyStamp = readFileStamp(copy.url());
    return unchanged(keeper, keeperStamp) && unchanged(copy, copyStamp)
        && !keeperStamp->sameFileAs(*copyStamp);
}

bool contentsEqual(const QString& first, const QString& second)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray left = a.read(kChunk);
        const QByteArray right = b.read(kChunk);
        if (left != right)
            return false;
        if (left.isEmpty())
            return a.atEnd() && b.atEnd();
    }
}

void deleteFromGroup(const DuplicateGroup& group, const QSet<QString>& selectedURLs,
    const std::function<bool(const QString&)>& trash, DuplicateDeletion& result)
{
    QList<DuplicateFilePtr> toRemove;
    DuplicateFilePtr keeper;
    for (const DuplicateFilePtr& file : group.files()) {
        if (selectedURLs.contains(file->url()))
            toRemove.append(file);
        else if (!keeper)
            keeper = file;
    }
    if (toRemove.isEmpty())
        return;
    if (!keeper || !unchanged(*keeper, readFileStamp(keeper->url()))) {
        result.skipped += toRemove.size();
        return;
    }
    for (const DuplicateFilePtr& file : toRemove) {
        const bool safe = bothUnchanged(*keeper, *file) && contentsEqual(keeper->url(), file->url())
            && bothUnchanged(*keeper, *file);
        if (safe && trash(file->url())) {
            ++result.count;
            result.bytesFreed += file->size();
        } else {
            ++result.skipped;
        }
    }
}

} // namespace

std::optional<QString> moveToTrashReturningURL(const QString& path)
{
    return Platform::trash().moveToTrash(path).location;
}

QFuture<bool> recycle(const QString& path)
{
    return QtConcurrent::run(&recyclePool(), &recycleNow, path);
}

QString timestampedTrashName(const QString& name, const QDateTime& now, int number)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot + 1) : QString();
    QString stamp = now.toUTC().toString(Qt::ISODate);
    stamp.replace(u':', u'-');
    const QString counter = number > 1 ? QStringLiteral(" %1").arg(number) : QString();
    return base + u' ' + stamp + counter + u'.' + extension;
}

DuplicateDeletion deleteDuplicates(const QList<DuplicateGroupPtr>& groups,
    const QSet<QString>& selectedURLs, const std::function<bool(const QString&)>& trash)
{
    DuplicateDeletion result;
    for (const DuplicateGroupPtr& group : groups)
        deleteFromGroup(*group, selectedURLs, trash, result);
    return result;
}

} // namespace FileOperations
