/*
 * Checks the table of places that would be measured and cleaned: a Safari row, then rows built
 * from the browser profiles found on disk, then 15 fixed rows. The tests lay out profile folders,
 * ask PrivacyCleaner for the table and compare names, order and raw path bytes. The table follows
 * the disk as it is at the call, so the files have to be made before it. One test goes on to clean
 * a Firefox row and looks at what is left, and the last one reads the table both without and with
 * root's rights.
 */
#include "Services/Privacy/PrivacyCleaner.h"

#include "PrivacyFixture.h"
#include "support/AsNobody.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString chromeCache = QStringLiteral("Library/Caches/Google/Chrome");

class PrivacyTargetsTest : public PrivacyFixture
{
protected:
    // Asks for a new table at each call, so a test must lay out its files first. The rows are
    // copies and stay valid after that table is gone.
    QList<PrivacyTarget> rowsOf(PrivacyCategory category)
    {
        QList<PrivacyTarget> rows;
        for (const PrivacyTarget& target : PrivacyCleaner::targets())
            if (target.category == category)
                rows << target;
        return rows;
    }
    // The table holds paths as bytes, so expected ones are turned from relative text into full raw
    // paths before they are compared.
    QList<QByteArray> inHome(const QStringList& relative)
    {
        QList<QByteArray> paths;
        for (const QString& path : relative)
            paths << raw(mac.inHome(path));
        return paths;
    }
    QString chromeProfile(const QString& profile, const QStringList& entries)
    {
        mac.chromiumProfile(chromeData, profile, entries, 100);
        return chromeData + u'/' + profile + u'/';
    }
};

} // namespace

TEST_F(PrivacyTargetsTest, FixedRowsComeInTableOrderAroundTheBrowserRows)
{
    chromeProfile(QStringLiteral("Default"), { QStringLiteral("History") });
    const QList<PrivacyTarget> table = PrivacyCleaner::targets();
    QStringList names;
    for (const PrivacyTarget& target : table)
        names << target.name;
    // Safari, one Chrome row and 15 fixed ones. A wrong count ends the test here, since the lines
    // below go by index, up to 16.
    ASSERT_EQ(table.size(), 17);
    EXPECT_EQ(names.first(), QStringLiteral("Safari - historia, cookies i dane stron"));
    EXPECT_EQ(names[1],
        QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)"));
    EXPECT_EQ(names[2], QStringLiteral("Wiadomości / iMessage - załączniki"));
    EXPECT_EQ(names.last(),
        QStringLiteral(
            "Historia pobierań (rejestr kwarantanny macOS - skąd pochodzi każdy pobrany plik)"));

    const PrivacyTarget& safari = table.first();
    EXPECT_EQ(safari.paths.size(), 21);
    EXPECT_EQ(safari.paths.first(), raw(mac.inHome(QStringLiteral("Library/Safari/History.db"))));
    EXPECT_TRUE(safari.requiresFDA);
    EXPECT_TRUE(safari.selectedByDefault);

    struct Row {
        PrivacyCategory category;
        bool requiresFDA;
        bool selectedByDefault;
        bool warned;
    };
    // Entry i of this list is row i + 2 of the table, after Safari and Chrome. Two rows share the
    // messages category: the attachments without a warning, then the history with one.
    const Row expected[] = { { PrivacyCategory::messages, true, false, false },
        { PrivacyCategory::messages, true, false, true },
        { PrivacyCategory::slack, false, true, false },
        { PrivacyCategory::discord, false, true, false },
        { PrivacyCategory::whatsapp, false, true, false },
        { PrivacyCategory::signal, false, false, false },
        { PrivacyCategory::telegram, false, true, false },
        { PrivacyCategory::zoom, false, false, false },
        { PrivacyCategory::teams, false, true, false },
        { PrivacyCategory::crashReports, false, true, false },
        { PrivacyCategory::diagnosticLogs, false, true, false },
        { PrivacyCategory::quicklook, false, true, false },
        { PrivacyCategory::recentDocs, false, true, false },
        { PrivacyCategory::spotlight, false, true, false },
        { PrivacyCategory::downloadHistory, false, true, false } };
    for (int i = 0; i < 15; ++i) {
        const PrivacyTarget& target = table[i + 2];
        SCOPED_TRACE(target.name.toStdString());
        EXPECT_EQ(target.category, expected[i].category);
        EXPECT_EQ(target.requiresFDA, expected[i].requiresFDA);
        EXPECT_EQ(target.selectedByDefault, expected[i].selectedByDefault);
        EXPECT_EQ(target.dangerWarning.has_value(), expected[i].warned);
    }
    // The history is expected[1] and so table[3]; by the same offset the crash reports,
    // expected[9], are table[11].
    EXPECT_EQ(table[3].dangerWarning,
        QStringLiteral(
            "Usuwa historię rozmów na zawsze. Z włączoną synchronizacją iMessage w "
            "iCloud zniknie też z iPhone - zostaw odznaczone, jeśli nie masz pewności."));
    // The system's own crash reports are looked for under the system root, beside the user's.
    EXPECT_EQ(table[11].paths,
        (QList<QByteArray> { raw(mac.inHome(QStringLiteral("Library/Logs/DiagnosticReports"))),
            raw(mac.system(QStringLiteral("/Library/Logs/DiagnosticReports"))) }));
    EXPECT_EQ(table.last().paths.last(),
        raw(mac.inHome(QStringLiteral(
            "Library/Preferences/com.apple.LaunchServices.QuarantineEventsV2-shm"))));
}

