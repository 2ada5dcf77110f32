/*
 * Supplies the junk tests with a fake home, fake volumes and a JunkEnvironment wired to them,
 * along with helpers to look up and measure results. A test changes the members, then calls
 * environment() or cleaner(). The callbacks read the members when they are called, so later
 * changes to protectedFolders, sandboxed or realTrash still take effect. They hold a pointer to
 * the fixture, so an environment must not be used after it is gone.
 */
#pragma once

#include "Platform/Trash.h"
#include "Services/Junk/JunkEnvironment.h"
#include "Services/Junk/SafeTrashCleaner.h"
#include "support/FakeVolumes.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <utility>
#include <vector>

// A fake Mac with a privacy guard, mounted volumes and a Trash the test controls, and the
// cleaner built over it.
class JunkFixture : public ::testing::Test
{
protected:
    // Tests also spell this value out in paths such as .Trashes/501, so the two have to change
    // together.
    static constexpr uid_t uid = 501;

    MacHomeBuilder mac;
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    QStringList protectedFolders;
    bool sandboxed = false;
    QStringList errors;
    // Source and target of the plain renames only; moves made through realTrash are not noted
    // here.
    std::vector<std::pair<QString, QString>> moves;
    // The application's own Trash (over paths() of the fake Mac) in place of the plain
    // rename above, for tests of what the Trash refuses.
    std::shared_ptr<Platform::Trash> realTrash;

    JunkEnvironment environment()
    {
        JunkEnvironment env;
        env.paths = mac.paths();
        env.volumes = volumes;
        env.isProtected = [this](const QString& path) {
            // The slash keeps a folder from covering a sibling whose name merely starts the same:
            // /a/b protects /a/b/c but not /a/bc.
            for (const QString& folder : protectedFolders)
                if (path == folder || path.startsWith(folder + u'/'))
                    return true;
            return false;
        };
        env.isSandboxed = [this] { return sandboxed; };
        env.friendlyName = [](const QString& name) {
            return name == QStringLiteral("com.google.Chrome") ? QStringLiteral("Google Chrome")
                                                               : name;
        };
        // Moves by rename into ~/.Trash, a free name on collision, as the Trash does.
        env.moveToTrash = [this](const QByteArray& path) -> Platform::TrashResult {
            if (realTrash)
                return realTrash->moveItemToTrash(path);
            const QByteArray trash = QFile::encodeName(mac.folder(QStringLiteral(".Trash")));
            const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
            QByteArray target = trash + '/' + name;
            struct stat st;
            // If blob is taken the next tries are "blob 2" and "blob 3". lstat also sees a link
            // that points nowhere, which rename would otherwise replace silently.
            for (int n = 2; ::lstat(target.constData(), &st) == 0; ++n)
                target = trash + '/' + name + ' ' + QByteArray::number(n);
            if (std::rename(path.constData(), target.constData()) != 0)
                return { std::nullopt, QStringLiteral("rename failed") };
            moves.emplace_back(QFile::decodeName(path), QFile::decodeName(target));
            return { QFile::decodeName(target), {}, target };
        };
        env.logError = [this](const QString& message) { errors << message; };
        env.userId = uid;
        return env;
    }

    SafeTrashCleaner cleaner() { return SafeTrashCleaner(environment()); }

    // A volume that passes the checks of the volume trash rows; tests then spoil one property at a
    // time.
    Platform::MountedVolume volume(const QString& root) const
    {
        Platform::MountedVolume v;
        v.path = root;
        v.isRootFileSystem = false;
        v.isLocal = true;
        v.isBrowsable = true;
        v.isReadOnly = false;
        v.localizedName = QFileInfo(root).fileName();
        return v;
    }

    // The pointer leads into estimate, so the estimate must be kept in a variable for as long as
    // it is used. Gives null when no target has the id.
    static const SafeTrashTargetEstimate* find(const SafeTrashEstimate& estimate, const QString& id)
    {
        for (const SafeTrashTargetEstimate& target : estimate.targetEstimates)
            if (target.id == id)
                return &target;
        return nullptr;
    }

    // Space taken on disk, not the length of the file, and for a link that of the link itself. A
    // missing path gives -1, which keeps it apart from a file with no blocks.
    static qint64 allocated(const QString& path)
    {
        struct stat st;
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_blocks) * 512
                                                                      : -1;
    }

    QString id(const QString& path, const char* mode) const
    {
        return path + u'|' + QString::fromLatin1(mode);
    }
};
