/*
 * Makes folders that each have one wrong trait (a link, a foreign owner or a loose mode) at a path
 * where nothing may exist yet, and lists what a folder holds.
 */
#include "support/UnfitFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace UnfitFolders
{

namespace
{

constexpr uid_t kNobody = 65534;

bool privateFolder(const QString& folder, mode_t mode)
{
    const QByteArray native = QFile::encodeName(folder);
    // mkdir fails on an existing folder, so a leftover is never reused. chmod sets the mode
    // because the umask cuts mkdir's: under 022, 0777 would end as 0755.
    return QDir().mkpath(QFileInfo(folder).path()) && ::mkdir(native.constData(), 0700) == 0
        && ::chmod(native.constData(), mode) == 0;
}

} // namespace

const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        { "a link to another folder",
            [](const QString& folder, const QString& elsewhere) {
                return QDir().mkpath(elsewhere) && QDir().mkpath(QFileInfo(folder).path())
                    && QFile::link(elsewhere, folder);
            } },
        { "a folder of another user",
            [](const QString& folder, const QString&) {
                // When chown is refused, the case returns false but the folder stays, still the
                // caller's own.
                return privateFolder(folder, 0700)
                    && ::chown(QFile::encodeName(folder).constData(), kNobody, kNobody) == 0;
            } },
        { "open to its group",
            [](const QString& folder, const QString&) { return privateFolder(folder, 0770); } },
        { "writable by others",
            [](const QString& folder, const QString&) { return privateFolder(folder, 0703); } },
        { "writable by everybody",
            [](const QString& folder, const QString&) { return privateFolder(folder, 0777); } },
    };
    return all;
}

QStringList contents(const QString& folder)
{
    // System adds entries Qt otherwise skips, such as broken links and FIFOs.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace UnfitFolders
