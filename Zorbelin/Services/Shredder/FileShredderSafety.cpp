#include "Services/Shredder/FileShredder.h"

#include "Platform/Paths.h"
#include "Platform/Volumes.h"
#include "Services/Shredder/ShredPath.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <utility>

namespace FileShredder
{

namespace
{

// Refused only as themselves: what lies inside is the user's to choose.
const QStringList& systemRoots()
{
    static const QStringList roots = {
        QStringLiteral("/"),
        QStringLiteral("/System"),
        QStringLiteral("/Library"),
        QStringLiteral("/usr"),
        QStringLiteral("/bin"),
        QStringLiteral("/sbin"),
        QStringLiteral("/etc"),
        QStringLiteral("/var"),
        QStringLiteral("/Applications"),
        QStringLiteral("/Users"),
        QStringLiteral("/Volumes"),
        QStringLiteral("/private"),
        QStringLiteral("/cores"),
        QStringLiteral("/opt"),
        // Where a Linux system keeps homes, mounts and shared scratch space.
        QStringLiteral("/home"),
        QStringLiteral("/media"),
        QStringLiteral("/mnt"),
        QStringLiteral("/root"),
        QStringLiteral("/srv"),
        QStringLiteral("/tmp"),
    };
    return roots;
}

// Refused with everything below them.
const QStringList& protectedPrefixes()
{
    static const QStringList prefixes = {
        QStringLiteral("/System"),
        QStringLiteral("/usr"),
        QStringLiteral("/bin"),
        QStringLiteral("/sbin"),
        QStringLiteral("/etc"),
        QStringLiteral("/var"),
        QStringLiteral("/private/var"),
        QStringLiteral("/private/etc"),
        QStringLiteral("/private/tmp"),
        QStringLiteral("/cores"),
        QStringLiteral("/Library"),
        QStringLiteral("/opt"),
        // Linux's own system trees, and the kernel's views of devices and processes.
        QStringLiteral("/boot"),
        QStringLiteral("/dev"),
        QStringLiteral("/lib"),
        QStringLiteral("/lib64"),
        QStringLiteral("/proc"),
        QStringLiteral("/run"),
        QStringLiteral("/snap"),
        QStringLiteral("/sys"),
    };
    return prefixes;
}

struct StandardFolder {
    const char* name;
    const char* reason;
};

constexpr std::array<StandardFolder, 9> standardFolders = { {
    { "Library", "Nie można zniszczyć całego folderu Biblioteki" },
    { "Documents", "Nie można zniszczyć całego folderu Dokumenty" },
    { "Desktop", "Nie można zniszczyć całego folderu Biurko" },
    { "Downloads", "Nie można zniszczyć całego folderu Pobrane" },
    { "Pictures", "Nie można zniszczyć całego folderu Obrazy" },
    { "Movies", "Nie można zniszczyć całego folderu Filmy" },
    { "Music", "Nie można zniszczyć całego folderu Muzyka" },
    { "Public", "Nie można zniszczyć całego folderu Publiczny" },
    { "Applications", "Nie można zniszczyć całego folderu Programy" },
} };

// The desktop's user folders speak of the Mac folder they stand for.
const char* reasonFor(Platform::UserFolderKind kind)
{
    switch (kind) {
    case Platform::UserFolderKind::desktop:
        return "Nie można zniszczyć całego folderu Biurko";
    case Platform::UserFolderKind::documents:
        return "Nie można zniszczyć całego folderu Dokumenty";
    case Platform::UserFolderKind::download:
        return "Nie można zniszczyć całego folderu Pobrane";
    case Platform::UserFolderKind::pictures:
        return "Nie można zniszczyć całego folderu Obrazy";
    case Platform::UserFolderKind::videos:
        return "Nie można zniszczyć całego folderu Filmy";
    case Platform::UserFolderKind::music:
        return "Nie można zniszczyć całego folderu Muzyka";
    case Platform::UserFolderKind::publicShare:
        return "Nie można zniszczyć całego folderu Publiczny";
    }
    return "Nie można zniszczyć całego folderu domowego";
}

QString lowered(const QByteArray& path)
{
    return QString::fromUtf8(path).toLower();
}

// A folder as written and with its links resolved, since either may be how a chosen
// location reaches it (a home behind /home -> /data/home).
QStringList bothForms(const QString& folder)
{
    const QByteArray bytes = QFile::encodeName(folder);
    QStringList forms = { lowered(ShredPath::standardized(bytes)) };
    const QString resolved = lowered(ShredPath::resolved(bytes));
    if (resolved != forms.front())
        forms << resolved;
    return forms;
}

Verdict refused(const char* reason)
{
    return { false, QString::fromUtf8(reason) };
}

} // namespace

Verdict isSafeToShred(const QByteArray& path)
{
    const QString l = lowered(ShredPath::resolved(path));
    for (const QString& root : systemRoots())
        if (l == root.toLower())
            return refused("Nie można zniszczyć katalogu systemowego");
    for (const QString& prefix : protectedPrefixes()) {
        const QString p = prefix.toLower();
        if (l == p || l.startsWith(p + u'/'))
            return refused("Nie można zniszczyć pliku systemowego (ochrona systemu)");
    }
    const QString home = Platform::paths().home();
    const QStringList homes = home.isEmpty() ? QStringList() : bothForms(home);
    for (const QString& h : homes)
        if (l == h || h.startsWith(l + u'/'))
            return refused("Nie można zniszczyć całego folderu domowego");
    // A volume mounted below is refused as the volume itself: measuring and removing stop
    // at it, so the item could never go whole.
    for (const Platform::MountedVolume& volume :
        Platform::volumes().mountedVolumes().value_or(std::vector<Platform::MountedVolume>())) {
        const QString v = lowered(ShredPath::resolved(QFile::encodeName(volume.path)));
        if (v == l || v.startsWith(l + u'/'))
            return refused("Nie można zniszczyć całego wolumenu");
    }
    // The standard folders are judged as written too: one that is a link (a synced folder)
    // is still the folder the user knows by that name.
    const QString written = lowered(ShredPath::standardized(path));
    const QStringList forms = written == l ? QStringList { l } : QStringList { l, written };
    for (const StandardFolder& folder : standardFolders)
        for (const QString& h : homes)
            if (forms.contains(h + u'/' + QString::fromLatin1(folder.name).toLower()))
                return refused(folder.reason);
    for (const Platform::UserFolder& folder : Platform::paths().userFolders()) {
        if (folder.path.isEmpty())
            continue;
        const QStringList known = bothForms(folder.path);
        for (const QString& form : forms)
            if (known.contains(form))
                return refused(reasonFor(folder.kind));
    }
    return {};
}

} // namespace FileShredder
