#include "Services/Junk/SafeTrashCleanerShared.h"

#include <QDir>
#include <QFileInfo>

namespace
{

struct FixedRow {
    QString title;
    QString subtitle;
    QString icon;
    QString url;
    CleanMode mode;
    OVRiskLevel risk;
    SafeTrashCategory category;
    bool hardDelete;
    bool requiresFullDiskAccess;
    bool availableUnderSandbox;
    bool defaultSelected;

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

CleanMode entire()
{
    return CleanMode::of(CleanMode::Kind::entireContents);
}

} // namespace

std::vector<SafeTrashTarget> SafeTrashCleanerShared::buildTable() const
{
    const Platform::Paths& paths = *environment.paths;
    const QString home = paths.home();
    const auto inHome = [&](const QString& relative) { return home + u'/' + relative; };
    // The Mac's own per-user temporary folder; on Linux it never exists, and nothing shared
    // such as /tmp stands in for it.
    const QString temporary = QDir::cleanPath(paths.macTemporaryDirectory());
    const QString besideTemporary = QFileInfo(temporary).path() + QStringLiteral("/X");
    // The command-line tools' cache of a Mac home. In a Linux home the same name is the
    // desktop's cache, written by every running program, so it is never offered.
    const QString toolCache = QDir(paths.macHome()).filePath(QStringLiteral(".cache"));
    const QString privateTmp = paths.system(QStringLiteral("/private/tmp"));
    const QString mailDownloads = QStringLiteral(
        "Kopie załączników, które Poczta odkłada przy otwieraniu. Same wiadomości i załączniki "
        "w nich zostają.");

    std::vector<FixedRow> first = {
        { QStringLiteral("Pamięć podręczna aplikacji"),
            QStringLiteral("Pliki tymczasowe, które aplikacje mogą odtworzyć"),
            QStringLiteral("externaldrive.fill.badge.timemachine"),
            inHome(QStringLiteral("Library/Caches")), entire(), safe, systemData, false, false,
            true, true },
        { QStringLiteral("Pamięć podręczna programów z App Store"),
            QStringLiteral(
                "Pliki tymczasowe programów instalowanych ze sklepu. Odtworzą się same."),
            QStringLiteral("bag.badge.minus"), inHome(QStringLiteral("Library/Containers")),
            CleanMode::of(CleanMode::Kind::cachesInsideContainers), safe, systemData, false, false,
            true, true },
        { QStringLiteral("Pamięć podręczna narzędzi"),
            QStringLiteral(
                "Pobrane paczki i modele narzędzi wiersza poleceń. Utworzą się od nowa."),
            QStringLiteral("terminal"), toolCache, entire(), safe, developer, false, false, true,
            true },
        { QStringLiteral("Pliki tymczasowe"),
            QStringLiteral("Resztki po aktualizacjach i instalatorach"),
            QStringLiteral("clock.badge.xmark"), temporary,
            CleanMode::of(CleanMode::Kind::patternFiltered), warning, systemData, false, false,
            true, true },
        { QStringLiteral("Stare katalogi tymczasowe"),
            QStringLiteral(
                "Katalogi zostawione przez programy w folderze tymczasowym. Starsze niż 3 dni."),
            QStringLiteral("folder.badge.minus"), privateTmp, CleanMode::staleCopiesLevelTwo(3),
            warning, systemData, false, false, false, true },
        { QStringLiteral("Pobrane paczki narzędzi dla programistów"),
            QStringLiteral(
                "Zostają po instalowaniu narzędzi dla programistów. Pobiorą się ponownie, "
                "gdy będą potrzebne."),
            QStringLiteral("shippingbox"), inHome(QStringLiteral(".npm/_cacache")), entire(), safe,
            developer, false, false, true, true },
        { QStringLiteral("Pamięć podręczna narzędzi AI"),
            QStringLiteral("Pobrane modele i dane narzędzi wiersza poleceń. Utworzą się od nowa."),
            QStringLiteral("brain"), inHome(QStringLiteral(".codex/cache")), entire(), safe,
            developer, false, false, true, true },
        { QStringLiteral("Kopie programów po aktualizacjach"),
            QStringLiteral("Kopie zostawione przez programy, które się aktualizowały. Nie są już "
                           "potrzebne."),
            QStringLiteral("arrow.triangle.2.circlepath.circle"), besideTemporary,
            CleanMode::staleCopiesLevelTwo(1), safe, systemData, false, false, true, true },
        { QStringLiteral("Pliki tymczasowe programów"),
            QStringLiteral("Pliki, które programy zostawiły w folderze tymczasowym systemu"),
            QStringLiteral("clock.badge.xmark"), privateTmp,
            CleanMode::of(CleanMode::Kind::patternFiltered), warning, systemData, false, false,
            false, true },
        { QStringLiteral("Załączniki Poczty zapisane na dysku"), mailDownloads,
            QStringLiteral("paperclip"),
            inHome(QStringLiteral("Library/Containers/com.apple.mail/Data/Library/Mail Downloads")),
            entire(), safe, systemData, false, true, false, true },
        { QStringLiteral("Załączniki Poczty zapisane na dysku (starszy folder)"), mailDownloads,
            QStringLiteral("paperclip"), inHome(QStringLiteral("Library/Mail Downloads")), entire(),
            safe, systemData, false, false, false, true },
        { QStringLiteral("Kosz"),
            QStringLiteral("Trwałe opróżnienie Kosza - tych plików nie da się przywrócić"),
            QStringLiteral("trash.fill"), inHome(QStringLiteral(".Trash")), entire(), safe,
            systemData, true, false, true, false },
    };

    std::vector<FixedRow> userCache;
    const QString cacheFolder = paths.macUserCacheDirectory();
    if (!cacheFolder.isEmpty()) {
        userCache = {
            { QStringLiteral("Miniatury podglądu plików"),
                QStringLiteral("Mac tworzy je sam, żeby szybciej pokazywać pliki. Odtworzy je, gdy "
                               "będą potrzebne."),
                QStringLiteral("photo.stack.fill"),
                QDir(cacheFolder).filePath(QStringLiteral("com.apple.QuickLook.thumbnailcache")),
                entire(), safe, systemData, false, false, true, true },
            { QStringLiteral("Pamięć podręczna procesów systemowych"),
                QStringLiteral(
                    "Stare pliki tymczasowe systemu - bezpieczne do usunięcia, aplikacje "
                    "utworzą nowe przy następnym użyciu"),
                QStringLiteral("internaldrive.fill"), QDir::cleanPath(cacheFolder),
                CleanMode::agedLevelOne(3, { QStringLiteral("com.apple.") }), warning, systemData,
                false, false, true, false },
        };
    }

    std::vector<FixedRow> developerRows = {
        { QStringLiteral("Pliki robocze Xcode"),
            QStringLiteral("Zostają po pracy w Xcode. Program utworzy je od nowa."),
            QStringLiteral("hammer.fill"),
            inHome(QStringLiteral("Library/Developer/Xcode/DerivedData")), entire(), safe,
            developer, false, false, true, true },
        { QStringLiteral("Wsparcie urządzeń iOS"),
            QStringLiteral("Dane starych wersji iPhone'a i iPada, zostawione przez Xcode."),
            QStringLiteral("iphone"),
            inHome(QStringLiteral("Library/Developer/Xcode/iOS DeviceSupport")), entire(), warning,
            developer, false, false, true, true },
        { QStringLiteral("Pliki tymczasowe symulatora iOS"),
            QStringLiteral("Tymczasowe dane symulatorów Xcode - bezpieczne do usunięcia"),
            QStringLiteral("apps.iphone"),
            inHome(QStringLiteral("Library/Developer/CoreSimulator/Caches")), entire(), safe,
            developer, false, false, true, true },
        { QStringLiteral("Wspólny magazyn paczek dla programistów"),
            QStringLiteral(
                "Zostaje po instalowaniu narzędzi dla programistów. Utworzy się od nowa."),
            QStringLiteral("archivebox.fill"), inHome(QStringLiteral("Library/pnpm/store")),
            entire(), warning, developer, false, false, true, true },
    };

    const FixedRow installers = { QStringLiteral("Stare instalatory w Pobranych"),
        QStringLiteral("Pliki instalacyjne pobrane ponad miesiąc temu. Program jest już "
                       "zainstalowany, plik nie jest potrzebny."),
        QStringLiteral("arrow.down.app.fill"), inHome(QStringLiteral("Downloads")),
        CleanMode::agedFilesByExtension(
            { QStringLiteral("dmg"), QStringLiteral("pkg"), QStringLiteral("iso") }, 30),
        warning, systemData, false, false, false, false };

    std::vector<SafeTrashTarget> table;
    const auto append = [&](const std::vector<SafeTrashTarget>& rows) {
        table.insert(table.end(), rows.begin(), rows.end());
    };
    for (const std::vector<FixedRow>* group : { &first, &userCache, &developerRows })
        for (const FixedRow& row : *group)
            table.push_back(row.target());
    append(builders.appLogTargets(home));
    append(builders.diagnosticsTargets(home));
    table.push_back(installers.target());
    append(builders.mobileBackupTargets(home));
    append(builders.externalVolumeTrashTargets());

    if (environment.isSandboxed())
        std::erase_if(table, [](const SafeTrashTarget& row) { return !row.availableUnderSandbox; });
    return table;
}
