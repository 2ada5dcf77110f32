#include "Services/Core/FileOperations.h"

#include "Platform/FileSystem.h"

#include "Platform/Paths.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"
#include "Platform/Trash.h"
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/ContentReader.h"
#include "Services/Core/FileStamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace FileOperations
{

namespace
{

const QString kCategory = QStringLiteral("Uninstaller");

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

bool wantsAdministrator(const QString& macPath)
{
    return macPath.startsWith(QStringLiteral("/Applications/"))
        || macPath.startsWith(QStringLiteral("/Library/"));
}

void logAdminResult(bool ok, const QString& path, int exitCode)
{
    AppLogger::shared().write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("Trash (admin) %1: %2 exit=%3")
            .arg(ok ? QStringLiteral("ok") : QStringLiteral("failed"), path,
                QString::number(exitCode)));
}

// How many names made unique with the time the script may try before it gives up.
constexpr int kStampedNames = 50;

// What the script's exit status says beyond success.
constexpr int kNoFreeName = 9;
constexpr int kLeftInHeldFolder = 10;

// The script for the administrator fallback. Everything it is given arrives as a positional
// parameter: $1 the item's folder, $2 the item's name, $3 the Trash folder, $4 the new owner,
// then the names to try in the Trash. Before the prompt is answered the user's own programs
// may change the Trash or a folder of the user's on the way to the item, so the script holds
// both folders open once the shell has found them where they were checked (no link on the
// way) and works through those handles. Nothing is taken while no name is free. The item
// first goes into a folder the script makes for it, private to the administrator, where
// nothing else can be put; only what lies in there is given to the user, and it then takes
// the first name free in the Trash, never replacing anything, and the script prints that
// name. When no name takes it, it goes back where it was; a name the script did not make is
// never touched.
QString adminTrashScript(
    const QString& mv, const QString& mkdir, const QString& rmdir, const QString& chown)
{
    return QStringLiteral(
        "cd -P -- \"$1\" && [ \"$(pwd -P)\" = \"$1\" ] && exec 3<. || exit 3\n"
        "cd -P -- \"$3\" && [ \"$(pwd -P)\" = \"$3\" ] && exec 4<. || exit 4\n"
        "from=$2 trash=$3 owner=$4\n"
        "shift 4\n"
        "taken() { [ -e \"/dev/fd/4/$1\" ] || [ -L \"/dev/fd/4/$1\" ]; }\n"
        "free=\n"
        "for name do taken \"$name\" || { free=1; break; }; done\n"
        "[ -n \"$free\" ] || exit 9\n"
        "held=.zorbelin-$$\n"
        "'%2' -m 700 -- \"$held\" && cd -P -- \"$held\" && [ -O . ] "
        "&& [ \"$(pwd -P)\" = \"$trash/$held\" ] || exit 5\n"
        "back() {\n"
        "  '%1' -n -T -- item \"/dev/fd/3/$from\"\n"
        "  if [ -e item ] || [ -L item ]; then\n"
        "    '%4' -- \"$owner\" .\n"
        "    printf '%s' \"$held\"\n"
        "    exit 10\n"
        "  fi\n"
        "  '%3' -- \"/dev/fd/4/$held\"\n"
        "  exit $1\n"
        "}\n"
        "'%1' -T -- \"/dev/fd/3/$from\" item || { '%3' -- \"/dev/fd/4/$held\"; exit 6; }\n"
        "'%4' -R -- \"$owner\" item || back 7\n"
        "for name do\n"
        "  taken \"$name\" && continue\n"
        "  '%1' -n -T -- item \"/dev/fd/4/$name\"\n"
        "  if ! { [ -e item ] || [ -L item ]; }; then\n"
        "    '%3' -- \"/dev/fd/4/$held\"\n"
        "    printf '%s' \"$name\"\n"
        "    exit 0\n"
        "  fi\n"
        "done\n"
        "back 8\n")
        .arg(mv, mkdir, rmdir, chown);
}

void logAdmin(const QString& message)
{
    AppLogger::shared().write(QStringLiteral("INFO"), kCategory, message);
}

// Moves the item into the home folder's Trash as root and gives it back to the user: where
// it lies there, none when it was not moved.
std::optional<QString> recycleWithAdminPrivileges(const QString& item)
{
    Platform::ToolPaths& tools = Platform::toolPaths();
    const auto shell = tools.tool(QStringLiteral("/bin/sh"));
    const auto mv = tools.tool(QStringLiteral("/bin/mv"));
    const auto mkdir = tools.tool(QStringLiteral("/bin/mkdir"));
    const auto rmdir = tools.tool(QStringLiteral("/bin/rmdir"));
    const auto chown = tools.tool(QStringLiteral("/usr/sbin/chown"));
    const Platform::HomeTrashFolder trash = Platform::homeTrashFolder();
    const QString trashFolder = trash.path ? QFileInfo(*trash.path).canonicalFilePath() : QString();
    if (!trash.notice.isEmpty())
        logAdmin(QStringLiteral("Trash (admin): ") + trash.notice);
    if (!trash.path)
        logAdmin(QStringLiteral("Trash (admin) refused: ") + trash.refusal);
    if (!shell || !mv || !mkdir || !rmdir || !chown || trashFolder.isEmpty()) {
        logAdminResult(false, item, -1);
        return std::nullopt;
    }
    const QFileInfo info(item);
    const QString name = info.fileName();
    QStringList candidates { name };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int number = 1; number <= kStampedNames; ++number)
        if (const QString stamped = timestampedTrashName(name, now, number); !stamped.isEmpty())
            candidates << stamped;
    const QStringList arguments = QStringList { QStringLiteral("-c"),
        adminTrashScript(*mv, *mkdir, *rmdir, *chown), QStringLiteral("sh"), info.path(), name,
        trashFolder, QStringLiteral("%1:%2").arg(::getuid()).arg(::getgid()) }
        + candidates;
    const QString prompt = QStringLiteral("Zorbelin chce przenieść „") + name
        + QStringLiteral("” do Kosza. Ten program zainstalowano z uprawnieniami administratora.");

    const AdminRunner::Result result = AdminRunner::run(*shell, arguments, prompt).result();
    if (result.cancelled)
        return std::nullopt;
    // Only the script's own word and the item found under the name it gave count: an item
    // gone from its place may as well lie half-way.
    const QString finalName = result.standardOutput;
    const QString landed = trashFolder + u'/' + finalName;
    const bool ok = result.exitCode == 0 && candidates.contains(finalName)
        && Platform::FileSystem::exists(landed) && !Platform::FileSystem::exists(item);
    logAdminResult(ok, item, result.exitCode);
    if (result.exitCode == kLeftInHeldFolder)
        logAdmin(QStringLiteral("Trash (admin) could not put back: ") + item
            + QStringLiteral(", left at ") + trashFolder + u'/' + finalName
            + QStringLiteral("/item"));
    else if (result.exitCode == kNoFreeName)
        logAdmin(QStringLiteral("Trash (admin) no free name in the Trash for: ") + item);
    return ok ? std::optional(landed) : std::nullopt;
}

} // namespace

