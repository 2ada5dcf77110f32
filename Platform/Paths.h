#pragma once

#include "Platform/Seam.h"

#include <QString>

#include <vector>

namespace Platform
{

// The user's own folders as the desktop names them (the XDG user folders), each with the
// kind of Mac folder it stands for. A Polish desktop calls them Pulpit, Dokumenty, Pobrane…
enum class UserFolderKind { desktop, documents, download, pictures, videos, music, publicShare };

struct UserFolder {
    UserFolderKind kind;
    QString path;
    bool operator==(const UserFolder&) const = default;
};

// The folders the file manager names, and the root under which every absolute macOS
// system path is looked up (empty on a real system; a temporary folder in tests, so a
// whole fake Mac can stand there).
class Paths
{
public:
    virtual ~Paths() = default;

    virtual QString home() const = 0;
    // The first user-domain "Application Support" folder; empty when there is none.
    virtual QString applicationSupport() const = 0;
    virtual QString desktop() const = 0;
    // Every user folder the desktop names, in the order of UserFolderKind; one it does not
    // name is left out.
    virtual std::vector<UserFolder> userFolders() const = 0;
    // A folder for the program's own temporary files.
    virtual QString temporary() const = 0;
    // The Mac's per-user temporary folder, in its Mac form under the system root. It never
    // exists on Linux, where /tmp is shared by all users and is never the user's own.
    virtual QString macTemporaryDirectory() const = 0;
    // The Mac's per-user cache folder; empty when the system names none (always on Linux).
    virtual QString macUserCacheDirectory() const = 0;
    virtual QString systemRoot() const = 0;

    // An absolute macOS path such as "/Library/LaunchDaemons" resolved under the root.
    QString system(const QString& absoluteMacPath) const;
    // A path relative to the home folder ("Library/Caches").
    QString inHome(const QString& relativePath) const;
    // The home folder in its Mac form, /Users/<name> under the system root. On a Mac (and on
    // a fake one) it is the home itself; a Linux home lies elsewhere, so what only a Mac keeps
    // under a name that Linux gives to something live (~/.cache) is looked for here, where
    // on Linux nothing exists.
    QString macHome() const;
    // The Mac form of a resolved path: the root prefix removed, when it is there.
    QString withoutSystemRoot(const QString& path) const;
    // The Mac form of a path whose links are resolved: the root is taken off as it is set
    // and as it resolves, since the root itself may be reached through a link.
    QString macForm(const QString& resolvedPath) const;
};

// Reads $HOME, the XDG data home and $ZORBELIN_SYSTEM_ROOT.
class LinuxPaths : public Paths
{
public:
    QString home() const override;
    QString applicationSupport() const override;
    QString desktop() const override;
    // What user-dirs.dirs names, as QStandardPaths reads it.
    std::vector<UserFolder> userFolders() const override;
    QString temporary() const override;
    QString macTemporaryDirectory() const override;
    QString macUserCacheDirectory() const override;
    QString systemRoot() const override;
};

inline Paths& paths()
{
    return Seam<Paths>::get();
}

} // namespace Platform
