#include "Services/Startup/StartupManager.h"

#include "Foundation/WorkerPool.h"
#include "Platform/HandedOver.h"
#include "Platform/Paths.h"
#include "Platform/PropertyList.h"
#include "Services/Core/LogFiles.h"
#include "Services/FileWalk/FolderListing.h"
#include "Services/Startup/LaunchdTools.h"
#include "Services/Startup/PersistenceScanner.h"
#include "Services/Startup/StartupCatalog.h"
#include "Services/Startup/StartupSwitching.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace StartupManager
{

namespace
{

struct Candidate {
    QString path;
    StartupCategory category;
};

struct Folder {
    QString path;
    StartupCategory category;
};

QThreadPool& listingPool()
{
    return WorkerPool::named(QStringLiteral("startup-listing"), { .maxThreads = 3 });
}

// One assessment per property list, all at once; each is a short blocking read.
QThreadPool& assessmentPool()
{
    return WorkerPool::named(QStringLiteral("startup-assessment"),
        { .maxThreads = std::max(4, QThread::idealThreadCount()) });
}

// A password prompt may stay open for as long as the user likes.
QThreadPool& switchingPool()
{
    return WorkerPool::named(
        QStringLiteral("startup-switching"), { .maxThreads = 4, .keepThreads = true });
}

// The launchd folders, the user's first. The system folders lie under the system root.
QList<Folder> folders()
{
    const Platform::Paths& paths = Platform::paths();
    return {
        { paths.inHome(QStringLiteral("Library/LaunchAgents")), StartupCategory::userAgent },
        { paths.system(QStringLiteral("/Library/LaunchAgents")), StartupCategory::systemAgent },
        { paths.system(QStringLiteral("/Library/LaunchDaemons")), StartupCategory::systemDaemon },
    };
}

// The entry names of a launchd folder ending in ".plist" (case counts), hidden ones
// included, in the order the folder gives them; none when it cannot be read. The folder
// may itself be a link, as launchd allows.
QStringList plistNames(const QString& folder)
{
    QStringList names;
    const auto listed
        = FileWalk::listNames(QFile::encodeName(folder), FileWalk::RootLink::follow, true);
    for (const QByteArray& name : listed.value_or(QList<QByteArray>())) {
        if (name.endsWith(".plist"))
            names.append(QFile::decodeName(name));
    }
    return names;
}

QString oldCopiesFolder()
{
    return QDir(LogFiles::folder()).filePath(QStringLiteral("disabled-startup"));
}

// Where an older version kept the copy of a system folder's files: the folder's resolved
// Mac path below the old-copies folder.
QString mirrorOf(const QString& systemFolder)
{
    const QString real = QFileInfo(systemFolder).canonicalFilePath();
    QString mac = Platform::paths().macForm(real.isEmpty() ? systemFolder : real);
    if (mac.startsWith(u'/'))
        mac.remove(0, 1);
    return QDir(oldCopiesFolder()).filePath(mac);
}

// What the job's own file says of starting: RunAtLoad, or KeepAlive in any form, or, in a
// file without KeepAlive, the older OnDemand false that launchd still reads as keeping the
// job alive; unless the file itself switches the job off with its Disabled key.
bool startsByItself(const QString& path)
{
    const std::optional<Platform::PlistValue> plist = Platform::PropertyList::readFile(path);
    if (!plist || plist->type() != Platform::PlistValue::Type::dictionary)
        return false;
    if ((*plist)[QStringLiteral("Disabled")].toBool().value_or(false))
        return false;
    const PersistenceFakty facts = PersistenceScanner::fakty(*plist, path, PodpisKodu {}, false);
    if (facts.uruchamiaPrzyStarcie || facts.trzymaPrzyZyciu)
        return true;
    return (*plist)[QStringLiteral("KeepAlive")].type() == Platform::PlistValue::Type::none
        && (*plist)[QStringLiteral("OnDemand")].toBool() == false;
}

const QString& unreadableDescription()
{
    static const QString text
        = QStringLiteral("Nie udało się odczytać tego pliku - sprawdź go przed wyłączeniem.");
    return text;
}

std::shared_ptr<StartupItem> regularItem(
    const Candidate& candidate, const std::optional<OcenaPersystencji>& ocena)
{
    QString name = QFileInfo(candidate.path).fileName();
    name.chop(6);
    const StartupItemInfo info = StartupCatalog::explain(name);
    StartupItem::Fields fields;
    fields.name = name;
    fields.displayName = info.displayName.value_or(StartupCatalog::humanReadableName(name));
    fields.filePath = candidate.path;
    fields.type = candidate.category;
    // No assessment means the file is no property-list dictionary (all of it a comment, say):
    // launchd cannot run it as written either, which the user is told instead of a guess.
    fields.description = ocena ? info.description : unreadableDescription();
    fields.safety = info.safety;
    fields.category = info.category;
    const std::optional<bool> loaded = enabledState(candidate.path, candidate.category);
    fields.enabled = loaded.value_or(false);
    fields.enabledKnown = loaded.has_value();
    fields.startsByItself = startsByItself(candidate.path);
    fields.ocena = ocena;
    return std::make_shared<StartupItem>(std::move(fields));
}

void addOldCopies(const Folder& folder, Items& items)
{
    for (const QString& fileName : plistNames(mirrorOf(folder.path))) {
        const QString belongs = QDir(folder.path).filePath(fileName);
        if (QFileInfo::exists(belongs))
            continue;
        StartupItem::Fields fields;
        fields.name = fileName.chopped(6);
        fields.displayName = StartupCatalog::humanReadableName(fields.name);
        fields.filePath = belongs;
        fields.type = folder.category;
        fields.description = QStringLiteral(
            "Wyłączono w starszej wersji. Przywróć konfigurację instalatorem producenta; "
            "zachowano dotychczasową kopię.");
        fields.safety = StartupSafety::caution;
        fields.category = QStringLiteral("Starsza kopia");
        fields.enabled = false;
        items.append(std::make_shared<StartupItem>(std::move(fields)));
    }
}

// Canonically equivalent names compare equal; otherwise by code point, with no locale.
void sortByName(Items& items)
{
    QList<std::pair<QList<uint>, std::shared_ptr<StartupItem>>> keyed;
    keyed.reserve(items.size());
    for (const auto& item : items)
        keyed.append({ item->name().normalized(QString::NormalizationForm_C).toUcs4(), item });
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        items[i] = keyed[i].second;
}

} // namespace

Items listNow()
{
    QList<Candidate> candidates;
    const QList<Folder> launchdFolders = folders();
    for (const Folder& folder : launchdFolders) {
        for (const QString& name : plistNames(folder.path))
            candidates.append({ QDir(folder.path).filePath(name), folder.category });
    }

    const QList<std::optional<OcenaPersystencji>> assessed
        = QtConcurrent::blockingMapped(&assessmentPool(), candidates,
            [](const Candidate& candidate) { return PersistenceScanner::ocen(candidate.path); });

    Items items;
    for (qsizetype i = 0; i < candidates.size(); ++i)
        items.append(regularItem(candidates[i], assessed[i]));
    for (const Folder& folder : launchdFolders) {
        if (folder.category != StartupCategory::userAgent)
            addOldCopies(folder, items);
    }
    sortByName(items);

    if (QCoreApplication* app = QCoreApplication::instance()) {
        for (const auto& item : items)
            item->moveToThread(app->thread());
    }
    return items;
}

QFuture<Items> list()
{
    return QtConcurrent::run(&listingPool(), &listNow);
}

bool isLoaded(const QString& filePath, StartupCategory category)
{
    return enabledState(filePath, category).value_or(false);
}

std::optional<bool> enabledState(const QString& filePath, StartupCategory category)
{
    QString stem = QFileInfo(filePath).fileName();
    stem.remove(QStringLiteral(".plist"));
    const QString label = LaunchdTools::labelFromPlist(filePath, stem);
    const QString domain = category == StartupCategory::systemDaemon ? QStringLiteral("system")
                                                                     : LaunchdTools::userDomain();
    const LaunchdTools::CommandResult overrides
        = LaunchdTools::runLaunchctl({ QStringLiteral("print-disabled"), domain });
    if (!overrides.started)
        return std::nullopt;
    if (overrides.exitCode != 0)
        return false;
    QString pattern = u'"' + QRegularExpression::escape(label);
    pattern += QStringLiteral("\"\\s*=>\\s*true");
    return !QRegularExpression(pattern).match(overrides.standardOutput).hasMatch();
}

QFuture<StartupToggleResult> toggle(const StartupItem& item, bool enable)
{
    const StartupSwitching::Target target { item.filePath(), item.name(), item.type() };
    return QtConcurrent::run(&switchingPool(),
        HandedOver([target, enable] { return StartupSwitching::toggle(target, enable); }));
}

} // namespace StartupManager
