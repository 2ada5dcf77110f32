/*
 * Turns a downloaded disk image into the path of an installer whose signature has been checked.
 * przygotujInstalator is the full route: podlaczIZnajdzInstalator runs hdiutil, reads its property
 * list for the mount point and looks for an application there, and the result is then held against
 * installerRequirement. Each step that fails ends the run with a Polish text in blad and no
 * installer, so callers need to test only instalator.
 */
#include "Services/Updates/UpdateImage.h"

#include "Platform/CodeSigning.h"
#include "Platform/ProcessRunner.h"
#include "Platform/PropertyList.h"
#include "Platform/ToolPaths.h"
#include "Services/FileWalk/FolderListing.h"

#include <QFile>

namespace UpdateImage
{

namespace
{

QString cannotOpen()
{
    return QStringLiteral("Nie udało się otworzyć pobranego pliku.");
}

QString damaged()
{
    return QStringLiteral("Pobrany plik jest uszkodzony. Pobierz ponownie ze strony.");
}

ZnalezionyInstalator failure(const QString& text)
{
    return { std::nullopt, std::nullopt, text };
}

bool isApplicationName(const QByteArray& name)
{
    // ".app" alone is a hidden name without an extension.
    return name.size() > 4 && name.endsWith(".app");
}

} // namespace

ZnalezionyInstalator podlaczIZnajdzInstalator(const QString& image)
{
    const std::optional<QString> hdiutil
        = Platform::toolPaths().tool(QStringLiteral("/usr/bin/hdiutil"));
    if (!hdiutil)
        return failure(cannotOpen());
    // The -plist option makes hdiutil print a property list, which the code below reads from
    // standard output instead of parsing text meant for people.
    const Platform::ProcessResult attached = Platform::processRunner().run(*hdiutil,
        { QStringLiteral("attach"), image, QStringLiteral("-nobrowse"), QStringLiteral("-plist") });
    if (!attached.started)
        return failure(cannotOpen());
    // A tool that could not start says nothing about the file, hence the other text above. One
    // that ran and failed, crashed or timed out is taken to mean a damaged image.
    if (attached.crashed || attached.timedOut || attached.exitCode != 0)
        return failure(damaged());

    const auto output = Platform::PropertyList::fromBytes(attached.standardOutput);
    if (!output || output->type() != Platform::PlistValue::Type::dictionary)
        return failure(damaged());
    const Platform::PlistValue& entities = (*output)[QStringLiteral("system-entities")];
    if (entities.type() != Platform::PlistValue::Type::array)
        return failure(damaged());
    // The whole array is checked before any entry is used, so a malformed entry fails the image
    // even when it follows a good mount point.
    for (const Platform::PlistValue& entity : entities.items())
        if (entity.type() != Platform::PlistValue::Type::dictionary)
            return failure(damaged());

    // An image can list entries that are not mounted, such as its partition map; those have no
    // mount point and are passed over. The first one that has it wins.
    std::optional<QString> volume;
    for (const Platform::PlistValue& entity : entities.items()) {
        const std::optional<QString> mountPoint = entity[QStringLiteral("mount-point")].toString();
        if (mountPoint && !mountPoint->isEmpty()) {
            volume = *mountPoint;
            break;
        }
    }
    if (!volume)
        return failure(cannotOpen());

    // Names stay as raw bytes until one is chosen. A listing that fails becomes an empty list and
    // ends in the "no installer" text below.
    const QList<QByteArray> names
        = FileWalk::listNames(QFile::encodeName(*volume), FileWalk::RootLink::refuse, true)
              .value_or(QList<QByteArray> {});
    for (const QByteArray& name : names)
        if (isApplicationName(name))
            return { *volume + QLatin1Char('/') + QFile::decodeName(name), *volume, std::nullopt };
    return failure(QStringLiteral("W pobranym pliku nie ma instalatora."));
}

QString installerRequirement()
{
    // Both build values must be string literals, as QStringLiteral needs them at compile time. The
    // two-argument arg() fills both places in one pass, so a "%2" inside the first value would not
    // be replaced.
    return QStringLiteral("identifier \"%1\" and anchor apple generic and "
                          "certificate leaf[subject.OU] = \"%2\"")
        .arg(QStringLiteral(ZORBELIN_INSTALLER_IDENTIFIER),
            QStringLiteral(ZORBELIN_TEAM_IDENTIFIER));
}

ZnalezionyInstalator przygotujInstalator(const QString& image)
{
    ZnalezionyInstalator found = podlaczIZnajdzInstalator(image);
    if (!found.instalator)
        return found;
    const std::optional<qint32> status
        = Platform::codeSigning().checkValidity(*found.instalator, installerRequirement());
    // An empty status, meaning the check gave no answer, is unequal to valid and so is refused
    // like a bad signature.
    if (status != Platform::CodeSigning::valid)
        return failure(cannotOpen());
    return found;
}

} // namespace UpdateImage
