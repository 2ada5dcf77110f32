/*
 * Chooses the installer's wording from facts the caller passes in, and works out two of those
 * facts: whether the resources lie under the volumes folder, by comparing paths, and whether two
 * bundles have equal versions, by reading each one's Info.plist. Nothing is kept between calls.
 */
#include "InstallerTexts.h"

#include "Platform/PropertyList.h"

#include <QDir>

namespace InstallerTexts
{

namespace
{

struct BundleVersion {
    std::optional<QString> shortVersion;
    std::optional<QString> build;
    bool operator==(const BundleVersion&) const = default;
};

std::optional<BundleVersion> versionOf(const QString& bundle)
{
    const auto info
        = Platform::PropertyList::readFile(bundle + QStringLiteral("/Contents/Info.plist"));
    if (!info)
        return std::nullopt;
    BundleVersion version { (*info)[QStringLiteral("CFBundleShortVersionString")].toString(),
        (*info)[QStringLiteral("CFBundleVersion")].toString() };
    // Without a short version the bundle counts as unreadable; an empty build is let through and
    // only has to match the other's.
    if (!version.shortVersion || version.shortVersion->isEmpty())
        return std::nullopt;
    return version;
}

} // namespace

QuitQuestion quitQuestion(bool sameVersion)
{
    const QString settings = QStringLiteral(" Twoje ustawienia zostaną zachowane.");
    if (sameVersion)
        return { QStringLiteral("Zamknąć Zorbelin, żeby zainstalować go ponownie?"),
            QStringLiteral("Program jest teraz uruchomiony. Zamkniemy go, zainstalujemy ponownie "
                           "tę samą wersję i otworzymy go znowu.")
                + settings };
    return { QStringLiteral("Zamknąć Zorbelin, żeby zainstalować nową wersję?"),
        QStringLiteral("Program jest teraz uruchomiony. Zamkniemy go, zainstalujemy aktualizację "
                       "i otworzymy ponownie.")
            + settings };
}

QString startedExplanation(bool fromDiskImage)
{
    return fromDiskImage
        ? QStringLiteral(
            "Aplikacja została uruchomiona. Możesz zamknąć instalator i wysunąć obraz dysku.")
        : QStringLiteral("Aplikacja została uruchomiona. Możesz zamknąć instalator.");
}

bool fromDiskImage(const std::optional<QString>& resources, const QString& volumes)
{
    if (!resources || volumes.isEmpty())
        return false;
    // The added slash keeps the match to whole folder names: with /Volumes, /Volumes/Disk/Res
    // matches and /VolumesOld/Res does not.
    return QDir::cleanPath(*resources).startsWith(QDir::cleanPath(volumes) + u'/');
}

bool sameVersion(const QString& bundle, const QString& other)
{
    const auto first = versionOf(bundle);
    // The first is tested on its own because two empty results would compare equal.
    return first && first == versionOf(other);
}

} // namespace InstallerTexts
