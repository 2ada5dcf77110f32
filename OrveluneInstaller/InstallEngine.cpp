#include "InstallEngine.h"

#include "Platform/BundleFacts.h"
#include "Platform/Descriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/FolderListing.h"
#include "Platform/SystemErrorText.h"
#include "Platform/Trash.h"
#include "Platform/TreeCopy.h"
#include "Platform/TreeRemoval.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace InstallEngine
{

namespace
{

QString inFolder(const QString& folder, const char* name)
{
    return folder + u'/' + QFile::decodeName(name);
}

// A name of this run: the prefix, a fresh random UUID in capitals, ".app".
QByteArray runName(const char* prefix)
{
    return QByteArray(prefix) + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).toUpper()
        + kBundleSuffix;
}

bool carriesIdentifier(const QString& bundle, const QString& identifier)
{
    return Platform::bundleIdentifier(QFile::encodeName(bundle)) == identifier;
}

// A folder itself (no link, no file) that is a bundle of the application.
bool isApplicationFolder(
    int folder, const char* name, const QString& path, const QString& identifier)
{
    struct stat facts {
    };
    if (::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(facts.st_mode))
        return false;
    return carriesIdentifier(path, identifier);
}

bool entryExists(int folder, const char* name)
{
    struct stat facts {
    };
    return ::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) == 0;
}

bool moveWithin(int folder, const char* from, const char* to)
{
    return Platform::FileSystem::moveWithoutReplacingAt(folder, from, folder, to);
}

std::optional<Error> makeFolder(const QString& directory)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(directory).toStdString(), error);
    if (error)
        return Error::system(error.value());
    return std::nullopt;
}

// Every end of a run from the staging copy on, a success included, removes the staging
// location; nothing is left there after a swap, and the removal then finds nothing.
class StagingRemoval
{
public:
    StagingRemoval(int folder, QByteArray name)
        : folder_(folder)
        , name_(std::move(name))
    {
    }
    ~StagingRemoval()
    {
        if (entryExists(folder_, name_.constData()))
            Platform::FileSystem::removeTreeAt(folder_, name_.constData());
    }
    StagingRemoval(const StagingRemoval&) = delete;
    StagingRemoval& operator=(const StagingRemoval&) = delete;

private:
    int folder_;
    QByteArray name_;
};

} // namespace

QString Error::description() const
{
    if (failure == Failure::invalidPayload)
        return QStringLiteral("Pliki instalatora są niekompletne lub uszkodzone. "
                              "Pobierz instalator ponownie.");
    if (failure == Failure::unsafeDestination)
        return QStringLiteral("W miejscu instalacji jest inny plik lub dowiązanie. "
                              "Wybierz prawidłowy folder aplikacji.");
    return Platform::systemErrorText(systemError);
}

bool isWritable(const QString& folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

QString preferredDirectory(const QString& system, const QString& user, const IsWritable& writable)
{
    for (const QString& candidate : { system, user }) {
        // An item there, or a link under the name whose target is gone.
        if (Platform::FileSystem::exists(QFile::encodeName(inFolder(candidate, kAppName))))
            return candidate;
    }
    return writable(system) ? system : user;
}

Result install(const QString& source, const QString& directory, const QString& identifier,
    const Validate& validate)
{
    if (auto invalid = validate(source))
        return *invalid;
    if (auto failed = makeFolder(directory))
        return *failed;
    const Platform::Descriptor folder(
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return Error::system(errno);
    const QString target = inFolder(directory, kAppName);
    // The name itself is looked at, so a link there (one whose target is gone too) is
    // refused before anything is copied, rather than met by the swap at the end.
    struct stat facts {
    };
    if (::fstatat(folder.get(), kAppName, &facts, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISDIR(facts.st_mode) || !carriesIdentifier(target, identifier))
            return Error::of(Failure::unsafeDestination);
    } else if (errno != ENOENT) {
        return Error::system(errno);
    }

    usunPorzuconeKopie(directory, identifier);

    const QByteArray staging = runName(kStagingPrefix);
    const QByteArray aside = runName(kPreviousPrefix);
    const StagingRemoval removal(folder.get(), staging);
    const QByteArray sourcePath = QFile::encodeName(source);
    const qsizetype slash = sourcePath.lastIndexOf('/');
    const QByteArray sourceFolder
        = slash > 0 ? sourcePath.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const QByteArray sourceName = sourcePath.mid(slash + 1);
    const Platform::Descriptor from(
        ::open(sourceFolder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int copyError = 0;
    if (!from)
        return Error::system(errno);
    if (!Platform::FileSystem::copyTreeAt(
            from.get(), sourceName.constData(), folder.get(), staging.constData(), &copyError))
        return Error::system(copyError);
    if (auto invalid = validate(inFolder(directory, staging.constData())))
        return *invalid;

    const bool replaced = entryExists(folder.get(), kAppName);
    if (replaced && !moveWithin(folder.get(), kAppName, aside.constData()))
        return Error::system(errno);

    // The copy under the application's older name goes once the installed copy is aside.
    const QString older = inFolder(directory, kOlderName);
    if (isApplicationFolder(folder.get(), kOlderName, older, identifier))
        Platform::trash().moveItemToTrash(QFile::encodeName(older));

    if (moveWithin(folder.get(), staging.constData(), kAppName))
        return Installed { target,
            replaced ? std::optional(inFolder(directory, aside.constData())) : std::nullopt };
    const int swapError = errno;
    if (!replaced || moveWithin(folder.get(), aside.constData(), kAppName))
        return Error::system(swapError);
    return Error::system(errno);
}

void usunPorzuconeKopie(const QString& directory, const QString& identifier)
{
    const Platform::Descriptor folder(
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return;
    Platform::FileSystem::FolderListing listing;
    if (!listing.read(folder.get()))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const QByteArrayView name = listing.name(i);
        const char* cName = listing.cName(i);
        if (name.startsWith(kPreviousPrefix) && name.endsWith(kBundleSuffix)
            && isApplicationFolder(folder.get(), cName, inFolder(directory, cName), identifier))
            Platform::FileSystem::removeTreeAt(folder.get(), cName);
    }
}

} // namespace InstallEngine
