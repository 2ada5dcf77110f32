/*
 * Lists the installed applications by walking the Applications roots for bundles and describing
 * each one found. scanInstalledApps opens the roots in turn and collect fills one list and one set
 * of paths shared by all of them, so a bundle reachable from two roots appears once. Only then
 * does makeInstalledApp read each bundle's property list, date and size, and the sort comes last
 * because it needs every size. Paths stay raw bytes and become text only for display or for
 * comparison with known paths.
 */
#include "Services/Uninstaller/AppRegistry.h"

#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "Platform/PropertyList.h"
#include "Services/FileWalk/EntryFacts.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/FileWalk/PackageRule.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"
#include "Services/Uninstaller/SpaceOnDisk.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace AppRegistry
{
namespace
{

// Folders below a root that are walked for bundles: the root is depth 0.
constexpr int deepestFolder = 3;

// Where a bundle was found: opened again from its root, so no link on the way is followed.
struct FoundBundle {
    QByteArray root;
    QByteArray relative;
    QByteArray path() const { return FileWalk::RawPath::join(root, relative); }
};

// Lists one folder and calls itself for each subfolder. A folder that cannot be listed adds
// nothing and does not end the walk of its siblings.
void collect(int folder, const QByteArray& root, const QByteArray& relative, int depth,
    QList<FoundBundle>& found, QSet<QByteArray>& seen)
{
    FileWalk::FolderListing listing;
    if (!listing.read(folder))
        return;
    for (qsizetype i = 0; i < listing.size(); ++i) {
        const QByteArrayView name = listing.name(i);
        if (name.startsWith('.'))
            continue;
        const QByteArray below
            = relative.isEmpty() ? name.toByteArray() : FileWalk::RawPath::join(relative, name);
        // A bundle by its name alone, whatever it is; it is never entered here.
        if (FileWalk::pathExtension(name) == "app") {
            FoundBundle bundle { root, below };
            const QByteArray path = bundle.path();
            // The same bundle can come up under two roots: Utilities/Terminal.app is met below
            // /Applications and again as Terminal.app below /Applications/Utilities. The joined
            // path is equal both times, so the second is dropped.
            if (!seen.contains(path)) {
                seen.insert(path);
                found.append(std::move(bundle));
            }
            continue;
        }
        // A folder at depth 3 is listed but its subfolders are not entered: A/B/C/X.app is found,
        // A/B/C/D/X.app is not. Testing this before the facts are read spares a query for each
        // entry on the deepest level.
        if (depth >= deepestFolder)
            continue;
        const FileWalk::EntryFacts facts = FileWalk::factsAt(folder, listing.cName(i));
        if (!facts.isDirectory)
            continue;
        const FileWalk::Descriptor child = FileWalk::openChild(folder, listing.cName(i));
        if (child)
            collect(child.get(), root, below, depth + 1, found, seen);
    }
}

// The path with every link resolved, or empty when realpath fails, for instance because nothing is
// there. realpath allocates the buffer itself when given null, so it has to be released with free.
QByteArray resolved(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (real == nullptr)
        return {};
    QByteArray result(real);
    std::free(real);
    return result;
}

// A property list whose top value is no dictionary counts as absent, so callers may look up keys
// without checking the type again.
std::optional<Platform::PlistValue> dictionaryAt(const QByteArray& path)
{
    std::optional<Platform::PlistValue> value = Platform::PropertyList::readFile(path);
    if (!value || value->type() != Platform::PlistValue::Type::dictionary)
        return std::nullopt;
    return value;
}

// Tries the usual Contents layout first, then a flat bundle, then the wrapped one; the first
// dictionary found wins.
std::optional<Platform::PlistValue> readInfo(const QByteArray& bundle)
{
    if (auto info = dictionaryAt(bundle + "/Contents/Info.plist"))
        return info;
    if (auto info = dictionaryAt(bundle + "/Info.plist"))
        return info;
    // An application built for another platform, wrapped for the Mac: its real bundle is
    // reached through a link, followed only while it stays inside this bundle.
    const QByteArray wrapped = resolved(bundle + "/WrappedBundle");
    // The added slash keeps a neighbour such as "/Applications/X.app-old" from passing as the
    // inside of "/Applications/X.app".
    if (!wrapped.isEmpty() && wrapped.startsWith(bundle + '/'))
        return dictionaryAt(wrapped + "/Info.plist");
    return std::nullopt;
}

// Three tests, any of which is enough: the path as found, the path behind its links, and the fixed
// list. The second catches a link in Applications that leads into /System/; when the path cannot
// be resolved, the list still decides.
bool isAppleSystem(const QByteArray& path)
{
    const Platform::Paths& paths = Platform::paths();
    const QString standardised = paths.withoutSystemRoot(QString::fromUtf8(path));
    if (standardised.startsWith(QLatin1String("/System/")))
        return true;
    const QByteArray real = resolved(path);
    if (!real.isEmpty()
        && paths.macForm(QString::fromUtf8(real)).startsWith(QLatin1String("/System/")))
        return true;
    return knownSystemAppPaths().contains(standardised);
}

// A folder that can no longer be opened measures 0, so its application stays in the result and
// sorts towards the end.
qint64 bundleSize(const FoundBundle& bundle, const FileWalk::EntryFacts& facts)
{
    // A bundle that is a link, or no folder at all, is measured as itself.
    if (!facts.isDirectory)
        return facts.itemSize();
    const FileWalk::Descriptor root = FileWalk::openFolder(bundle.root, FileWalk::RootLink::refuse);
    if (!root)
        return 0;
    const FileWalk::Descriptor folder
        = Platform::FileSystem::openFolderBelow(root.get(), bundle.relative);
    if (!folder)
        return 0;
    return SpaceOnDisk::below(folder.get(), bundle.path());
}

// Always gives an application, even when no property list can be read: identifier and version then
// stay unset and the name comes from the file name.
InstalledAppPtr makeInstalledApp(const FoundBundle& bundle)
{
    auto app = std::make_shared<InstalledApp>();
    app->path = bundle.path();
    const std::optional<Platform::PlistValue> info = readInfo(app->path);
    if (info) {
        app->bundleID = (*info)[QStringLiteral("CFBundleIdentifier")].toString();
        app->version = (*info)[QStringLiteral("CFBundleShortVersionString")].toString();
        const std::optional<QString> name = (*info)[QStringLiteral("CFBundleName")].toString();
        if (name && !name->isEmpty())
            app->name = *name;
    }
    if (app->name.isEmpty()) {
        QByteArray fileName = FileWalk::RawPath::lastComponent(app->path);
        // Takes off ".app", four bytes. This relies on collect having accepted only names with
        // that extension: "Notes.app" becomes "Notes".
        fileName.chop(4);
        app->name = FileWalk::RawPath::display(fileName);
    }
    const FileWalk::EntryFacts facts = FileWalk::factsOf(app->path);
    app->isAppleSystem = isAppleSystem(app->path);
    app->size = bundleSize(bundle, facts);
    app->modificationDate = facts.modified();
    return app;
}

} // namespace

// Built on the first call and kept for the life of the process, so the returned reference stays
// valid.
const QSet<QString>& knownSystemAppPaths()
{
    static const QSet<QString> paths {
        QStringLiteral("/Applications/Safari.app"),
        QStringLiteral("/Applications/Finder.app"),
        QStringLiteral("/Applications/Mail.app"),
        QStringLiteral("/Applications/App Store.app"),
        QStringLiteral("/Applications/System Settings.app"),
        QStringLiteral("/Applications/System Preferences.app"),
        QStringLiteral("/Applications/Utilities/Terminal.app"),
    };
    return paths;
}

QList<InstalledAppPtr> scanInstalledApps()
{
    const Platform::Paths& paths = Platform::paths();
    QStringList roots { paths.system(QStringLiteral("/Applications")),
        paths.system(QStringLiteral("/Applications/Utilities")) };
    // The user's own Applications folder need not exist, so it becomes a root only when its facts
    // can be read.
    const QString own = paths.inHome(QStringLiteral("Applications"));
    if (FileWalk::factsOf(QFile::encodeName(own)).readable)
        roots.append(own);

    QList<FoundBundle> found;
    QSet<QByteArray> seen;
    for (const QString& root : roots) {
        // Cleaned so that the paths built from different roots are spelled alike; the duplicate
        // test in collect compares bytes.
        const QByteArray rootPath = QFile::encodeName(QDir::cleanPath(root));
        const FileWalk::Descriptor folder
            = FileWalk::openFolder(rootPath, FileWalk::RootLink::refuse);
        if (folder)
            collect(folder.get(), rootPath, {}, 0, found, seen);
    }

    QList<InstalledAppPtr> apps;
    apps.reserve(found.size());
    for (const FoundBundle& bundle : found)
        apps.append(makeInstalledApp(bundle));
    std::stable_sort(apps.begin(), apps.end(),
        [](const InstalledAppPtr& a, const InstalledAppPtr& b) { return a->size > b->size; });
    return apps;
}

} // namespace AppRegistry
