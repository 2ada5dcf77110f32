/*
 * Turns what is found on disk into rows for the cleaner's table: application log folders, crash
 * reports, phone backups and the Trash folders of external disks. Each builder gathers facts
 * through JunkFileSystem and the environment, leaves out what fails its tests, and fills a
 * SafeTrashTarget whose clean mode says which items under its url count. Nothing is deleted here,
 * but a row's risk, hard-delete flag and default selection are decided here. The Trash tests are
 * separate methods, so that a folder can be checked again apart from building its row.
 */
#include "Services/Junk/JunkTargetBuilders.h"

#include "Platform/PropertyList.h"
#include "Platform/Trash.h"
#include "Services/Junk/JunkFileSystem.h"

#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include <algorithm>

namespace
{

// The estimate drops a row that has a parent group and counted no files, so log rows without files
// vanish there, while ungrouped rows stay with a zero.
const QString& logGroup()
{
    static const QString group = QStringLiteral("Dzienniki aplikacji");
    return group;
}

SafeTrashTarget logRow(const QString& title, const QString& subtitle, const QString& icon,
    const QString& url, const CleanMode& mode)
{
    SafeTrashTarget row;
    row.title = title;
    row.subtitle = subtitle;
    row.icon = icon;
    row.url = url;
    row.cleanMode = mode;
    row.risk = OVRiskLevel::safe;
    row.category = SafeTrashCategory::system;
    row.availableUnderSandbox = true;
    row.parentGroup = logGroup();
    row.defaultSelected = true;
    return row;
}

// Missing, non-text and blank values all come back as an empty string, so callers need only one
// isEmpty() test before trying the next fallback.
QString trimmedNonEmpty(const Platform::PlistValue& value)
{
    return value.toString().value_or(QString()).trimmed();
}

} // namespace

// The environment is kept by reference, so it must outlive the builder.
JunkTargetBuilders::JunkTargetBuilders(const JunkEnvironment& environment)
    : environment_(environment)
{
}

std::vector<SafeTrashTarget> JunkTargetBuilders::appLogTargets(const QString& home) const
{
    const QString logs = home + QStringLiteral("/Library/Logs");
    std::optional<QStringList> names = JunkFileSystem::listNames(logs, false);
    if (!names || names->isEmpty())
        return {};
    // The order follows the folder names, not the friendly titles, and compares code units: "Zoom"
    // comes before "adobe". It keeps the rows independent of the order in which the disk lists
    // them.
    std::sort(names->begin(), names->end());
    std::vector<SafeTrashTarget> rows;
    bool looseLog = false;
    for (const QString& name : *names) {
        const QString path = logs + u'/' + name;
        const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(path);
        if (facts.readable && facts.isDirectory) {
            // This folder has its own row in diagnosticsTargets, limited to report extensions. A
            // row here would count its files a second time and take in its entire contents.
            if (name == QStringLiteral("DiagnosticReports"))
                continue;
            rows.push_back(logRow(environment_.friendlyName(name),
                QStringLiteral("Dzienniki aplikacji - odtwarzane przy następnym uruchomieniu"),
                QStringLiteral("doc.text.fill"), path,
                CleanMode::of(CleanMode::Kind::entireContents)));
        } else if (JunkFileSystem::pathExtension(name).toLower() == QStringLiteral("log")) {
            // Loose files only raise a flag, since one shared row covers them all. The extension
            // is compared in lower case, so "Install.LOG" counts too. A folder named "x.log" has
            // already got its own row above.
            looseLog = true;
        }
    }
    // The url is the Logs folder itself, which also holds the folders listed above. The mode must
    // therefore stay limited to loose files by extension; entireContents would count those folders
    // again.
    if (looseLog)
        rows.push_back(logRow(QStringLiteral("Pozostałe dzienniki"),
            QStringLiteral("Pojedyncze pliki dzienników w folderze Logs - bezpieczne do usunięcia"),
            QStringLiteral("doc.text"), logs,
            CleanMode::looseFilesByExtension({ QStringLiteral("log") })));
    return rows;
}

