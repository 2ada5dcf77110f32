#include "Services/Privacy/PrivacyCleaner.h"

#include "PrivacyFixture.h"
#include "Services/Privacy/PrivacyMeasure.h"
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
    QList<PrivacyTarget> rowsOf(PrivacyCategory category)
    {
        QList<PrivacyTarget> rows;
        for (const PrivacyTarget& target : PrivacyCleaner::targets())
            if (target.category == category)
                rows << target;
        return rows;
    }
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
    const QString base = chromeData + u'/';
    const Case cases[] = {
        { "a cache without a data folder gives no row",
            [&] { mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10); }, {}, {} },
        { "one profile: the cache first, then the entries in table order",
            [&] {
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                chromeProfile(QStringLiteral("Default"),
                    { QStringLiteral("History"), QStringLiteral("Cookies") });
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { chromeCache, base + QStringLiteral("Default/Cookies"),
                base + QStringLiteral("Default/History") } } },
        { "no matching profile but a cache: the cache alone",
            [&] {
                mac.fileOfSize(chromeCache + QStringLiteral("/Cache_Data/f"), 10);
                chromeProfile(QStringLiteral("System Profile"), { QStringLiteral("History") });
                chromeProfile(QStringLiteral("Snapshots"), { QStringLiteral("History") });
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { chromeCache } } },
        { "several profiles: sorted as text, the cache with the first only",
            [&] {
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
                chromeProfile(QStringLiteral("Default"), { QStringLiteral("History") });
                mac.symlink(
                    base + QStringLiteral("Default/Cookies"), QStringLiteral("/nowhere/at/all"));
            },
            { QStringLiteral("Google Chrome (historia, cookies, pliki tymczasowe i dane stron)") },
            { { base + QStringLiteral("Default/History") } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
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
    EXPECT_EQ(rows[1].name,
        QStringLiteral("Firefox - w\uFFFDird (cookies, dane stron, pliki tymczasowe)"));
    EXPECT_EQ(rows[1].paths, QList<QByteArray> { odd + "/formhistory.sqlite" });
    EXPECT_EQ(rows[2].name,
        QStringLiteral("Firefox - x1y2z3.default-release (cookies, dane stron, pliki tymczasowe)"));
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
    const QStringList stays { mac.fileOfSize(extension + QStringLiteral("/.metadata-v2"), 60),
        mac.fileOfSize(
            extension + QStringLiteral("/idb/3647222921wleabcEoxlt-eengsairo.sqlite"), 4096),
        mac.fileOfSize(profile
                + QStringLiteral("storage/permanent/chrome/idb/"
                                 "2918063365piupsah.sqlite"),
            2048),
        mac.fileOfSize(profile + QStringLiteral("places.sqlite"), 5000),
        mac.fileOfSize(profile + QStringLiteral("logins.json"), 300) };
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
    EXPECT_EQ(rows[0].paths,
        inHome({ profile + QStringLiteral("cookies.sqlite"), partitioned, site, devtools }));

    PrivacyCleaner::cleanBlocking(rows[0].paths);
    for (const QString& path : stays)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : goes)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

namespace
{

void appendVarint(QByteArray& out, quint32 value)
{
    while (value >= 0x80) {
        out.append(char(value | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

// One record of a LevelDB write-ahead log (the "000003.log" of a store Chromium has written
// to and not yet compacted): a full record header, then a write batch putting each key.
QByteArray levelDbLog(const QList<std::pair<QByteArray, QByteArray>>& puts)
{
    QByteArray batch(8, '\0');
    batch[0] = 1;
    const quint32 count = quint32(puts.size());
    for (int i = 0; i < 4; ++i)
        batch.append(char((count >> (8 * i)) & 0xff));
    for (const auto& [key, value] : puts) {
        batch.append(char(1));
        appendVarint(batch, quint32(key.size()));
        batch.append(key);
        appendVarint(batch, quint32(value.size()));
        batch.append(value);
    }
    QByteArray record(4, '\x5a');
    record.append(char(batch.size() & 0xff));
    record.append(char((batch.size() >> 8) & 0xff));
    record.append(char(1));
    return record + batch;
}

const QByteArray extensionId = "cjpalhdlnbpafiamejdnhcphjbkeiagm";

} // namespace

// A profile as Chromium leaves it once an extension (a Manifest V3 one: a service worker, its
// localStorage, an IndexedDB database, a Cache API cache, a file system) and a site have
// both stored data.
TEST_F(PrivacyTargetsTest, AChromiumCleanLeavesTheExtensionsOriginsAndTheStoresTheyShare)
{
    const QString profile = chromeData + QStringLiteral("/Default/");
    const QByteArray extension = "chrome-extension://" + extensionId;
    const QString extensionFolder = QStringLiteral("chrome-extension_")
        + QString::fromLatin1(extensionId) + QStringLiteral("_0");
    const auto store = [&](const QString& folder, const QByteArray& log) {
        mac.file(profile + folder + QStringLiteral("/000003.log"), log);
        mac.file(profile + folder + QStringLiteral("/CURRENT"), "MANIFEST-000001\n");
        mac.file(profile + folder + QStringLiteral("/LOCK"));
        return profile + folder;
    };
    const QString siteDb
        = store(QStringLiteral("IndexedDB/https_www.example.com_0.indexeddb.leveldb"),
            levelDbLog({ { QByteArray("\0\0\0\0\x32", 5), "site" } }));
    const QString extensionDb = store(
        QStringLiteral("IndexedDB/") + extensionFolder + QStringLiteral(".indexeddb.leveldb"),
        levelDbLog({ { QByteArray("\0\0\0\0\x32", 5), "filters" } }));
    const QString localStorage = store(QStringLiteral("Local Storage/leveldb"),
        levelDbLog({ { "VERSION", "1" }, { "META:" + extension, "\x08\x80\x01" },
            { "_" + extension + QByteArray("\0\x01settings", 10), "{\"on\":true}" },
            { "META:https://www.example.com", "\x08\x10" } }));
    const QString workers = store(QStringLiteral("Service Worker/Database"),
        levelDbLog({ { "REG:" + extension
                             + QByteArray("/\0"
                                          "0",
                                 3),
                         "registration" },
            { "REG:https://www.example.com/\0"
              "1",
                "registration" } }));
    const QString scripts = profile + QStringLiteral("Service Worker/ScriptCache/index");
    mac.file(scripts, QByteArray(256, '\0'));
    const QString extensionCaches = profile
        + QStringLiteral(
            "Service Worker/CacheStorage/2f3c6a0d51d6a2c4f6a7b5d8e9c1f0a3b4c5d6e7/index.txt");
    mac.file(extensionCaches, "\x0a\x2a" + extension + "/");
    const QString siteCaches = profile
        + QStringLiteral("Service Worker/CacheStorage/8e1b7c2d3f4a5b6c7d8e9f0a1b2c3d4e5f6a7b8c");
    mac.file(siteCaches + QStringLiteral("/index.txt"), "\x0a\x18https://www.example.com/");
    const QString webSqlIndex = profile + QStringLiteral("databases/Databases.db");
    mac.file(webSqlIndex,
        QByteArray("SQLite format 3\0", 16) + QByteArray(80, '\0') + extensionFolder.toLatin1());
    const QString extensionWebSql
        = profile + QStringLiteral("databases/") + extensionFolder + QStringLiteral("/1");
    mac.fileOfSize(extensionWebSql, 300);
    const QString siteWebSql = profile + QStringLiteral("databases/https_www.example.com_0");
    mac.fileOfSize(siteWebSql + QStringLiteral("/1"), 300);
    const QString fileSystems = store(QStringLiteral("File System/Origins"),
        levelDbLog({ { "ORIGIN:" + extensionFolder.toLatin1(), "000" } }));
    const QString extensionFiles = profile + QStringLiteral("File System/000/p/00/00000000");
    mac.fileOfSize(extensionFiles, 500);
    mac.chromiumProfile(chromeData, QStringLiteral("Default"),
        { QStringLiteral("Cookies"), QStringLiteral("History") }, 100);

    const QList<PrivacyTarget> rows = rowsOf(PrivacyCategory::chrome);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].paths,
        inHome({ siteCaches, siteDb, siteWebSql, profile + QStringLiteral("Cookies"),
            profile + QStringLiteral("History") }));

    // What the item weighs is what moves, nothing that stays.
    const QList<PrivacyItemPtr> items = PrivacyCleaner::listBlocking();
    const PrivacyItemPtr chrome = named(items, rows[0].name);
    ASSERT_TRUE(chrome);
    qint64 moving = 0;
    for (const QByteArray& path : rows[0].paths)
        moving += PrivacyMeasure::sizeOf(path).bytes;
    EXPECT_EQ(chrome->sizeBytes(), moving);

    PrivacyCleaner::cleanBlocking(rows[0].paths);
    for (const QString& path : { extensionDb, localStorage, workers, scripts, extensionCaches,
             webSqlIndex, extensionWebSql, fileSystems, extensionFiles })
        EXPECT_TRUE(QFileInfo::exists(mac.inHome(path))) << path.toStdString();
    for (const QString& path : { siteDb, siteCaches, siteWebSql })
        EXPECT_FALSE(QFileInfo::exists(mac.inHome(path))) << path.toStdString();
}

// Without an extension's data in them the stores go whole, as they always did; so does one
// whose shared store names only sites.
TEST_F(PrivacyTargetsTest, AChromiumStoreWithoutAnExtensionsDataGoesWhole)
{
    const QString profile = chromeData + QStringLiteral("/Default/");
    mac.file(profile + QStringLiteral("Local Storage/leveldb/000003.log"),
        levelDbLog({ { "META:https://www.example.com", "\x08\x10" } }));
    mac.file(profile + QStringLiteral("Service Worker/Database/000003.log"),
        levelDbLog({ { QByteArray("REG:https://www.example.com/\0"
                                  "1",
                           30),
            "registration" } }));
    mac.file(profile + QStringLiteral("Service Worker/CacheStorage/8e1b/index.txt"),
        "\x0a\x18https://www.example.com/");
    mac.fileOfSize(
        profile + QStringLiteral("IndexedDB/https_www.example.com_0.indexeddb.leveldb/000003.log"),
        100);
    EXPECT_EQ(rowsOf(PrivacyCategory::chrome).value(0).paths,
        inHome({ profile + QStringLiteral("Service Worker"),
            profile + QStringLiteral("Local Storage"), profile + QStringLiteral("IndexedDB") }));
}

TEST_F(PrivacyTargetsTest, AProfileThatCannotBeOpenedIsNamedAsPassedOver)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a child that gives up root shows the refusal";
    chromeProfile(QStringLiteral("Default"), { QStringLiteral("History") });
    chromeProfile(QStringLiteral("Profile 2"), { QStringLiteral("History") });
    AsNobody::openPathForOthers(mac.inHome(chromeData + QStringLiteral("/Default")));
    ASSERT_EQ(
        ::chmod(
            QFile::encodeName(mac.inHome(chromeData + QStringLiteral("/Profile 2"))).constData(),
            0),
        0);

    const auto seen = AsNobody::run([] {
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