Platform::TrashResult moveToTrashOrAsAdministrator(const QByteArray& path)
{
    Platform::TrashResult moved = moveToTrash(path);
    if (moved.location)
        return moved;
    const QString shown = QString::fromUtf8(path);
    AppLogger::shared().write(QStringLiteral("INFO"), kCategory,
        QStringLiteral("Trash failed: ") + shown + QStringLiteral(": ") + moved.error);
    // The administrator's script is handed text: a name that is not UTF-8 would reach it
    // as another name (one that may exist), so such an item is not moved that way.
    if (!Platform::decodeOutput(path, Platform::OutputDecoding::Reject)) {
        if (wantsAdministrator(Platform::paths().macForm(shown)))
            logAdmin(QStringLiteral("Trash (admin) skipped, name not UTF-8: ") + shown);
        return moved;
    }
    const auto resolved = standardised(shown);
    // A missing item would pass the "gone from its place" test without anything moved.
    if (!resolved || !Platform::FileSystem::exists(*resolved)
        || !wantsAdministrator(Platform::paths().macForm(*resolved)))
        return moved;
    if (const std::optional<QString> landed = recycleWithAdminPrivileges(*resolved))
        return { *landed, {}, QFile::encodeName(*landed) };
    return moved;
}

namespace
{

bool unchanged(const DuplicateFile& file, const std::optional<FileStamp>& stamp)
{
    return stamp && stamp->regularFile && !stamp->symbolicLink && stamp->size == file.size()
        && stamp->modificationDate == file.modificationDate();
}

// Both unchanged since the scan, and two files rather than two names of one.
bool bothUnchanged(const DuplicateFile& keeper, const DuplicateFile& copy)
{
    const auto keeperStamp = readFileStamp(keeper.nativePath());
    const auto copyStamp = readFileStamp(copy.nativePath());
    return unchanged(keeper, keeperStamp) && unchanged(copy, copyStamp)
        && !keeperStamp->sameFileAs(*copyStamp);
}

bool contentsEqual(const QByteArray& first, const QByteArray& second)
{
    const Platform::Descriptor a = ContentReader::open(first);
    const Platform::Descriptor b = ContentReader::open(second);
    if (!a || !b)
        return false;
    constexpr qint64 kChunk = 1 << 20;
    const std::unique_ptr<char[]> left(new char[kChunk]);
    const std::unique_ptr<char[]> right(new char[kChunk]);
    for (;;) {
        const qint64 leftCount = ContentReader::readFull(a.get(), left.get(), kChunk, first);
        const qint64 rightCount = ContentReader::readFull(b.get(), right.get(), kChunk, second);
        if (leftCount < 0 || rightCount < 0 || leftCount != rightCount
            || std::memcmp(left.get(), right.get(), std::size_t(leftCount)) != 0)
            return false;
        if (leftCount < kChunk)
            return true;
    }
}

using IsSelected = std::function<bool(const DuplicateFile&)>;
using TrashFile = std::function<bool(const QByteArray& nativePath)>;

// The names of each file moved, by device and inode: a file with other names left (a hard
// link of the copy that stays, or one outside the groups) frees nothing, and two names of
// one file free its bytes once.
struct MovedNames {
    qint64 size = 0;
    nlink_t links = 0;
    nlink_t moved = 0;
};
using MovedFiles = std::map<std::pair<dev_t, ino_t>, MovedNames>;

void deleteFromGroup(const DuplicateGroup& group, const IsSelected& isSelected,
    const TrashFile& trash, DuplicateDeletion& result, MovedFiles& movedFiles)
{
    QList<DuplicateFilePtr> toRemove;
    DuplicateFilePtr keeper;
    for (const DuplicateFilePtr& file : group.files()) {
        if (isSelected(*file))
            toRemove.append(file);
        else if (!keeper)
            keeper = file;
    }
    if (toRemove.isEmpty())
        return;
    const auto changed = [](const DuplicateFile& file) {
        return !unchanged(file, readFileStamp(file.nativePath()));
    };
    if (!keeper) {
        result.skipped += toRemove.size();
        return;
    }
    if (changed(*keeper)) {
        result.skipped += toRemove.size();
        result.noLongerDuplicates.insert(keeper->nativePath());
        return;
    }
    for (const DuplicateFilePtr& file : toRemove) {
        const bool same = bothUnchanged(*keeper, *file);
        const bool equal = same && contentsEqual(keeper->nativePath(), file->nativePath());
        const bool safe = equal && bothUnchanged(*keeper, *file);
        // What the checks met, whichever of them failed: a file changed since the scan, or
        // two unchanged files whose bytes differ. Two names of one file are still alike.
        if (!safe) {
            if (changed(*keeper))
                result.noLongerDuplicates.insert(keeper->nativePath());
            if (changed(*file) || (same && !equal))
                result.noLongerDuplicates.insert(file->nativePath());
        }
        const std::optional<FileStamp> before
            = safe ? readFileStamp(file->nativePath()) : std::nullopt;
        if (safe && before && trash(file->nativePath())) {
            ++result.count;
            MovedNames& names = movedFiles[{ before->device, before->inode }];
            names.size = file->size();
            names.links = std::max(names.links, before->links);
            ++names.moved;
            // The copy's other names go with it, each only while it is still a name of the
            // file moved: one swapped since is left where it is.
            for (const QByteArray& other : file->otherNames()) {
                const std::optional<FileStamp> now = readFileStamp(other);
                if (now && now->sameFileAs(*before) && trash(other))
                    ++names.moved;
            }
        } else {
            ++result.skipped;
        }
    }
}

DuplicateDeletion deleteFromGroups(
    const QList<DuplicateGroupPtr>& groups, const IsSelected& isSelected, const TrashFile& trash)
{
    DuplicateDeletion result;
    MovedFiles movedFiles;
    for (const DuplicateGroupPtr& group : groups)
        deleteFromGroup(*group, isSelected, trash, result, movedFiles);
    for (const auto& [file, names] : movedFiles)
        if (names.moved >= names.links)
            result.bytesFreed += names.size;
    return result;
}

} // namespace