// Returns the same three rows whether or not the folders exist; the estimate probes each path
// later and passes over a missing one.
std::vector<SafeTrashTarget> JunkTargetBuilders::diagnosticsTargets(const QString& home) const
{
    const QSet<QString> reports
        = { QStringLiteral("ips"), QStringLiteral("crash"), QStringLiteral("diag"),
              QStringLiteral("hang"), QStringLiteral("panic"), QStringLiteral("spin") };
    const QSet<QString> retired = { QStringLiteral("Retired") };
    const auto row = [](const QString& title, const QString& subtitle, const QString& icon,
                         const QString& url, const CleanMode& mode, bool system) {
        SafeTrashTarget target;
        target.title = title;
        target.subtitle = subtitle;
        target.icon = icon;
        target.url = url;
        target.cleanMode = mode;
        // One flag sets three fields that must agree: a system row gets a warning risk, needs full
        // disk access and is unavailable under the sandbox; a user row gets the opposite of each.
        target.risk = system ? OVRiskLevel::warning : OVRiskLevel::safe;
        target.category = SafeTrashCategory::diagnostics;
        target.requiresFullDiskAccess = system;
        target.availableUnderSandbox = !system;
        target.defaultSelected = true;
        return target;
    };
    return {
        row(QStringLiteral("Raporty awarii (użytkownika)"),
            QStringLiteral("Raporty o błędach programów. Można je usunąć."),
            QStringLiteral("exclamationmark.triangle.fill"),
            home + QStringLiteral("/Library/Logs/DiagnosticReports"),
            CleanMode::extensionFiltered(reports, retired), false),
        row(QStringLiteral("Stare dane raportów awarii"),
            QStringLiteral("Stare raporty o błędach programów. Nie są już potrzebne."),
            QStringLiteral("doc.badge.gearshape.fill"),
            home + QStringLiteral("/Library/Application Support/CrashReporter"),
            CleanMode::of(CleanMode::Kind::entireContents), false),
        row(QStringLiteral("Raporty awarii (systemowe)"),
            QStringLiteral("Systemowe raporty awarii - kliknij „Odblokuj pełny dostęp”, aby je "
                           "policzyć"),
            QStringLiteral("exclamationmark.octagon.fill"),
            environment_.paths->system(QStringLiteral("/Library/Logs/DiagnosticReports")),
            CleanMode::extensionFiltered(reports, retired), true),
    };
}

// Gives nothing for a folder that is unreadable, protected or not a directory, or whose backup is
// known to be unfinished. Missing details do not reject a copy; they are replaced by fallbacks.
std::optional<JunkTargetBuilders::Kopia> JunkTargetBuilders::readBackup(const QString& folder) const
{
    const JunkFileSystem::Facts facts = JunkFileSystem::factsOf(folder);
    if (!facts.readable || !facts.isDirectory || environment_.isProtected(folder))
        return std::nullopt;
    const auto status = Platform::PropertyList::readFile(folder + QStringLiteral("/Status.plist"));
    // Only a state that was read and differs from "finished" rejects the copy. Without
    // Status.plist, or without the key, the folder still gets a row.
    if (status) {
        const std::optional<QString> state = (*status)[QStringLiteral("SnapshotState")].toString();
        if (state && *state != QStringLiteral("finished"))
            return std::nullopt;
    }
    // An unreadable Info.plist becomes an empty value, so the lookups below find nothing and take
    // their fallbacks: the fixed title for the device and the folder's modification time for the
    // date.
    const auto info = Platform::PropertyList::readFile(folder + QStringLiteral("/Info.plist"))
                          .value_or(Platform::PlistValue());
    QString device = trimmedNonEmpty(info[QStringLiteral("Device Name")]);
    if (device.isEmpty())
        device = trimmedNonEmpty(info[QStringLiteral("Product Name")]);
    if (device.isEmpty())
        device = QStringLiteral("Niepełna kopia zapasowa");
    std::optional<QDateTime> date = info[QStringLiteral("Last Backup Date")].toDate();
    if (!date)
        date = facts.modified();
    return Kopia { folder, device, date };
}

