/*
 * Builds the cleaner's list of targets, each pairing a folder with a rule for picking items in it.
 * Fixed rows are written with named fields, converted to targets, and joined with the rows the
 * builders supply for app logs, diagnostics, mobile backups and external volumes' Trash folders.
 * The constructor of the shared state calls this from its body, once the environment and builders
 * exist, and keeps the result. Fixed rows are not checked against the disk here: a clean probes
 * each folder when it runs and skips those that are absent. Rows marked unavailable under the
 * sandbox are dropped at the very end.
 */
#include "Services/Junk/SafeTrashCleanerShared.h"

#include <QDir>
#include <QFileInfo>

namespace
{

// Lets a row name its fields and leave out the flags that keep their defaults. Designated
// initializers must follow the declaration order, so moving a field here means reordering every
// row that sets it.
struct FixedRow {
    QString title;
    QString subtitle;
    QString icon;
    QString url;
    CleanMode mode;
    OVRiskLevel risk;
    SafeTrashCategory category;
    // Emptied for good rather than moved to the Trash.
    bool hardDelete = false;
    // Only copied into the target here; unlike the sandbox flag, it removes no row from the table.
    bool requiresFullDiskAccess = false;
    // A row with false is erased at the end of buildTable when the environment is sandboxed.
    bool availableUnderSandbox = true;
    bool defaultSelected = true;

    // Fills the target by position, so this order must match the fields of SafeTrashTarget. The
    // three flags after the category are all bool: swapping two of them would still compile, and
    // could turn a move to the Trash into a permanent deletion. The nullopt is parentGroup, which
    // no fixed row has.
    SafeTrashTarget target() const
    {
        return { title, subtitle, icon, url, mode, risk, category, hardDelete,
            requiresFullDiskAccess, availableUnderSandbox, std::nullopt, defaultSelected };
    }
};

constexpr OVRiskLevel safe = OVRiskLevel::safe;
constexpr OVRiskLevel warning = OVRiskLevel::warning;
constexpr SafeTrashCategory systemData = SafeTrashCategory::system;
constexpr SafeTrashCategory developer = SafeTrashCategory::developer;

// The mode with no age, extension or prefix limits.
CleanMode entire()
{
    return CleanMode::of(CleanMode::Kind::entireContents);
}

} // namespace

