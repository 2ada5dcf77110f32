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
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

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
// location; after a swap the replaced copy has left it for its aside name, and the removal
// then finds nothing, unless that rename failed and the copy is kept there (release()).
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
        if (!name_.isEmpty() && entryExists(folder_, name_.constData()))
            Platform::FileSystem::removeTreeAt(folder_, name_.constData());
    }
    // What lies at the name now is kept.
    void release() { name_.clear(); }
    StagingRemoval(const StagingRemoval&) = delete;
    StagingRemoval& operator=(const StagingRemoval&) = delete;

private:
    int folder_;
    QByteArray name_;
};

// A name this installer gives: the prefix, a UUID in its text form, ".app".
bool isRunNameOf(QByteArrayView name, const char* prefix)
{
    const QByteArrayView start(prefix);
    const QByteArrayView end(kBundleSuffix);
    if (!name.startsWith(start) || !name.endsWith(end))
        return false;
    const QByteArrayView uuid = name.sliced(start.size(), name.size() - start.size() - end.size());
    return uuid.size() == 36 && !QUuid::fromString(QLatin1StringView(uuid)).isNull();
}

bool isRealFolder(int folder, const char* name)
{
    struct stat facts {
    };
    return ::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(facts.st_mode);
}

// Deleted under a name of its own first: a deletion cut short then leaves a partial copy
// only under a name that is removed, never one that would be put back.
void deleteCopy(int folder, const char* name)
{
    const QByteArray doomed = runName(kRemovingPrefix);
    if (moveWithin(folder, name, doomed.constData()))
        Platform::FileSystem::removeTreeAt(folder, doomed.constData());
    else
        Platform::FileSystem::removeTreeAt(folder, name);
}

// Calls `visit` with the open folder and each name in it; nothing for a folder that cannot
// be opened or listed.
void forEachEntryOf(const QString& directory,
    const std::function<void(int folder, QByteArrayView name, const char* cName)>& visit)
{
    const Platform::Descriptor folder(
        ::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Platform::FileSystem::FolderListing listing;
    if (!folder || !listing.read(folder.get()))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i)
        visit(folder.get(), listing.name(i), listing.cName(i));
}

void removePreviousCopies(
    const QString& directory, const QString& identifier, const QByteArray& keep)
{
    forEachEntryOf(directory, [&](int folder, QByteArrayView name, const char* cName) {
        if (name == keep || !name.startsWith(kPreviousPrefix) || !name.endsWith(kBundleSuffix))
            return;
        // One of this installer's own names may hold whatever an older version's deletion
        // left of a copy; any other name only the application itself.
        const bool whole
            = isApplicationFolder(folder, cName, inFolder(directory, cName), identifier);
        if (whole || (isRunNameOf(name, kPreviousPrefix) && isRealFolder(folder, cName)))
            deleteCopy(folder, cName);
    });
}

// With no application under its name, the newest replaced copy that holds it whole goes
// back there.
void putLonePreviousBack(int folder, const QString& directory, const QString& identifier)
{
    Platform::FileSystem::FolderListing listing;
    if (!listing.read(folder))
        return;
    QByteArray newest;
    std::pair<time_t, long> newestChange;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const QByteArrayView name = listing.name(i);
        const char* cName = listing.cName(i);
        struct stat facts {
        };
        if (!name.startsWith(kPreviousPrefix) || !name.endsWith(kBundleSuffix)
            || !isApplicationFolder(folder, cName, inFolder(directory, cName), identifier)
            || ::fstatat(folder, cName, &facts, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const std::pair<time_t, long> change(facts.st_ctim.tv_sec, facts.st_ctim.tv_nsec);
        if (newest.isEmpty() || change > newestChange) {
            newest = name.toByteArray();
            newestChange = change;
        }
    }
    if (!newest.isEmpty())
        moveWithin(folder, newest.constData(), kAppName);
}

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
    const Validate& validate, const Probe& probe)
{
    const auto reached = [&probe](Moment moment) {
        if (probe.reached)
            probe.reached(moment);
    };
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
    } else {
        // A run ended between its two moves left the application only aside: it goes back
        // before anything else, so this run ended anywhere still leaves a whole one.
        putLonePreviousBack(folder.get(), directory, identifier);
    }
    reached(Moment::copying);

    const QByteArray staging = runName(kStagingPrefix);
    const QByteArray aside = runName(kPreviousPrefix);
    StagingRemoval removal(folder.get(), staging);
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
    reached(Moment::copied);

    const bool replaced = entryExists(folder.get(), kAppName);
    // The copy under the application's older name goes just before the new copy takes the
    // name; a failed swap does not bring it back.
    bool olderDone = false;
    const auto trashOlder = [&] {
        const QString older = inFolder(directory, kOlderName);
        if (!std::exchange(olderDone, true)
            && isApplicationFolder(folder.get(), kOlderName, older, identifier))
            Platform::trash().moveItemToTrash(QFile::encodeName(older));
    };
    if (replaced && !probe.refuseExchange) {
        trashOlder();
        if (Platform::FileSystem::exchangeAt(folder.get(), staging.constData(), kAppName)) {
            reached(Moment::midSwap);
            // Should the rename fail, the replaced copy stays under the staging name, which
            // is then handed back instead of being removed.
            QByteArray replacedName = aside;
            if (!moveWithin(folder.get(), staging.constData(), aside.constData())) {
                replacedName = staging;
                removal.release();
            }
            removeLeftCopies(directory, replacedName);
            removePreviousCopies(directory, identifier, replacedName);
            return Installed { target, inFolder(directory, replacedName.constData()) };
        }
        if (errno != EINVAL)
            return Error::system(errno);
    }

    if (replaced && !moveWithin(folder.get(), kAppName, aside.constData()))
        return Error::system(errno);
    trashOlder();
    if (replaced)
        reached(Moment::midSwap);

    if (moveWithin(folder.get(), staging.constData(), kAppName)) {
        removeLeftCopies(directory);
        removePreviousCopies(directory, identifier, replaced ? aside : QByteArray());
        return Installed { target,
            replaced ? std::optional(inFolder(directory, aside.constData())) : std::nullopt };
    }
    const int swapError = errno;
    if (!replaced || moveWithin(folder.get(), aside.constData(), kAppName))
        return Error::system(swapError);
    return Error::system(errno);
}

void usunPorzuconeKopie(const QString& directory, const QString& identifier)
{
    removePreviousCopies(directory, identifier, {});
}

void deleteReplacedCopy(const QString& copy)
{
    const QFileInfo facts(copy);
    const Platform::Descriptor folder(
        ::open(QFile::encodeName(facts.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        deleteCopy(folder.get(), QFile::encodeName(facts.fileName()).constData());
}

void removeLeftCopies(const QString& directory, const QByteArray& keep)
{
    forEachEntryOf(directory, [&](int folder, QByteArrayView name, const char* cName) {
        if (name != keep
            && (isRunNameOf(name, kStagingPrefix) || isRunNameOf(name, kRemovingPrefix))
            && isRealFolder(folder, cName))
            Platform::FileSystem::removeTreeAt(folder, cName);
    });
}

} // namespace InstallEngine