TEST_F(PrivacyTargetsTest, ChromiumRowsFollowTheProfilesOnDisk)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        QStringList names;
        QList<QStringList> paths;
    };
    // The lambdas of the cases capture this by reference and run in the loop further down, so it
    // must stay in scope until that loop is done.
    const QString base = chromeData + u'/';
    const Case cases[] = {
        { "a cache without a data folder gives no row",
            [&] { mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10); }, {}, {} },
        { "one profile: the cache first, then the entries in table order",
            [&] {
                // The entries are made as History, Cookies and come back as Cookies, History: the
                // order is the table's, not that of making.
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                chromeProfile(QStringLiteral("Default"),
                    { QStringLiteral("History"), QStringLiteral("Cookies") });
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { chromeCache, base + QStringLiteral("Default/Cookies"),
                base + QStringLiteral("Default/History") } } },
        { "no matching profile but a cache: the cache alone",
            [&] {
                // Neither System Profile nor Snapshots counts as a profile, though both hold a
                // History. They do make the data folder exist, and that lets the cache stand as a
                // row of its own, unlike in the first case.
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                chromeProfile(QStringLiteral("System Profile"), { QStringLiteral("History") });
                chromeProfile(QStringLiteral("Snapshots"), { QStringLiteral("History") });
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { chromeCache } } },
        { "several profiles: sorted as text, the cache with the first only",
            [&] {
                // Text order puts Profile 10 before Profile 2, as 1 sorts before 2. The cache
                // belongs to the browser and not to one profile, so it goes with the first row
                // alone; in every row it would count four times. With more than one profile each
                // row carries the profile's name.
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                for (const char* profile :
                    { "Profile 2", "Default", "Profile 10", "Guest Profile" })
                    chromeProfile(
                        QString::fromLatin1(profile), { QStringLiteral("Network/Cookies") });
                chromeProfile(QStringLiteral("System Profile"), { QStringLiteral("History") });
            },
            { QStringLiteral("Google Chrome - Default (historia, cookies, pliki tymczasowe)"),
                QStringLiteral(
                    "Google Chrome - Guest Profile (historia, cookies, pliki tymczasowe)"),
                QStringLiteral("Google Chrome - Profile 10 (historia, cookies, pliki tymczasowe)"),
                QStringLiteral("Google Chrome - Profile 2 (historia, cookies, pliki tymczasowe)") },
            { { chromeCache, base + QStringLiteral("Default/Network/Cookies") },
                { base + QStringLiteral("Guest Profile/Network/Cookies") },
                { base + QStringLiteral("Profile 10/Network/Cookies") },
                { base + QStringLiteral("Profile 2/Network/Cookies") } } },
        { "a profile without data is dropped before the cache is placed",
            [&] {
                // Default sorts first but holds only Extensions, which is not an entry of the
                // table. Were the cache given out before such profiles are dropped, it would go to
                // Default and vanish with it; instead it lands on Profile 1.
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                mac.folder(base + QStringLiteral("Default/Extensions"));
                chromeProfile(QStringLiteral("Profile 1"), { QStringLiteral("History") });
                chromeProfile(QStringLiteral("Profile 2"), { QStringLiteral("Cache") });
            },
            { QStringLiteral("Google Chrome - Profile 1 (historia, cookies, pliki tymczasowe)"),
                QStringLiteral("Google Chrome - Profile 2 (historia, cookies, pliki tymczasowe)") },
            { { chromeCache, base + QStringLiteral("Profile 1/History") },
                { base + QStringLiteral("Profile 2/Cache") } } },
        { "a dangling link is missing",
            [&] {
                // The Cookies link is there by name but leads nowhere, and a path that does not
                // exist is kept out of the row, so History alone remains.
                chromeProfile(QStringLiteral("Default"), { QStringLiteral("History") });
                mac.symlink(
                    base + QStringLiteral("Default/Cookies"), QStringLiteral("/nowhere/at/all"));
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { base + QStringLiteral("Default/History") } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's one home, so Library is removed first; otherwise the
        // profiles of one case would turn up in the next.
        QDir(mac.inHome(QStringLiteral("Library"))).removeRecursively();
        c.make();
        const QList<PrivacyTarget> rows = rowsOf(PrivacyCategory::chrome);
        QStringList names;
        QList<QList<QByteArray>> paths;
        for (const PrivacyTarget& row : rows) {
            names << row.name;
            paths << row.paths;
            EXPECT_TRUE(row.selectedByDefault);
            EXPECT_FALSE(row.requiresFDA);
            EXPECT_FALSE(row.dangerWarning);
        }
        EXPECT_EQ(names, c.names);
        QList<QList<QByteArray>> expected;
        for (const QStringList& row : c.paths)
            expected << inHome(row);
        EXPECT_EQ(paths, expected);
    }
}