std::vector<SafeTrashTarget> JunkTargetBuilders::mobileBackupTargets(const QString& home) const
{
    const QString root = home + QStringLiteral("/Library/Application Support/MobileSync/Backup");
    const std::optional<QStringList> names = JunkFileSystem::listNames(root, false);
    if (!names)
        return {};
    std::vector<Kopia> copies;
    for (const QString& name : *names)
        if (std::optional<Kopia> copy = readBackup(root + u'/' + name))
            copies.push_back(*copy);

    // Latest date for each device name. Copies are grouped by name alone, so two devices with the
    // same name share one entry; undated copies are not entered.
    QMap<QString, QDateTime> newest;
    for (const Kopia& copy : copies)
        if (copy.data
            && (!newest.contains(copy.urzadzenie) || newest[copy.urzadzenie] < *copy.data))
            newest[copy.urzadzenie] = *copy.data;
    // Groups by device, dated copies before undated ones, latest first. Two undated copies must
    // compare as equal (false both ways) to keep the ordering valid for the sort; being stable, it
    // leaves them in listing order.
    std::stable_sort(copies.begin(), copies.end(), [](const Kopia& a, const Kopia& b) {
        if (a.urzadzenie != b.urzadzenie)
            return a.urzadzenie < b.urzadzenie;
        if (!a.data || !b.data)
            return a.data.has_value() && !b.data.has_value();
        return *a.data > *b.data;
    });

    std::vector<SafeTrashTarget> rows;
    for (const Kopia& copy : copies) {
        SafeTrashTarget row;
        row.title = copy.urzadzenie;
        if (copy.data) {
            row.title += QStringLiteral(" - kopia z ") + polishLongDate(*copy.data);
            // Compares the full time, not the printed day: of two copies made at 9:00 and 18:00 on
            // one day, both show the same date but only the later gets the mark.
            if (*copy.data == newest.value(copy.urzadzenie))
                row.title += QStringLiteral(" (najnowsza)");
        }
        row.subtitle = QStringLiteral("Kopie iPhone'a zapisane na tym Macu. Usuń tylko te, których "
                                      "nie potrzebujesz - najnowszą warto zostawić.");
        row.icon = QStringLiteral("iphone");
        row.url = copy.url;
        row.cleanMode = CleanMode::of(CleanMode::Kind::wholeDirectory);
        row.risk = OVRiskLevel::warning;
        row.category = SafeTrashCategory::system;
        row.requiresFullDiskAccess = true;
        row.availableUnderSandbox = false;
        // Left unselected, because a backup is personal data and the user has to choose which copy
        // to give up.
        row.defaultSelected = false;
        rows.push_back(row);
    }
    return rows;
}

// The day is taken in local time: 23:30 UTC on 13 March is already 14 March in Warsaw. The locale
// is fixed, so the system language does not change the text.
QString JunkTargetBuilders::polishLongDate(const QDateTime& date)
{
    return QLocale(QLocale::Polish, QLocale::Poland)
        .toString(date.toLocalTime().date(), QStringLiteral("d MMMM yyyy"));
}

