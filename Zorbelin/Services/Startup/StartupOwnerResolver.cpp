/*
 * Finds the application bundle behind a startup job by going from the surest evidence to the
 * weakest and stopping at the first hit. The property list's own path and the programs it names
 * come first, then bundles named after the job, and last a scan of the application folders matched
 * by identifier, name and vendor. Answers, including "no owner", are cached under a lock that is
 * held while resolving. The scan result sits behind a lock of its own in an object shared with
 * background warm-ups, and is built by whichever caller needs it first.
 */
#include "Services/Startup/StartupOwnerResolver.h"

#include "Foundation/WorkerPool.h"
#include "Models/StartupItem.h"
#include "Platform/Paths.h"
#include "Platform/PropertyList.h"
#include "Platform/ThreadPriority.h"
#include "Services/FileWalk/FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>
#include <QThreadPool>

namespace
{

const QString appSuffix = QStringLiteral(".app");

bool exists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The bundle a path lies in: up to its first ".app/", or the path itself when it ends in
// ".app".
std::optional<QString> enclosingBundle(const QString& path)
{
    // The first match gives the outermost bundle: "/Applications/A.app/Contents/B.app/x" yields
    // "/Applications/A.app".
    qsizetype at = path.indexOf(QStringLiteral(".app/"));
    if (at < 0) {
        if (!path.endsWith(appSuffix))
            return std::nullopt;
        // For "/Applications/Foo.app" this is 21 - 4 = 17, so the suffix added below restores the
        // same path.
        at = path.size() - appSuffix.size();
    }
    return path.left(at) + appSuffix;
}

std::optional<QString> existingBundle(const QString& path)
{
    const std::optional<QString> candidate = enclosingBundle(path);
    if (candidate && exists(*candidate))
        return candidate;
    return std::nullopt;
}

// The programs a job names, in the order they are tried: Program, the first of
// ProgramArguments, BundleProgram.
QStringList programsOf(const Platform::PlistValue& job)
{
    QStringList programs;
    if (const auto program = job[QStringLiteral("Program")].toString())
        programs << *program;
    const Platform::PlistValue& arguments = job[QStringLiteral("ProgramArguments")];
    // One argument that is not a string discards the whole array, even when the first is a usable
    // path; the other two keys still count.
    if (arguments.type() == Platform::PlistValue::Type::array && !arguments.items().empty()) {
        QStringList texts;
        for (const Platform::PlistValue& argument : arguments.items()) {
            const auto text = argument.toString();
            if (!text) {
                texts.clear();
                break;
            }
            texts << *text;
        }
        if (!texts.isEmpty())
            programs << texts.first();
    }
    if (const auto bundleProgram = job[QStringLiteral("BundleProgram")].toString())
        programs << *bundleProgram;
    return programs;
}

// The name falls back from display name to bundle name to folder name. The identifier is
// lower-cased because labels are compared in lower case, and stays empty when the bundle gives
// none.
InstalledAppRef bundleAt(const QString& path, const QString& folderName)
{
    InstalledAppRef app { path, folderName.chopped(appSuffix.size()), {} };
    const auto info
        = Platform::PropertyList::readFile(path + QStringLiteral("/Contents/Info.plist"));
    if (!info || info->type() != Platform::PlistValue::Type::dictionary)
        return app;
    if (const auto name = (*info)[QStringLiteral("CFBundleDisplayName")].toString())
        app.name = *name;
    else if (const auto bundleName = (*info)[QStringLiteral("CFBundleName")].toString())
        app.name = *bundleName;
    if (const auto identifier = (*info)[QStringLiteral("CFBundleIdentifier")].toString())
        app.bundleID = identifier->toLower();
    return app;
}

// Bundles are recorded without being entered, so applications inside applications are not.
void scan(const QString& folder, int depth, std::vector<InstalledAppRef>& into)
{
    // Hidden names are listed so that a bundle whose name starts with a dot is still recorded;
    // hidden plain folders are not entered.
    const auto names = FileWalk::listNames(
        QFile::encodeName(folder), FileWalk::RootLink::follow, /*includeHidden=*/true);
    if (!names)
        return;
    for (const QByteArray& rawName : *names) {
        const QString name = QFile::decodeName(rawName);
        const QString path = folder + u'/' + name;
        if (name.endsWith(appSuffix))
            into.push_back(bundleAt(path, name));
        else if (depth >= 1 && !name.startsWith(u'.') && QFileInfo(path).isDir())
            scan(path, depth - 1, into);
    }
}

// The order decides ties, since the index searches take the first match. Bundles directly in
// Utilities are met twice, once as a subfolder of the first entry, but listing the folder itself
// also reaches one level below it.
QStringList applicationFolders(const Platform::Paths& paths)
{
    return {
        paths.system(QStringLiteral("/Applications")),
        paths.system(QStringLiteral("/System/Applications")),
        paths.system(QStringLiteral("/Applications/Utilities")),
        paths.inHome(QStringLiteral("Applications")),
    };
}

// Each folder with one level of subfolders, in order; a bundle reached twice is kept twice.
std::vector<InstalledAppRef> scanAll(const QStringList& folders)
{
    std::vector<InstalledAppRef> apps;
    for (const QString& folder : folders)
        scan(folder, 1, apps);
    return apps;
}

// Empty pieces vanish, so "Com.Example..Agent" becomes com, example, agent.
QStringList labelPieces(const QString& label)
{
    return label.toLower().split(u'.', Qt::SkipEmptyParts);
}

} // namespace