TEST_F(PrivacyTargetsTest, EveryChromiumBrowserHasItsOwnFolders)
{
    struct Case {
        PrivacyCategory category;
        const char* data;
        const char* cache;
        const char* name;
    };
    // Kept in the order of the table, as the loop below goes by index. The folders follow no
    // single pattern: Brave's cache is all of BraveSoftware, one level above its data folder's
    // name, and Arc keeps its profiles in User Data.
    const Case cases[] = {
        { PrivacyCategory::brave, "Library/Application Support/BraveSoftware/Brave-Browser",
            "Library/Caches/BraveSoftware", "Brave" },
        { PrivacyCategory::edge, "Library/Application Support/Microsoft Edge",
            "Library/Caches/Microsoft Edge", "Microsoft Edge" },
        { PrivacyCategory::opera, "Library/Application Support/com.operasoftware.Opera",
            "Library/Caches/com.operasoftware.Opera", "Opera" },
        { PrivacyCategory::vivaldi, "Library/Application Support/Vivaldi",
            "Library/Caches/com.vivaldi.Vivaldi", "Vivaldi" },
        { PrivacyCategory::arc, "Library/Application Support/Arc/User Data",
            "Library/Caches/company.thebrowser.Browser", "Arc" },
    };
    for (const Case& c : cases) {
        mac.chromiumProfile(QString::fromLatin1(c.data), QStringLiteral("Default"),
            { QStringLiteral("Web Data") }, 10);
        mac.fileOfSize(QString::fromLatin1(c.cache) + QStringLiteral("/x"), 10);
    }
    const QList<PrivacyTarget> table = PrivacyCleaner::targets();
    ASSERT_EQ(table.size(), 1 + 5 + 15);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].name);
        // The offset of 1 skips Safari. Each browser has a single profile, so the row has the
        // plain browser name without the profile's.
        EXPECT_EQ(table[i + 1].category, cases[i].category);
        EXPECT_EQ(table[i + 1].name,
            QString::fromLatin1(cases[i].name)
                + QStringLiteral(" (historia, cookies, pliki tymczasowe i dane stron)"));
        EXPECT_EQ(table[i + 1].paths,
            inHome({ QString::fromLatin1(cases[i].cache),
                QString::fromLatin1(cases[i].data) + QStringLiteral("/Default/Web Data") }));
    }
}