std::vector<SafeTrashTarget> JunkTargetBuilders::externalVolumeTrashTargets() const
{
    const auto volumes = environment_.volumes->mountedVolumes();
    if (!volumes)
        return {};
    const QString uid = QString::number(environment_.userId);
    std::vector<SafeTrashTarget> rows;
    for (const Platform::MountedVolume& volume : *volumes) {
        if (volume.hidden
            || !environment_.paths->macForm(volume.path).startsWith(QStringLiteral("/Volumes/")))
            continue;
        // Each default is the answer that rejects the volume: an unknown flag counts as root, not
        // local, not browsable or read-only. A row needs all four to be known and favourable.
        if (volume.isRootFileSystem.value_or(true) || !volume.isLocal.value_or(false)
            || !volume.isBrowsable.value_or(false) || volume.isReadOnly.value_or(true))
            continue;
        // An entry under /Volumes may be a link to the startup disk, so the resolved path is
        // tested as well. The Time Machine test comes last, as it has to list the volume's root.
        const QString real = environment_.paths->macForm(JunkFileSystem::resolved(volume.path));
        if (real == QStringLiteral("/") || real.startsWith(QStringLiteral("/System/Volumes/"))
            || isTimeMachineVolume(volume.path))
            continue;
        const QString trash = volume.path + QStringLiteral("/.Trashes/") + uid;
        if (!QFileInfo(trash).isDir() || !isExternalVolumeTrash(trash))
            continue;
        SafeTrashTarget row;
        row.title = QStringLiteral("Kosz na dysku „")
            + volume.localizedName.value_or(JunkFileSystem::lastComponent(volume.path))
            + QStringLiteral("”");
        row.subtitle = QStringLiteral("Pliki usunięte na tym dysku zewnętrznym. Opróżnienie jest "
                                      "trwałe - tego nie da się cofnąć.");
        row.icon = QStringLiteral("externaldrive.badge.xmark");
        row.url = trash;
        row.cleanMode = CleanMode::of(CleanMode::Kind::entireContents);
        row.risk = OVRiskLevel::safe;
        row.category = SafeTrashCategory::system;
        // Emptying is permanent, as the subtitle warns, so the row also starts unselected although
        // its risk is safe.
        row.hardDelete = true;
        row.availableUnderSandbox = false;
        row.defaultSelected = false;
        rows.push_back(row);
    }
    return rows;
}

bool JunkTargetBuilders::isTimeMachineVolume(const QString& volumeRoot)
{
    const std::optional<QStringList> names = JunkFileSystem::listNames(volumeRoot, true);
    if (!names)
        return true;
    // One matching name at the root is enough. The first name must match exactly; the others
    // ignore case. ".com.apple.timemachine.donotpresent" alone does not make a backup disk, while
    // "Old.BACKUP" does.
    return std::any_of(names->begin(), names->end(), [](const QString& name) {
        const QString lower = name.toLower();
        return name == QStringLiteral("Backups.backupdb")
            || lower.endsWith(QStringLiteral(".backup"))
            || (lower.startsWith(QStringLiteral(".com.apple.timemachine"))
                && !lower.contains(QStringLiteral("donotpresent")));
    });
}

// Tests the resolved path, so a link cannot pass by its spelling. For user 501,
// /Volumes/USB/.Trashes/501 has four matching parts and passes this step; a folder inside it has
// five and fails, as does another user's number.
bool JunkTargetBuilders::isExternalVolumeTrash(const QString& folder) const
{
    const QString real = JunkFileSystem::resolved(folder);
    const QStringList parts = environment_.paths->macForm(real).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 4 || parts[0] != QStringLiteral("Volumes")
        || parts[2] != QStringLiteral(".Trashes")
        || parts[3] != QString::number(environment_.userId))
        return false;
    // An unknown answer counts as a refusal, like the root file system itself.
    const std::optional<bool> root = environment_.volumes->isRootFileSystem(real);
    return root.has_value() && !*root;
}

bool JunkTargetBuilders::isUserTrash(const QString& folder) const
{
    // A ~/.Trash that is a link, or that someone else could have filled, is not emptied:
    // its permanent deletion would reach whatever the link or that someone chose.
    const QString trash = environment_.paths->home() + QStringLiteral("/.Trash");
    // Both sides are resolved, so different spellings of the same folder match. The refusal check
    // gets the unresolved path, because resolving it would hide that ~/.Trash is a link; an empty
    // refusal means there is no objection.
    return JunkFileSystem::resolved(folder) == JunkFileSystem::resolved(trash)
        && Platform::trashFolderRefusal(trash).isEmpty();
}
