/*
 * Pins the contents of StartupCatalog's two tables and the rules that turn a launch label into
 * knowledge and a readable name. The table tests count the raw rows and look entries up in the
 * dictionaries, so a duplicate or misfiled row shows, and selected rows are compared word for
 * word. The explain tests check lookup against explain, and the naming tests drive
 * humanReadableName and splitCamelCase with pairs of input and result. Adding or moving a catalog
 * row means updating the totals, the counts per category and, if it has no display name, the list
 * of nameless labels.
 */
#include "Services/Startup/StartupCatalog.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

namespace
{

using Counts = QMap<StartupSafety, int>;

// A class without rows gets no key at all, so an expected map lists only the classes that occur,
// and a row of class unknown would break the comparison by adding a key.
Counts countBySafety(std::span<const StartupCatalog::Row> rows)
{
    Counts counts;
    // operator[] inserts a missing key with the value 0, so the first row of a class brings it to
    // 1.
    for (const auto& row : rows)
        ++counts[row.second.safety];
    return counts;
}

// Spelling counts: a category written in two ways would yield two members and fail the comparison
// with the sixteen expected names.
QSet<QString> categoriesOf(std::span<const StartupCatalog::Row> rows)
{
    QSet<QString> categories;
    for (const auto& row : rows)
        categories.insert(row.second.category);
    return categories;
}

TEST(StartupCatalogTables, LabelTableHoldsEveryJobOnceWithItsClasses)
{
    const auto rows = StartupCatalog::knownItemRows();
    EXPECT_EQ(rows.size(), 209u);
    // A repeated label would collapse in the dictionary.
    EXPECT_EQ(StartupCatalog::knownItems().size(), 209);
    // 104 + 97 + 8 = 209, so no row is left with class unknown.
    EXPECT_EQ(countBySafety(rows),
        (Counts { { StartupSafety::safe, 104 }, { StartupSafety::caution, 97 },
            { StartupSafety::danger, 8 } }));

    // Collects labels that have no display name; explain has to make a name for those from the
    // label itself, as it gives bird for com.apple.bird.
    QStringList nameless;
    for (const auto& [label, info] : rows) {
        EXPECT_FALSE(info.description.isEmpty()) << label.toStdString();
        // No name and an empty name are different things. The first is allowed and listed; the
        // second fails, because explain hands on a name that is present as it stands.
        if (!info.displayName) {
            nameless << label;
        } else {
            EXPECT_FALSE(info.displayName->isEmpty()) << label.toStdString();
        }
    }
    // 209 rows less the 34 labels listed below leaves 175 with a name.
    EXPECT_EQ(rows.size() - std::size_t(nameless.size()), 175u);
    const QStringList expectedNameless { "com.apple.bird", "com.apple.cloudd",
        "com.apple.followupd", "com.apple.Safari.SafeBrowsing", "com.docker.socket",
        "com.docker.vmnetd", "com.docker.helper", "com.philandro.anydesk.Frontend",
        "com.teamviewer.teamviewer", "com.teamviewer.teamviewer_service",
        "com.malwarebytes.mbam.frontend.agent", "com.avast.daemon", "com.sophos.endpoint",
        "com.backblaze.bzbmenu", "com.carbonite.launchd", "com.jetbrains.toolbox",
        "com.github.GitHubClient", "com.slack.Slack", "com.tinyspeck.slackmacgap.helper",
        "com.skype.skype.shareagent", "us.zoom.ZoomDaemon", "com.discord.Discord",
        "com.spotify.client.startuphelper", "com.hp.softwareupdate", "com.logitech.manager.daemon",
        "com.nordvpn.NordVPN", "com.wireguard.macos", "com.1password.1password-launcher",
        "com.dropbox.DropboxMacUpdate", "com.grammarly.ProjectLlama", "com.raycast.macos",
        "com.alfred.alfredapp", "com.bartender.Bartender", "com.objective-see.lulu.helper" };
    // Compared as sets, so moving rows within the table changes nothing here. A label repeated
    // among the nameless would vanish in the set, but the count above would catch it.
    EXPECT_EQ(QSet<QString>(nameless.cbegin(), nameless.cend()),
        QSet<QString>(expectedNameless.cbegin(), expectedNameless.cend()));
}

TEST(StartupCatalogTables, LabelTableGroupsAsItsCategoriesSay)
{
    // Entries per category and class, so a row filed under the wrong one shows.
    using Key = std::tuple<QString, StartupSafety>;
    // QMap orders its keys with operator<, which std::tuple supplies by comparing the category
    // first and the class second.
    QMap<Key, int> counts;
    for (const auto& [label, info] : StartupCatalog::knownItemRows())
        ++counts[Key { info.category, info.safety }];
    const auto s = StartupSafety::safe;
    const auto c = StartupSafety::caution;
    const auto d = StartupSafety::danger;
    // A pair that is not listed must have no rows, since the comparison covers the whole map. The
    // caution entries add up to 97, the safe ones to 104 and the danger ones to 8, the same totals
    // as in the test above; moving a row to another category changes two numbers here and none
    // there.
    const QMap<Key, int> expected {
        { { "Aktualizacje", c }, 1 },
        { { "Aktualizacje", s }, 37 },
        { { "Chmura", c }, 17 },
        { { "Chmura", s }, 1 },
        { { "System", d }, 7 },
        { { "System", s }, 1 },
        { { "Bezpieczeństwo", d }, 1 },
        { { "Bezpieczeństwo", c }, 30 },
        { { "Deweloperskie", c }, 13 },
        { { "Deweloperskie", s }, 6 },
        { { "Zdalny dostęp", c }, 7 },
        { { "Zdalny dostęp", s }, 10 },
        { { "Kopie zapasowe", c }, 7 },
        { { "Komunikacja", s }, 17 },
        { { "Multimedia", s }, 3 },
        { { "Adobe", s }, 4 },
        { { "Peryferia", c }, 1 },
        { { "Peryferia", s }, 8 },
        { { "VPN", c }, 8 },
        { { "VPN", s }, 2 },
        { { "Narzędzia", c }, 2 },
        { { "Narzędzia", s }, 11 },
        { { "Bazy danych", c }, 11 },
        { { "Bazy danych", s }, 4 },
    };
    EXPECT_EQ(counts, expected);
}

TEST(StartupCatalogTables, VendorTableHoldsTwoPiecePrefixesOnceWithoutNames)
{
    const auto rows = StartupCatalog::domainHintRows();
    EXPECT_EQ(rows.size(), 58u);
    EXPECT_EQ(StartupCatalog::domainHints().size(), 58);
    // 22 + 35 + 1 = 58, so every vendor row has one of these three classes.
    EXPECT_EQ(countBySafety(rows),
        (Counts { { StartupSafety::safe, 22 }, { StartupSafety::caution, 35 },
            { StartupSafety::danger, 1 } }));
    for (const auto& [prefix, info] : rows) {
        // QString::split keeps empty pieces by default. A prefix ending in its dot, such as
        // "com.", would therefore pass the count of two and is caught by the check for an empty
        // piece.
        const QStringList pieces = prefix.split(u'.');
        // The lookup compares the first two non-empty pieces of a label with these prefixes, so a
        // longer or shorter prefix could not match.
        EXPECT_EQ(pieces.size(), 2) << prefix.toStdString();
        EXPECT_FALSE(pieces.contains(QString())) << prefix.toStdString();
        // As a vendor row brings no name, explain takes one from the label: com.nordvpn.updater
        // becomes nordvpn updater.
        EXPECT_FALSE(info.displayName.has_value()) << prefix.toStdString();
        EXPECT_FALSE(info.description.isEmpty()) << prefix.toStdString();
    }
}

TEST(StartupCatalogTables, CategoriesAreTheSixteenAndSomeBelongToOneTable)
{
    const QSet<QString> labels = categoriesOf(StartupCatalog::knownItemRows());
    const QSet<QString> vendors = categoriesOf(StartupCatalog::domainHintRows());
    EXPECT_EQ(labels | vendors,
        (QSet<QString> { "Adobe", "Aktualizacje", "Bazy danych", "Bezpieczeństwo", "Chmura",
            "Deweloperskie", "Google", "Komunikacja", "Kopie zapasowe", "Microsoft", "Multimedia",
            "Narzędzia", "Peryferia", "System", "VPN", "Zdalny dostęp" }));
    // Each table uses fourteen of the sixteen categories; these two differences name the pair that
    // the other table lacks.
    EXPECT_EQ(vendors - labels, (QSet<QString> { "Google", "Microsoft" }));
    EXPECT_EQ(labels - vendors, (QSet<QString> { "Bazy danych", "Multimedia" }));
}

TEST(StartupCatalogTables, OnlyApplesServicesMustStayOn)
{
    // Gathers the Apple labels whose class is not danger, so that a further exception cannot slip
    // in unnoticed.
    QStringList apple;
    for (const auto& [label, info] : StartupCatalog::knownItemRows()) {
        // Covers one direction: a danger row must be Apple's. The other direction, an Apple row
        // that is not danger, goes through the list checked after the loop.
        if (info.safety == StartupSafety::danger) {
            EXPECT_TRUE(label.startsWith("com.apple.")) << label.toStdString();
        }
        if (label.startsWith("com.apple.") && info.safety != StartupSafety::danger)
            apple << label;
    }
    EXPECT_EQ(apple, QStringList { "com.apple.followupd" });
    // Comparing two truth values checks both directions at once: com.apple has to be danger, and
    // no other prefix may be.
    for (const auto& [prefix, info] : StartupCatalog::domainHintRows())
        EXPECT_EQ(info.safety == StartupSafety::danger, prefix == "com.apple")
            << prefix.toStdString();
}

TEST(StartupCatalogTables, LabelsDifferingInCaseAreTwoEntries)
{
    const auto& items = StartupCatalog::knownItems();
    // value() answers a missing key with a default-constructed entry, so the presence of both keys
    // is settled first.
    ASSERT_TRUE(items.contains("com.google.keystone.agent"));
    ASSERT_TRUE(items.contains("com.google.Keystone.Agent"));
    // The two entries must differ, or the lookups below could not show which one was found.
    EXPECT_NE(items.value("com.google.keystone.agent"), items.value("com.google.Keystone.Agent"));
    // lookup returns an optional; an empty one is unequal to any entry, so this also requires a
    // hit.
    EXPECT_EQ(StartupCatalog::lookup("com.google.Keystone.Agent"),
        items.value("com.google.Keystone.Agent"));
    EXPECT_EQ(StartupCatalog::lookup("com.google.keystone.agent"),
        items.value("com.google.keystone.agent"));
}

struct Quoted {
    // A full label in quotedLabels, a two-piece prefix in quotedVendors.
    const char* key;
    const char* category;
    StartupSafety safety;
    const char* displayName; // nullptr: none
    const char* description;
};

// Rows whose texts are fixed word for word.
const Quoted quotedLabels[] = {
    { "com.apple.bird", "System", StartupSafety::danger, nullptr,
        "Apple iCloud Sync - synchronizacja plików z iCloud Drive." },
    { "com.apple.cloudd", "System", StartupSafety::danger, nullptr,
        "CloudKit daemon - synchronizacja danych aplikacji z iCloud." },
    { "com.apple.Safari.SafeBrowsing", "Bezpieczeństwo", StartupSafety::danger, nullptr,
        "Ochrona przed oszustwami i złośliwymi stronami w Safari." },
    { "com.apple.bird.agent", "System", StartupSafety::danger, "iCloud Drive Sync",
        "Synchronizacja iCloud Drive - to systemowa usługa Apple, nie wyłączaj." },
    { "com.apple.protectedcloudstorage.protectedcloudkeysyncing", "System", StartupSafety::danger,
        "iCloud Keychain Sync",
        "Synchronizacja Pęku kluczy iCloud - usługa systemowa Apple, nie wyłączaj." },
    { "com.apple.iCloudHelper", "System", StartupSafety::danger, "iCloud Helper",
        "Pomocnik iCloud - obsługuje logowanie i synchronizację Apple ID. Usługa systemowa." },
    { "com.apple.cloudphotod", "System", StartupSafety::danger, "iCloud Photos",
        "Synchronizacja Zdjęć iCloud - usługa systemowa Apple, nie wyłączaj." },
    { "com.apple.cloudpaird", "System", StartupSafety::danger, "iCloud Pairing",
        "Parowanie iCloud między urządzeniami Apple - usługa systemowa." },
    { "com.apple.followupd", "System", StartupSafety::safe, nullptr,
        "Apple Follow Up - przypomina o dokończeniu konfiguracji (Apple ID, iCloud)." },
    { "com.teamviewer.TeamViewerHost", "Zdalny dostęp", StartupSafety::caution, "TeamViewer Host",
        "Tryb hosta TeamViewer do nienadzorowanego zdalnego dostępu - wyłączenie odetnie zdalne "
        "połączenia z tym Makiem." },
    { "com.p5sys.jump.mac.JumpDesktopConnect", "Zdalny dostęp", StartupSafety::caution,
        "Jump Desktop Connect",
        "Usługa Jump Desktop Connect umożliwiająca przychodzące połączenia zdalne - wyłączenie "
        "odetnie zdalny dostęp." },
    { "com.realvnc.vncserver", "Zdalny dostęp", StartupSafety::caution, "RealVNC Server",
        "Serwer RealVNC nasłuchujący przychodzących połączeń - wyłączenie odetnie zdalny dostęp "
        "do tego Maka." },
    { "com.philandro.anydesk.Helper", "Zdalny dostęp", StartupSafety::caution, "AnyDesk Helper",
        "Pomocniczy proces AnyDesk z podwyższonymi uprawnieniami (root) - obsługuje połączenia "
        "przychodzące." },
    { "com.teamviewer.teamviewer", "Zdalny dostęp", StartupSafety::safe, nullptr,
        "TeamViewer - zdalny pulpit i wsparcie techniczne." },
    { "org.chromium.chromoting", "Zdalny dostęp", StartupSafety::safe, "Chrome Remote Desktop",
        "Usługa hosta Chrome Remote Desktop umożliwiająca zdalny dostęp przez Google." },
    { "org.pqrs.Karabiner-Elements.Karabiner-DriverKit-VirtualHIDDeviceClient", "Narzędzia",
        StartupSafety::caution, "Karabiner-Elements",
        "Karabiner-Elements - sterownik wirtualnej klawiatury/myszy; wyłączenie przerwie "
        "przemapowane klawisze." },
    { "org.pqrs.service.agent.karabiner_console_user_server", "Narzędzia", StartupSafety::caution,
        "Karabiner Agent",
        "Agent Karabiner-Elements wykonujący przemapowanie klawiszy; wyłączenie zatrzyma "
        "przemapowanie." },
    { "homebrew.mxcl.mysql", "Bazy danych", StartupSafety::caution, "MySQL (Homebrew)",
        "Lokalna baza danych MySQL uruchamiana przez Homebrew - używana w projektach "
        "deweloperskich." },
    { "homebrew.mxcl.postgresql@16", "Bazy danych", StartupSafety::caution,
        "PostgreSQL 16 (Homebrew)",
        "Lokalna baza danych PostgreSQL w wersji 16 uruchamiana przez Homebrew." },
    { "com.google.GoogleDrive", "Chmura", StartupSafety::caution, "Google Drive",
        "Synchronizacja plików z Google Drive." },
    { "com.objective-see.lulu", "Bezpieczeństwo", StartupSafety::caution, "LuLu Firewall",
        "LuLu - darmowa zapora kontrolująca połączenia wychodzące." },
    { "com.google.GoogleUpdater.wake", "Aktualizacje", StartupSafety::safe, "Google Updater",
        "Budzi Google Updater, aby sprawdzał aktualizacje Chrome i innych aplikacji Google." },
    { "com.spotify.client.startuphelper", "Multimedia", StartupSafety::safe, nullptr,
        "Spotify - odtwarzacz muzyki, uruchamianie przy starcie systemu." },
    { "com.tinyspeck.slackmacgap", "Komunikacja", StartupSafety::safe, "Slack",
        "Komunikator zespołowy Slack uruchamiany przy starcie systemu." },
    { "com.microsoft.teams", "Komunikacja", StartupSafety::safe, "Microsoft Teams (classic)",
        "Klasyczny Microsoft Teams do czatu i spotkań uruchamiany przy starcie." },
};

// No row has a display name, in line with the rule checked for the whole vendor table. The first
// row is the one that answers for an Apple label with no match among the labels, such as
// com.apple.foo.
const Quoted quotedVendors[] = {
    { "com.apple", "System", StartupSafety::danger, nullptr,
        "Usługa systemowa Apple. Wyłączenie może wpłynąć na stabilność systemu." },
    { "com.google", "Google", StartupSafety::safe, nullptr,
        "Usługa Google (aktualizacje lub synchronizacja)." },
    { "com.microsoft", "Microsoft", StartupSafety::safe, nullptr,
        "Usługa Microsoft (aktualizacje Office/OneDrive)." },
    { "com.philandro", "Zdalny dostęp", StartupSafety::caution, nullptr,
        "Komponenty AnyDesk (zdalny pulpit) - warianty service/Helper mogą obsługiwać połączenia "
        "przychodzące; wyłączenie może odciąć zdalny dostęp." },
    { "com.teamviewer", "Zdalny dostęp", StartupSafety::caution, nullptr,
        "Komponenty TeamViewer (zdalny dostęp) - service/Host obsługują nienadzorowany dostęp; "
        "wyłączenie może odciąć zdalne połączenia." },
    { "com.carriez", "Zdalny dostęp", StartupSafety::caution, nullptr,
        "Komponenty RustDesk (zdalny pulpit) - usługa bywa hostem nasłuchującym; wyłączenie może "
        "odciąć zdalny dostęp." },
    { "homebrew.mxcl", "Deweloperskie", StartupSafety::caution, nullptr,
        "Usługa uruchamiana przez Homebrew (baza danych lub serwer deweloperski). Wyłączenie "
        "zatrzyma tę usługę, ale nie wpłynie na system." },
    { "com.abiosoft", "Deweloperskie", StartupSafety::caution, nullptr,
        "Colima - uruchamia kontenery w lekkiej maszynie wirtualnej. Wyłączenie zatrzyma "
        "kontenery, ale nie wpłynie na system." },
    { "com.tinyspeck", "Komunikacja", StartupSafety::safe, nullptr,
        "Komponenty Slack (komunikator zespołowy) - bezpieczne do wyłączenia z autostartu." },
    { "org.sparkle-project", "Aktualizacje", StartupSafety::safe, nullptr,
        "Sparkle - uniwersalny mechanizm automatycznych aktualizacji aplikacji macOS firm "
        "trzecich." },
    { "org.pqrs", "Narzędzia", StartupSafety::caution, nullptr,
        "Usługi Karabiner-Elements - przemapowanie klawiszy; wyłączenie może przerwać działanie "
        "przemapowanej klawiatury." },
    { "com.nordvpn", "VPN", StartupSafety::caution, nullptr,
        "Usługi NordVPN - połączenie VPN dla prywatności." },
};

// Builds the catalog entry that a quoted row should equal. The texts go through fromUtf8 because
// the Polish letters take more than one byte each.
StartupItemInfo infoOf(const Quoted& row)
{
    StartupItemInfo info { QString::fromUtf8(row.description), row.safety,
        QString::fromUtf8(row.category), std::nullopt };
    // fromUtf8(nullptr) would put a null string into a filled optional, which is not equal to
    // std::nullopt, so a missing name has to be left alone.
    if (row.displayName)
        info.displayName = QString::fromUtf8(row.displayName);
    return info;
}

TEST(StartupCatalogTables, FixedRowsReadWordForWord)
{
    // A key absent from the table yields an empty entry, whose description cannot equal the quoted
    // text, so no separate presence check is needed.
    for (const Quoted& row : quotedLabels)
        EXPECT_EQ(StartupCatalog::knownItems().value(row.key), infoOf(row)) << row.key;
    for (const Quoted& row : quotedVendors)
        EXPECT_EQ(StartupCatalog::domainHints().value(row.key), infoOf(row)) << row.key;
}

// ---- Explaining a label

struct Explained {
    const char* label;
    // The entries any of which the lookup may answer with; the first fixes the category and
    // class. Empty: the job is unknown.
    std::initializer_list<const char*> entries;
    // nullptr asks only for some non-empty name: for com.google.keystone the name depends on which
    // entry answered.
    const char* displayName;
    const char* description = nullptr; // checked when given
    bool vendor = false; // the entries are vendor prefixes
};

// The rows fix the order of the search. An exact entry wins: com.apple.bird is also the start of
// com.apple.bird.agent, yet must give its own text. Next comes a prefix match in either direction:
// postgresql@17 extends an entry, while com.hashicorp.vag is the start of one. The vendor table is
// last, since homebrew.mxcl and com.google have rows there that must not answer for the PostgreSQL
// and Keystone labels. With no match the job is unknown; Com.Apple.bird ends there because case
// counts in both tables.
const Explained explained[] = {
    { "com.apple.bird", { "com.apple.bird" }, "bird",
        "Apple iCloud Sync - synchronizacja plików z iCloud Drive." },
    { "homebrew.mxcl.postgresql@17", { "homebrew.mxcl.postgresql" }, "PostgreSQL (Homebrew)" },
    { "com.hashicorp.vag", { "com.hashicorp.vagrant" }, "Vagrant" },
    { "com.google.keystone",
        { "com.google.keystone.agent", "com.google.keystone.xpcservice",
            "com.google.keystone.daemon", "com.google.keystone.system.agent" },
        nullptr },
    { "com.nordvpn.updater", { "com.nordvpn" }, "nordvpn updater",
        "Usługi NordVPN - połączenie VPN dla prywatności.", true },
    { "com.apple.foo", { "com.apple" }, "foo", nullptr, true },
    // The prefix test compares characters and pays no regard to dots.
    { "com.docker.helper.extra", { "com.docker.helper" }, "helper extra" },
    { "com.docker.helperX", { "com.docker.helper" }, "helper X" },
    // The vendor rule takes the first two non-empty pieces.
    { "..us.zoom..Thing", { "us.zoom" }, "Thing", nullptr, true },
    { "myagent", {}, "myagent", "Usługa niezidentyfikowana - sprawdź nazwę przed wyłączeniem." },
    { "com.hashicorp.other", {}, "other" },
    { "Com.Apple.bird", {}, "bird" },
};

TEST(StartupCatalogExplain, LabelsFindTheirKnowledge)
{
    for (const Explained& row : explained) {
        SCOPED_TRACE(row.label);
        const QString label = QString::fromUtf8(row.label);
        // lookup is empty for an unknown label, whereas explain returns an entry in either case,
        // so the two results are checked against each other.
        const std::optional<StartupItemInfo> found = StartupCatalog::lookup(label);
        const StartupItemInfo info = StartupCatalog::explain(label);
        // For an unknown job explain leaves the category empty and uses the shared unknown text,
        // but it still gives a name, which the check at the end of the loop demands.
        if (row.entries.size() == 0) {
            EXPECT_FALSE(found.has_value());
            EXPECT_EQ(info.safety, StartupSafety::unknown);
            EXPECT_EQ(info.category, QString());
            EXPECT_EQ(info.description, StartupCatalog::unknownDescription());
        } else {
            const auto& table
                = row.vendor ? StartupCatalog::domainHints() : StartupCatalog::knownItems();
            QList<StartupItemInfo> allowed;
            for (const char* entry : row.entries) {
                // Guards the test data: a mistyped key would otherwise add an empty entry to the
                // allowed list.
                ASSERT_TRUE(table.contains(entry)) << entry;
                allowed << table.value(entry);
            }
            // found is dereferenced from here on, so an empty result must end the test.
            ASSERT_TRUE(found.has_value());
            EXPECT_TRUE(allowed.contains(*found));
            EXPECT_EQ(info.description, found->description);
            // Class and category are compared with the first allowed entry even when another one
            // answered, so the allowed entries have to agree on both.
            EXPECT_EQ(info.safety, allowed.first().safety);
            EXPECT_EQ(info.category, allowed.first().category);
            // A name held by the entry is passed on even if the label says more: postgresql@17 is
            // shown as PostgreSQL (Homebrew). Without one the label supplies the name, as in
            // helper extra for com.docker.helper.extra.
            if (found->displayName) {
                EXPECT_EQ(info.displayName, found->displayName);
            }
        }
        if (row.description) {
            EXPECT_EQ(info.description, QString::fromUtf8(row.description));
        }
        if (row.displayName) {
            EXPECT_EQ(info.displayName, QString::fromUtf8(row.displayName));
        } else {
            EXPECT_TRUE(info.displayName.has_value() && !info.displayName->isEmpty());
        }
    }
}

// LabelsFindTheirKnowledge compares class and category with the first Keystone entry only; this
// test makes that comparison hold for the other three as well.
TEST(StartupCatalogExplain, KeystoneEntriesShareCategoryAndClass)
{
    // The walk may answer with any of them, so they must not differ where a caller looks.
    for (const char* entry : { "com.google.keystone.agent", "com.google.keystone.xpcservice",
             "com.google.keystone.daemon", "com.google.keystone.system.agent" }) {
        const StartupItemInfo info = StartupCatalog::knownItems().value(entry);
        EXPECT_EQ(info.category, "Aktualizacje") << entry;
        EXPECT_EQ(info.safety, StartupSafety::safe) << entry;
    }
}

// ---- Naming

struct Named {
    // A whole label in names, a single piece of one in the splitting test.
    const char* label;
    const char* name;
};

// Labels outside the brand prefixes show the general path. With three or more pieces a leading
// com, io or org goes, pieces such as 2024, deadbeef and plist are dropped, and the first piece
// left goes too unless the last is a word like agent or helper. So com.example.my__tool gives my
// tool, but com.example.2024.agent keeps its second piece: example agent. When nothing is left,
// the label comes back unchanged, as deadbeef.plist does.
const Named names[] = {
    // Brand prefixes, in their order, give the whole name.
    { "com.spotify.client.startuphelper", "Spotify Startup Helper" },
    { "com.adobe.ARMDCHelper", "Adobe Acrobat Reader Updater" },
    { "com.adobe.ARMDC.SMJobBlessHelper.x", "Adobe Acrobat Reader Installer Helper" },
    { "com.microsoft.OneDriveStandaloneUpdater", "OneDrive Updater" },
    { "com.google.keystone.agent", "Google Software Update" },
    { "Com.Google.Keystone.Agent", "Google Keystone Agent" },
    { "com.example.SuperTool.helper", "example Super Tool helper" },
    { "io.myapp.sync-agent", "sync agent" },
    { "com.example.my__tool", "my tool" },
    { "com.example.2024.agent", "example agent" },
    { "com.abc.deadbeef.agent", "agent" },
    { "com.foo.bar.plist", "bar" },
    { "deadbeef", "deadbeef" },
    { "deadbeef.plist", "deadbeef.plist" },
    { "com.example.tool.agent", "example tool agent" },
    { "org.mozilla.firefox", "firefox" },
    // The domain word goes only from three pieces on; its case does not matter.
    { "com.tool", "tool" },
    { "org.agent", "org agent" },
    { "COM.Example.Tool", "Tool" },
    { "com.foo.plist.bar", "bar" },
    { "x..y...UPDATE", "x y UPDATE" },
    { "com.example.CC24build.Agent", "example Agent" },
    { "com.example.\uFF12\uFF10\uFF12\uFF14.agent", "example agent" },
    // One pass over doubled spaces: three in a row become two.
    { "com.example.a___b", "a  b" },
    { "com.example._tool_", "tool" },
    { "com.example.ARMDCTool.helper", "example Acrobat ReaderTool helper" },
    { "x.CCXProcess", "Creative Cloud ExtensionsProcess" },
};

// Brand prefixes are matched with regard to case: com.google.keystone.agent gives Google Software
// Update, whereas Com.Google.Keystone.Agent misses the brand and is named from its pieces.
TEST(StartupCatalogNaming, LabelsBecomeReadableNames)
{
    // Full-width digits count as digits too, so that piece is dropped just like 2024. Short codes
    // inside a piece are replaced in place with no space added: ARMDCTool becomes Acrobat
    // ReaderTool.
    for (const Named& row : names) {
        EXPECT_EQ(StartupCatalog::humanReadableName(QString::fromUtf8(row.label)),
            QString::fromUtf8(row.name))
            << row.label;
    }
}

// A space goes in where a capital follows a lower-case letter or a number, so iCloudHelper becomes
// i Cloud Helper, while ABCDef stays whole because each of its capitals starts the word or follows
// another capital. Underscores and hyphens turn into spaces, and my_Tool gets one space, not two.
TEST(StartupCatalogNaming, WordsSplitWhereCaseTurnsUp)
{
    // The Polish row needs Unicode case rules, since Ż is not an ASCII capital, and the
    // superscript two shows that a number here is more than a decimal digit.
    const Named pieces[] = {
        { "my_Tool", "my Tool" },
        { "myTool", "my Tool" },
        { "bar2Go", "bar2 Go" },
        { "iCloudHelper", "i Cloud Helper" },
        { "ABCDef", "ABCDef" },
        { "sync-agent", "sync agent" },
        { "żółwŻółw", "żółw Żółw" },
        { "x\u00B2Y", "x\u00B2 Y" },
        { "Tool", "Tool" },
    };
    for (const Named& row : pieces)
        EXPECT_EQ(StartupCatalog::splitCamelCase(QString::fromUtf8(row.label)),
            QString::fromUtf8(row.name))
            << row.label;
}

} // namespace