TEST_F(PrivacyTargetsTest, FirefoxProfilesComeFromEitherFolder)
{
    const QString support = QStringLiteral("Library/Application Support/Firefox/Profiles/");
    const QString caches = QStringLiteral("Library/Caches/Firefox/Profiles/");
    // This profile lies in both folders and must still give one row. The next one lies in the
    // caches alone and the odd one in the support folder alone. The two stray files are no folders
    // and so no profiles; counted, they would make five rows.
    mac.firefoxProfile(QStringLiteral("x1y2z3.default-release"),
        { QStringLiteral("thumbnails"), QStringLiteral("cookies.sqlite"),
            QStringLiteral("storage/default") },
        true, 50);
    mac.fileOfSize(caches + QStringLiteral("a0b1.cache-only/cache2/x"), 5);
    mac.fileOfSize(support + QStringLiteral("profiles.ini.stray"), 5);
    mac.fileOfSize(caches + QStringLiteral("stray.txt"), 5);
    // A profile folder whose name is not UTF-8 is still a profile.
    const QByteArray odd = raw(mac.folder(support)) + "w\xe9ird";
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    ASSERT_TRUE(writeRaw(odd + "/formhistory.sqlite", 10));

    const QList<PrivacyTarget> rows = rowsOf(PrivacyCategory::firefox);
    QStringList names;
    for (const PrivacyTarget& row : rows)
        names << row.name;
    ASSERT_EQ(rows.size(), 3) << names.join(u'|').toStdString();
    EXPECT_EQ(rows[0].name,
        QStringLiteral("Firefox - a0b1.cache-only (cookies, dane stron, pliki tymczasowe)"));
    EXPECT_EQ(rows[0].paths, inHome({ caches + QStringLiteral("a0b1.cache-only") }));
    // The byte that is not UTF-8 shows as the replacement character in the name, while the path
    // keeps the original bytes; rebuilt from the name, it would lead to no file.
    EXPECT_EQ(rows[1].name,
        QStringLiteral("Firefox - w\uFFFDird (cookies, dane stron, pliki tymczasowe)"));
    EXPECT_EQ(rows[1].paths, QList<QByteArray> { odd + "/formhistory.sqlite" });
    EXPECT_EQ(rows[2].name,
        QStringLiteral("Firefox - x1y2z3.default-release (cookies, dane stron, pliki tymczasowe)"));
    // The cache folder comes first, then the entries in table order, not in the order thumbnails,
    // cookies, storage in which they were asked for.
    EXPECT_EQ(rows[2].paths,
        inHome({ caches + QStringLiteral("x1y2z3.default-release"),
            support + QStringLiteral("x1y2z3.default-release/cookies.sqlite"),
            support + QStringLiteral("x1y2z3.default-release/storage/default"),
            support + QStringLiteral("x1y2z3.default-release/thumbnails") }));
    for (const PrivacyTarget& row : rows) {
        EXPECT_TRUE(row.selectedByDefault);
        EXPECT_FALSE(row.requiresFDA);
    }
    // The temporary folder's own removal goes by text and cannot name these.
    ::unlink((odd + "/formhistory.sqlite").constData());
    ::rmdir(odd.constData());
}