Platform::TrashResult moveToTrash(const QByteArray& nativePath)
{
    Platform::TrashResult result = Platform::trash().moveItemToTrash(nativePath);
    if (!result.notice.isEmpty())
        AppLogger::shared().write(QStringLiteral("INFO"), QStringLiteral("trash"), result.notice);
    return result;
}

std::optional<QString> moveToTrashReturningURL(const QString& path)
{
    return moveToTrash(QFile::encodeName(path)).location;
}

std::optional<QByteArray> moveToTrashReturningURL(const QByteArray& nativePath)
{
    Platform::TrashResult result = moveToTrash(nativePath);
    if (!result.location)
        return std::nullopt;
    return result.nativeLocation ? *result.nativeLocation : QFile::encodeName(*result.location);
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
    return QFile::decodeName(Platform::nameWithinLimit(QFile::encodeName(base),
        QFile::encodeName(u' ' + stamp + counter), QFile::encodeName(u'.' + extension)));
}

DuplicateDeletion deleteDuplicates(const QList<DuplicateGroupPtr>& groups,
    const QSet<QString>& selectedURLs, const std::function<bool(const QString&)>& trash)
{
    return deleteFromGroups(
        groups, [&](const DuplicateFile& file) { return selectedURLs.contains(file.url()); },
        [&](const QByteArray& nativePath) { return trash(QFile::decodeName(nativePath)); });
}

DuplicateDeletion deleteDuplicates(const QList<DuplicateGroupPtr>& groups,
    const QSet<QByteArray>& selectedPaths, const std::function<bool(const QByteArray&)>& trash)
{
    return deleteFromGroups(
        groups,
        [&](const DuplicateFile& file) { return selectedPaths.contains(file.nativePath()); },
        trash);
}

} // namespace FileOperations
