/*
 * Tells whether an error means access was refused, and sorts a refused path into one of three
 * kinds by plain string tests. The lists overlap, so their order decides: kindFor tries the
 * ignored fragments first, then the ignored prefixes, then the actionable ones, and the first
 * match wins. A path that matches nothing is unknown.
 */
#include "Services/DiskTree/PermissionDenial.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace PermissionDenial
{

namespace
{

constexpr int cocoaNoReadPermission = 257;
const QString dataVolume = QStringLiteral("/System/Volumes/Data");

const QStringList& ignoredFragments()
{
    static const QStringList fragments {
        QStringLiteral("/.Spotlight-V100"),
        QStringLiteral("/.fseventsd"),
        QStringLiteral("/.DocumentRevisions-V100"),
        QStringLiteral("/.TemporaryItems"),
        QStringLiteral("/System/Volumes/Data/Volumes"),
        QStringLiteral("/System/Library/Caches/com.apple.coresymbolicationd"),
        QStringLiteral("/Library/Application Support/Apple/ParentalControls"),
        QStringLiteral("/Library/Application Support/com.apple.TCC"),
        QStringLiteral("/Library/Caches/com.apple.amsengagementd.classicdatavault"),
        QStringLiteral("/private/var/networkd/Library"),
    };
    return fragments;
}

QStringList ignoredPrefixes(const QString& home)
{
    return {
        home + QStringLiteral("/.Trash"),
        dataVolume + home + QStringLiteral("/.Trash"),
        QStringLiteral("/Library/Trial"),
        QStringLiteral("/System/Volumes/Data/Library/Trial"),
        QStringLiteral("/Library/Bluetooth"),
        QStringLiteral("/System/Volumes/Data/Library/Bluetooth"),
        QStringLiteral("/Library/Application Support/com.apple."),
        QStringLiteral("/System/Volumes/Data/Library/Application Support/com.apple."),
        QStringLiteral("/Library/Caches/com.apple."),
        QStringLiteral("/System/Volumes/Data/Library/Caches/com.apple."),
        QStringLiteral("/System/Library/"),
        QStringLiteral("/System/Volumes/Data/System/Library/"),
        QStringLiteral("/System/Volumes/Data/private/var/"),
        QStringLiteral("/private/var/"),
        QStringLiteral("/usr/"),
        QStringLiteral("/System/Volumes/Data/usr/"),
        QStringLiteral("/bin/"),
        QStringLiteral("/sbin/"),
        QStringLiteral("/dev/"),
        QStringLiteral("/cores/"),
    };
}

QStringList actionablePrefixes(const QString& home)
{
    QStringList list;
    for (const char* folder :
        { "/Desktop", "/Documents", "/Downloads", "/Library", "/Movies", "/Music", "/Pictures" })
        list << home + QLatin1String(folder);
    // Copied before the two mount roots are added, so that only the home folders get a twin on the
    // data volume. The loop below also needs the copy, because appending to a list while iterating
    // over it can invalidate its iterators.
    const QStringList homeEntries = list;
    list << QStringLiteral("/Volumes/") << QStringLiteral("/Network/");
    // With home /Users/ann, /Users/ann/Music is also listed as
    // /System/Volumes/Data/Users/ann/Music, so either spelling is recognised.
    if (home.startsWith(QStringLiteral("/Users/"))) {
        for (const QString& entry : homeEntries)
            list << dataVolume + entry;
    }
    return list;
}

bool startsWithAny(const QString& path, const QStringList& prefixes)
{
    // A plain text match that knows nothing of folder boundaries: "/Library/Caches/com.apple."
    // covers every name that begins so, while "/usr/" does not match "/usr" itself.
    return std::any_of(prefixes.begin(), prefixes.end(),
        [&](const QString& prefix) { return path.startsWith(prefix); });
}

} // namespace

bool isPermissionError(const DomainError& error)
{
    if (error.domain == DomainError::cocoaDomain && error.code == cocoaNoReadPermission)
        return true;
    if (error.domain == DomainError::posixDomain)
        return error.code == EPERM || error.code == EACCES;
    // A POSIX error has been settled by its own code above. Anything else, a Cocoa error with
    // another code included, is judged by the error it wraps, down the chain until one decides or
    // none is left.
    return error.underlying && isPermissionError(*error.underlying);
}

PermissionDenialKind kindFor(const QString& path, const QString& home)
{
    // Fragments match anywhere in the path, so /Volumes/Disk/.fseventsd is ignored although
    // /Volumes/ is an actionable prefix.
    for (const QString& fragment : ignoredFragments()) {
        if (path.contains(fragment))
            return PermissionDenialKind::ignoredSystem;
    }
    if (startsWithAny(path, ignoredPrefixes(home)))
        return PermissionDenialKind::ignoredSystem;
    if (startsWithAny(path, actionablePrefixes(home)))
        return PermissionDenialKind::actionable;
    return PermissionDenialKind::unknown;
}

} // namespace PermissionDenial
