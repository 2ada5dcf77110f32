/*
 * Takes application bundles out of the system's registry by running its command line tool. The
 * Trash pass narrows the folder's entries in steps, by name, then by file type, then by the
 * identifier in the bundle, and hands what remains to the single-bundle function. Nothing is
 * deleted or moved.
 */
#include "SystemRegistration.h"

#include "InstallEngine.h"

#include "Platform/BundleFacts.h"
#include "Platform/FolderListing.h"
#include "Platform/ProcessRunner.h"
#include "Platform/ToolPaths.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace SystemRegistration
{

namespace
{

// A first filter by name alone, which spares other items the later reads. The suffix is required
// in each case; the identifier check still decides.
bool mayBeOldCopy(QByteArrayView name)
{
    return name.endsWith(InstallEngine::kBundleSuffix)
        && (name.startsWith(InstallEngine::kPreviousPrefix) || name == InstallEngine::kAppName
            || name.startsWith("Orvelune"));
}

} // namespace

void wyrejestrujZSystemu(const QString& bundle)
{
    const auto tool = Platform::toolPaths().tool(QString::fromLatin1(kLsregister));
    if (!tool || !Platform::toolPaths().isExecutable(*tool))
        return;
    Platform::processRunner().run(*tool, { QStringLiteral("-u"), bundle });
}

void naprawKopiePoStarychAktualizacjach(const QString& trashFolder, const QString& identifier)
{
    const QByteArray trashPath = QFile::encodeName(trashFolder);
    const Platform::Descriptor trash
        = Platform::FileSystem::openFolder(trashPath, Platform::FileSystem::RootLink::refuse);
    Platform::FileSystem::FolderListing listing;
    if (!trash || !listing.read(trash.get()))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        if (!mayBeOldCopy(listing.name(i)))
            continue;
        struct stat facts {
        };
        // The entry is looked up relative to the opened Trash folder, and a link is judged as a
        // link, so one that points to a folder is passed over.
        if (::fstatat(trash.get(), listing.cName(i), &facts, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(facts.st_mode))
            continue;
        const QByteArray item = trashPath + '/' + listing.name(i).toByteArray();
        if (Platform::bundleIdentifier(item) == identifier)
            wyrejestrujZSystemu(QFile::decodeName(item));
    }
}

} // namespace SystemRegistration