// The storage folders as Firefox writes them: one folder per origin, the extensions' own
// under "moz-extension+++<uuid>^userContextId=…", the browser's own as "chrome".
TEST_F(PrivacyTargetsTest, AFirefoxCleanLeavesTheExtensionsAndTheBrowsersOwnStorage)
{
    const QString profile
        = QStringLiteral("Library/Application Support/Firefox/Profiles/k3v9q2ab.default-esr/");
    const QString extension = profile
        + QStringLiteral("storage/default/"
                         "moz-extension+++5b1e9c0d-7f3a-4e21-9c8b-2d6f0a4e7b13^userContextId="
                         "4294967295");
    // What stays shares its parents with what goes: the extension lies in storage/default beside
    // the sites, and chrome lies in storage/permanent beside the developer tools. places.sqlite
    // and logins.json lie next to cookies.sqlite, which does go. So neither a parent folder nor
    // the profile can be taken whole.
    const QStringList stays { mac.fileOfSize(extension + QStringLiteral("/.metadata-v2"), 60),
        mac.fileOfSize(
            extension + QStringLiteral("/idb/3647222921wleabcEoxlt-eengsairo.sqlite"), 4096),
        mac.fileOfSize(profile
                + QStringLiteral("storage/permanent/chrome/idb/"
                                 "2918063365piupsah.sqlite"),
            2048),
        mac.fileOfSize(profile + QStringLiteral("places.sqlite"), 5000),
        mac.fileOfSize(profile + QStringLiteral("logins.json"), 300) };
    // Firefox names an origin's folder after its address, with the colon and slashes written as
    // plus signs. This site holds two files, under ls and idb, yet is one path in the row, as the
    // folder goes as a whole.
    const QString site = profile + QStringLiteral("storage/default/https+++www.example.com");
    const QString partitioned = profile
        + QStringLiteral("storage/default/https+++cdn.example.net^partitionKey=%28https%2Cexample."
                         "com%29");
    const QString devtools = profile + QStringLiteral("storage/permanent/indexeddb+++fx-devtools");
    const QStringList goes { mac.fileOfSize(site + QStringLiteral("/ls/data.sqlite"), 1000),
        mac.fileOfSize(site + QStringLiteral("/idb/1451318868ntouromlalnodry--epcr.sqlite"), 900),
        mac.fileOfSize(partitioned + QStringLiteral("/ls/data.sqlite"), 800),
        mac.fileOfSize(
            devtools + QStringLiteral("/idb/478967115deegvatroootlss--cans.sqlite"), 700),
        mac.fileOfSize(profile + QStringLiteral("cookies.sqlite"), 500) };

    const QList<PrivacyTarget> rows = rowsOf(PrivacyCategory::firefox);
    ASSERT_EQ(rows.size(), 1);
    // Each origin folder is named by itself; storage/default as one path would take the extension
    // along. The order is that of the text: cdn before www, and default before permanent.
    EXPECT_EQ(rows[0].paths,
        inHome({ profile + QStringLiteral("cookies.sqlite"), partitioned, site, devtools }));

    // The clean gets the very paths the table gave, and the disk is asked afterwards, so a path
    // too wide shows up in the first loop and one too few in the second.
    PrivacyCleaner::cleanBlocking(rows[0].paths);
    for (const QString& path : stays)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : goes)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(PrivacyTargetsTest, AProfileThatCannotBeOpenedIsNamedAsPassedOver)
{
    // Root reads a folder whatever its mode, and the child needs root to start from in order to
    // become another user, so the refusal can be staged only when the test itself runs as root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a child that gives up root shows the refusal";
    chromeProfile(QStringLiteral("Default"), { QStringLiteral("History") });
    chromeProfile(QStringLiteral("Profile 2"), { QStringLiteral("History") });
    // Opens the way down to Default, so that the child can reach the data folder at all. Profile 2
    // is closed after that, and a failed chmod() ends the test, as the child could then read both.
    AsNobody::openPathForOthers(mac.inHome(chromeData + QStringLiteral("/Default")));
    ASSERT_EQ(
        ::chmod(
            QFile::encodeName(mac.inHome(chromeData + QStringLiteral("/Profile 2"))).constData(),
            0),
        0);

    const auto seen = AsNobody::run([] {
        // One call gives the rows and the refused profiles together. The child sends them back as
        // text: the rows joined by bars, a semicolon, then the names passed over. A refused
        // profile does not count for the naming, so the one row left has the plain browser name.
        const PrivacyCleaner::Table table = PrivacyCleaner::table();
        QStringList rows;
        for (const PrivacyTarget& target : table.targets)
            if (target.category == PrivacyCategory::chrome)
                rows << target.name;
        return (rows.join(u'|') + u';' + table.passedOver.join(u'|')).toUtf8();
    });
    ASSERT_TRUE(seen);
    // The profile that could be read is the browser's one row; the other is named, not lost.
    EXPECT_EQ(QString::fromUtf8(*seen),
        QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron);"
                       "Google Chrome - Profile 2"));
    // Root opens it, so nothing is passed over there.
    EXPECT_TRUE(PrivacyCleaner::table().passedOver.isEmpty());
}