// Rows come out in a fixed order, and a clean works through its targets in that same order. It
// also keeps pointers to the stored rows while it runs, so the stored table must not be changed
// after construction. Each id is the folder plus the mode's name, so two rows may share a folder
// only if their modes differ in kind; a different age alone would give both the same id.
std::vector<SafeTrashTarget> SafeTrashCleanerShared::buildTable() const
{
    // Dereferenced without a check, so the environment must come with its paths object set.
    const Platform::Paths& paths = *environment.paths;
    const QString home = paths.home();
    // Joins with one slash, so the relative part is given without a leading one: home "/h" and
    // ".Trash" give "/h/.Trash".
    const auto inHome = [&](const QString& relative) { return home + u'/' + relative; };
    // The Mac's own per-user temporary folder; on Linux it never exists, and nothing shared
    // such as /tmp stands in for it.
    const QString temporary = QDir::cleanPath(paths.macTemporaryDirectory());
    // A sibling of the temporary folder: "/a/b/T" gives "/a/b/X". This relies on cleanPath having
    // removed a trailing slash above, since QFileInfo would take the path of "/a/b/T/" to be
    // "/a/b/T" and the result would land inside the folder.
    const QString besideTemporary = QFileInfo(temporary).path() + QStringLiteral("/X");
    // The command-line tools' cache of a Mac home. In a Linux home the same name is the
    // desktop's cache, written by every running program, so it is never offered.
    const QString toolCache = QDir(paths.macHome()).filePath(QStringLiteral(".cache"));
    // Used by two rows below, one picking stale copies and one filtering by pattern. Their ids
    // stay distinct because the mode names differ.
    const QString privateTmp = paths.system(QStringLiteral("/private/tmp"));
    const QString mailDownloads = QStringLiteral(
        "Kopie załączników, które Poczta odkłada przy otwieraniu. Same wiadomości i załączniki "
        "w nich zostają.");

    // The Trash row is the only fixed one that deletes for good, and it starts unselected. A clean
    // lists the items of all chosen targets before it removes anything, so what the earlier rows
    // move to the Trash in the same run is not on the Trash row's list.
    std::vector<FixedRow> first = {
        { .title = QStringLiteral("Pamięć podręczna aplikacji"),
            .subtitle = QStringLiteral("Pliki tymczasowe, które aplikacje mogą odtworzyć"),
            .icon = QStringLiteral("externaldrive.fill.badge.timemachine"),
            .url = inHome(QStringLiteral("Library/Caches")),
            .mode = entire(),
            .risk = safe,
            .category = systemData },
        { .title = QStringLiteral("Pamięć podręczna programów z App Store"),
            .subtitle = QStringLiteral(
                "Pliki tymczasowe programów instalowanych ze sklepu. Odtworzą się same."),
            .icon = QStringLiteral("bag.badge.minus"),
            .url = inHome(QStringLiteral("Library/Containers")),
            .mode = CleanMode::of(CleanMode::Kind::cachesInsideContainers),
            .risk = safe,
            .category = systemData },
        { .title = QStringLiteral("Pamięć podręczna narzędzi"),
            .subtitle = QStringLiteral(
                "Pobrane paczki i modele narzędzi wiersza poleceń. Utworzą się od nowa."),
            .icon = QStringLiteral("terminal"),
            .url = toolCache,
            .mode = entire(),
            .risk = safe,
            .category = developer },
        { .title = QStringLiteral("Pliki tymczasowe"),
            .subtitle = QStringLiteral("Resztki po aktualizacjach i instalatorach"),
            .icon = QStringLiteral("clock.badge.xmark"),
            .url = temporary,
            .mode = CleanMode::of(CleanMode::Kind::patternFiltered),
            .risk = warning,
            .category = systemData },
        { .title = QStringLiteral("Stare katalogi tymczasowe"),
            .subtitle = QStringLiteral(
                "Katalogi zostawione przez programy w folderze tymczasowym. Starsze niż 3 dni."),
            .icon = QStringLiteral("folder.badge.minus"),
            .url = privateTmp,
            .mode = CleanMode::staleCopiesLevelTwo(3),
            .risk = warning,
            .category = systemData,
            .availableUnderSandbox = false },
        { .title = QStringLiteral("Pobrane paczki narzędzi dla programistów"),
            .subtitle = QStringLiteral(
                "Zostają po instalowaniu narzędzi dla programistów. Pobiorą się ponownie, "
                "gdy będą potrzebne."),
            .icon = QStringLiteral("shippingbox"),
            .url = inHome(QStringLiteral(".npm/_cacache")),
            .mode = entire(),
            .risk = safe,
            .category = developer },
        { .title = QStringLiteral("Pamięć podręczna narzędzi AI"),
            .subtitle = QStringLiteral(
                "Pobrane modele i dane narzędzi wiersza poleceń. Utworzą się od nowa."),
            .icon = QStringLiteral("brain"),
            .url = inHome(QStringLiteral(".codex/cache")),
            .mode = entire(),
            .risk = safe,
            .category = developer },
        { .title = QStringLiteral("Kopie programów po aktualizacjach"),
            .subtitle
            = QStringLiteral("Kopie zostawione przez programy, które się aktualizowały. Nie są już "
                             "potrzebne."),
            .icon = QStringLiteral("arrow.triangle.2.circlepath.circle"),
            .url = besideTemporary,
            .mode = CleanMode::staleCopiesLevelTwo(1),
            .risk = safe,
            .category = systemData },
        { .title = QStringLiteral("Pliki tymczasowe programów"),
            .subtitle
            = QStringLiteral("Pliki, które programy zostawiły w folderze tymczasowym systemu"),
            .icon = QStringLiteral("clock.badge.xmark"),
            .url = privateTmp,
            .mode = CleanMode::of(CleanMode::Kind::patternFiltered),
            .risk = warning,
            .category = systemData,
            .availableUnderSandbox = false },
        { .title = QStringLiteral("Załączniki Poczty zapisane na dysku"),
            .subtitle = mailDownloads,
            .icon = QStringLiteral("paperclip"),
            .url = inHome(
                QStringLiteral("Library/Containers/com.apple.mail/Data/Library/Mail Downloads")),
            .mode = entire(),
            .risk = safe,
            .category = systemData,
            .requiresFullDiskAccess = true,
            .availableUnderSandbox = false },
        { .title = QStringLiteral("Załączniki Poczty zapisane na dysku (starszy folder)"),
            .subtitle = mailDownloads,
            .icon = QStringLiteral("paperclip"),
            .url = inHome(QStringLiteral("Library/Mail Downloads")),
            .mode = entire(),
            .risk = safe,
            .category = systemData,
            .availableUnderSandbox = false },
        { .title = QStringLiteral("Kosz"),
            .subtitle
            = QStringLiteral("Trwałe opróżnienie Kosza - tych plików nie da się przywrócić"),
            .icon = QStringLiteral("trash.fill"),
            .url = inHome(QStringLiteral(".Trash")),
            .mode = entire(),
            .risk = safe,
            .category = systemData,
            .hardDelete = true,
            .defaultSelected = false },
    };

    // Stays empty when there is no per-user cache folder, and the loop below then adds nothing for
    // it.
    std::vector<FixedRow> userCache;
    const QString cacheFolder = paths.macUserCacheDirectory();
    // A QDir made from an empty path means the working directory, so without this check the
    // thumbnail row would point at a relative location.
    if (!cacheFolder.isEmpty()) {
        // The second row covers the folder that holds the first row's folder. Its excluded prefix
        // "com.apple." also fits the thumbnail folder's name, which keeps that folder to the row
        // of its own. Its items need a minimum age of 3 days, and it starts unselected.
        userCache = {
            { .title = QStringLiteral("Miniatury podglądu plików"),
                .subtitle = QStringLiteral(
                    "Mac tworzy je sam, żeby szybciej pokazywać pliki. Odtworzy je, gdy "
                    "będą potrzebne."),
                .icon = QStringLiteral("photo.stack.fill"),
                .url
                = QDir(cacheFolder).filePath(QStringLiteral("com.apple.QuickLook.thumbnailcache")),
                .mode = entire(),
                .risk = safe,
                .category = systemData },
            { .title = QStringLiteral("Pamięć podręczna procesów systemowych"),
                .subtitle = QStringLiteral(
                    "Stare pliki tymczasowe systemu - bezpieczne do usunięcia, aplikacje "
                    "utworzą nowe przy następnym użyciu"),
                .icon = QStringLiteral("internaldrive.fill"),
                .url = QDir::cleanPath(cacheFolder),
                .mode = CleanMode::agedLevelOne(3, { QStringLiteral("com.apple.") }),
                .risk = warning,
                .category = systemData,
                .defaultSelected = false },
        };
    }

    // A separate group so that these rows follow the optional cache rows in the table. All of them
    // take the entire contents; the risk level is what sets them apart.
    std::vector<FixedRow> developerRows = {
        { .title = QStringLiteral("Pliki robocze Xcode"),
            .subtitle = QStringLiteral("Zostają po pracy w Xcode. Program utworzy je od nowa."),
            .icon = QStringLiteral("hammer.fill"),
            .url = inHome(QStringLiteral("Library/Developer/Xcode/DerivedData")),
            .mode = entire(),
            .risk = safe,
            .category = developer },
        { .title = QStringLiteral("Wsparcie urządzeń iOS"),
            .subtitle
            = QStringLiteral("Dane starych wersji iPhone'a i iPada, zostawione przez Xcode."),
            .icon = QStringLiteral("iphone"),
            .url = inHome(QStringLiteral("Library/Developer/Xcode/iOS DeviceSupport")),
            .mode = entire(),
            .risk = warning,
            .category = developer },
        { .title = QStringLiteral("Pliki tymczasowe symulatora iOS"),
            .subtitle
            = QStringLiteral("Tymczasowe dane symulatorów Xcode - bezpieczne do usunięcia"),
            .icon = QStringLiteral("apps.iphone"),
            .url = inHome(QStringLiteral("Library/Developer/CoreSimulator/Caches")),
            .mode = entire(),
            .risk = safe,
            .category = developer },
        { .title = QStringLiteral("Wspólny magazyn paczek dla programistów"),
            .subtitle = QStringLiteral(
                "Zostaje po instalowaniu narzędzi dla programistów. Utworzy się od nowa."),
            .icon = QStringLiteral("archivebox.fill"),
            .url = inHome(QStringLiteral("Library/pnpm/store")),
            .mode = entire(),
            .risk = warning,
            .category = developer },
    };

    // Kept out of the groups because its place is after the log and diagnostics rows. Extensions
    // are given in lower case without the dot, and the 30 is the minimum age in days.
    const FixedRow installers = { .title = QStringLiteral("Stare instalatory w Pobranych"),
        .subtitle
        = QStringLiteral("Pliki instalacyjne pobrane ponad miesiąc temu. Program jest już "
                         "zainstalowany, plik nie jest potrzebny."),
        .icon = QStringLiteral("arrow.down.app.fill"),
        .url = inHome(QStringLiteral("Downloads")),
        .mode = CleanMode::agedFilesByExtension(
            { QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("iso") }, 30),
        .risk = warning,
        .category = systemData,
        .availableUnderSandbox = false,
        .defaultSelected = false };

    std::vector<SafeTrashTarget> table;
    // Copies rows that are already targets, as the builders return them; fixed rows go through
    // target() instead.
    const auto append = [&](const std::vector<SafeTrashTarget>& rows) {
        table.insert(table.end(), rows.begin(), rows.end());
    };
    // The list holds pointers, so the groups are not copied, and its order is the order of the
    // rows in the table.
    for (const std::vector<FixedRow>* group : { &first, &userCache, &developerRows })
        for (const FixedRow& row : *group)
            table.push_back(row.target());
    append(builders.appLogTargets(home));
    append(builders.diagnosticsTargets(home));
    table.push_back(installers.target());
    append(builders.mobileBackupTargets(home));
    append(builders.externalVolumeTrashTargets());

    // Done after all rows are in, so that it covers the builders' rows as well as the fixed ones.
    // The remaining rows keep their order.
    if (environment.isSandboxed())
        std::erase_if(table, [](const SafeTrashTarget& row) { return !row.availableUnderSandbox; });
    return table;
}