struct StartupOwnerResolver::Index {
    IndexBuilder build;
    // Held through the whole build, so a request during a warm-up waits for the same index.
    QMutex lock;
    std::optional<std::vector<InstalledAppRef>> apps;

    const std::vector<InstalledAppRef>& get()
    {
        const QMutexLocker locker(&lock);
        // An optional rather than an emptiness test, so a scan that found nothing is not repeated.
        // The list never changes once set, which is why the reference may be used after the lock
        // is released.
        if (!apps)
            apps = build();
        return *apps;
    }
};

StartupOwnerResolver& StartupOwnerResolver::shared()
{
    // Never destroyed: a warm-up may still be running when the process ends.
    static auto* const resolver = new StartupOwnerResolver(Platform::paths());
    return *resolver;
}

void StartupOwnerResolver::prewarm()
{
    shared().warmUp(WorkerPool::named(QStringLiteral("startup-owners"), { .maxThreads = 1 }));
}

// The folder list is worked out now and copied into the builder, so a later build does not need
// `paths`.
StartupOwnerResolver::StartupOwnerResolver(const Platform::Paths& paths)
    : StartupOwnerResolver(
        paths, [folders = applicationFolders(paths)] { return scanAll(folders); })
{
}

// The builder must be callable, as calling an empty std::function throws. It is set before any
// thread can reach the index, so no lock is needed here.
StartupOwnerResolver::StartupOwnerResolver(const Platform::Paths& paths, IndexBuilder buildIndex)
    : systemRoot_(paths.systemRoot())
    , index_(std::make_shared<Index>())
{
    index_->build = std::move(buildIndex);
}

void StartupOwnerResolver::warmUp(QThreadPool& pool)
{
    pool.start([index = index_] {
        Platform::lowerCurrentThreadPriority();
        index->get();
    });
}

std::optional<QString> StartupOwnerResolver::appPath(const StartupItem& item)
{
    return appPath(ItemFacts { item.filePath(), item.name(), item.displayName() });
}

std::optional<QString> StartupOwnerResolver::appPath(const ItemFacts& item)
{
    // Requests for different items also wait for each other here, even through an index build. The
    // index's lock is taken inside this one, so a builder must not call appPath on the same
    // resolver.
    const QMutexLocker locker(&lock_);
    const auto cached = cache_.constFind(item.filePath);
    // The iterator is tested, not the value, because a stored "none" is a valid answer.
    if (cached != cache_.cend())
        return *cached;
    std::optional<QString> owner = resolve(item);
    cache_.insert(item.filePath, owner);
    return owner;
}

std::optional<QString> StartupOwnerResolver::resolve(const ItemFacts& item)
{
    if (auto owner = existingBundle(item.filePath))
        return owner;

    // A list that cannot be read, or is not a dictionary, just skips this step.
    const auto job = Platform::PropertyList::readFile(item.filePath);
    if (job && job->type() == Platform::PlistValue::Type::dictionary) {
        for (const QString& program : programsOf(*job)) {
            if (auto owner = existingBundle(program))
                return owner;
        }
    }

    const QString applications = systemRoot_ + QStringLiteral("/Applications/");
    for (const QString& candidate : {
             applications + item.displayName + appSuffix,
             applications + item.name + appSuffix,
             systemRoot_ + QStringLiteral("/System/Applications/") + item.displayName + appSuffix,
         }) {
        if (exists(candidate))
            return candidate;
    }

    // A label such as "updater" has too few pieces to point at a vendor, so it ends here without
    // waiting for the index.
    const QStringList pieces = labelPieces(item.name);
    if (pieces.size() < 2)
        return std::nullopt;
    const std::vector<InstalledAppRef>& apps = index_->get();

    // The longest prefix goes first so the most specific application wins:
    // "com.example.tool.helper" is tried whole, then as "com.example.tool", then as "com.example".
    for (qsizetype count = pieces.size(); count >= 2; --count) {
        const QString identifier = pieces.first(count).join(u'.');
        for (const InstalledAppRef& app : apps) {
            if (app.bundleID == identifier)
                return app.path;
        }
    }

    // Names under four characters are ignored, as they would turn up inside unrelated ones. The
    // longest name wins: for "Example Studio Helper", "Example Studio" beats "Example". Equal
    // lengths keep the earlier one in scanning order.
    const QString displayName = item.displayName.toLower();
    const InstalledAppRef* named = nullptr;
    for (const InstalledAppRef& app : apps) {
        if (app.name.size() >= 4 && displayName.contains(app.name.toLower())
            && (!named || app.name.size() > named->name.size()))
            named = &app;
    }
    if (named)
        return named->path;

    if (pieces.size() == 2)
        return std::nullopt;
    // The closing dot keeps vendors apart: "com.example." matches "com.example.editor" but not
    // "com.examples.editor".
    const QString vendor = pieces[0] + u'.' + pieces[1] + u'.';
    for (const InstalledAppRef& app : apps) {
        if (app.bundleID.startsWith(vendor))
            return app.path;
    }
    return std::nullopt;
}

// Scans anew on each call and touches neither a resolver's index nor its cache.
std::vector<InstalledAppRef> StartupOwnerResolver::scanInstalledApps(const Platform::Paths& paths)
{
    return scanAll(applicationFolders(paths));
}
