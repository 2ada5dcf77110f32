/*
 * Pins down the cleaner's table of targets: which rows it has, in what order, and with which
 * locations and flags. Each test arranges the fake Mac first and builds the cleaner afterwards,
 * since the rows depend on the folders, backups, volumes and sandbox flag found then. Rows are
 * looked up by index, so a row added or moved shifts the expectations here. The last test goes
 * further and takes one row through estimate, path listing and clean, to show that all three reach
 * the same files.
 */
#include "JunkFixture.h"

#include "Platform/Symbols.h"

#include <QSet>

namespace
{

class SafeTrashCleanerTableTest : public JunkFixture
{
protected:
    QStringList titles()
    {
        QStringList result;
        // Kept in a local so that the cleaner outlives the loop over its targets.
        const SafeTrashCleaner built = cleaner();
        for (const SafeTrashTarget& row : built.targets())
            result << row.title;
        return result;
    }
};

// The order is part of the contract. Code indexes from 0 while row numbers start at 1, so row 12,
// "Kosz", is fixedRows[11]. Rows 13 and 14 are present only when there is a user cache folder.
const QStringList fixedRows = {
    "Pamięć podręczna aplikacji",
    "Pamięć podręczna programów z App Store",
    "Pamięć podręczna narzędzi",
    "Pliki tymczasowe",
    "Stare katalogi tymczasowe",
    "Pobrane paczki narzędzi dla programistów",
    "Pamięć podręczna narzędzi AI",
    "Kopie programów po aktualizacjach",
    "Pliki tymczasowe programów",
    "Załączniki Poczty zapisane na dysku",
    "Załączniki Poczty zapisane na dysku (starszy folder)",
    "Kosz",
    "Miniatury podglądu plików",
    "Pamięć podręczna procesów systemowych",
    "Pliki robocze Xcode",
    "Wsparcie urządzeń iOS",
    "Pliki tymczasowe symulatora iOS",
    "Wspólny magazyn paczek dla programistów",
};

// The system-wide row stands last; it is the one missing in a sandbox.
const QStringList crashRows = { "Raporty awarii (użytkownika)", "Stare dane raportów awarii",
    "Raporty awarii (systemowe)" };

} // namespace

TEST_F(SafeTrashCleanerTableTest, WithoutAUserCacheFolderTheTableHasSeventeenFixedRows)
{
    QStringList expected = fixedRows;
    // The higher index goes first. Removing 12 first would shift the list, and removing 13 would
    // then take "Pliki robocze Xcode".
    expected.removeAt(13);
    expected.removeAt(12);
    // The 16 rows left and the installer row make the seventeen; the crash rows stand between
    // them.
    EXPECT_EQ(titles(), expected + crashRows + QStringList { "Stare instalatory w Pobranych" });
}

TEST_F(SafeTrashCleanerTableTest, GeneratedGroupsFallBetweenTheFixedRowsInOrder)
{
    // Called for its effect: once the folder exists, rows 13 and 14 appear.
    mac.userCacheFolder();
    mac.appLog(QStringLiteral("Zoom"), QStringLiteral("zoom.log"), 100);
    mac.deviceBackup(
        "b1", { QStringLiteral("iPhone"), {}, QDateTime::currentDateTime(), {}, true, false });
    const QString volumeRoot = mac.externalVolume(QStringLiteral("Dane"), uid);
    volumes->volumes = std::vector<Platform::MountedVolume> { volume(volumeRoot) };

    const QStringList all = titles();
    // Fixed rows, one log folder, crash reports, installers, one backup and one volume Trash: 25
    // in all. An assert, because the indexes below run up to 24.
    ASSERT_EQ(all.size(), 18 + 1 + 3 + 1 + 1 + 1);
    EXPECT_EQ(all.mid(0, 18), fixedRows);
    EXPECT_EQ(all[18], QStringLiteral("Zoom"));
    EXPECT_EQ(all.mid(19, 3), crashRows);
    EXPECT_EQ(all[22], QStringLiteral("Stare instalatory w Pobranych"));
    // The backup is dated with the current time, so only the constant start of the title is
    // compared.
    EXPECT_TRUE(all[23].startsWith(QStringLiteral("iPhone - kopia z ")));
    EXPECT_EQ(all[24], QStringLiteral("Kosz na dysku „Dane”"));

    const SafeTrashCleaner built = cleaner();
    const auto& rows = built.targets();
    EXPECT_EQ(rows[12].url, mac.userCacheFolder() + "/com.apple.QuickLook.thumbnailcache");
    EXPECT_EQ(rows[13].cleanMode, CleanMode::agedLevelOne(3, { "com.apple." }));
    // A set drops duplicates, so equal sizes prove the ids unique. Cleaning selects by id, and two
    // rows sharing one could not be chosen apart.
    QSet<QString> ids;
    for (const SafeTrashTarget& row : rows)
        ids.insert(row.id());
    EXPECT_EQ(ids.size(), qsizetype(rows.size()));
    // Every row's tile draws its symbol, the generated groups' too.
    for (const SafeTrashTarget& row : rows)
        EXPECT_TRUE(Platform::Symbols::resolves(row.icon))
            << row.title.toStdString() << ": " << row.icon.toStdString();
}

TEST_F(SafeTrashCleanerTableTest, FixedRowsCarryTheirLocationsAndFlags)
{
    mac.userCacheFolder();
    const SafeTrashCleaner built = cleaner();
    const auto& rows = built.targets();
    ASSERT_GE(rows.size(), 18u);
    const QString temporary = mac.paths()->macTemporaryFolder;
    EXPECT_EQ(rows[3].url, temporary);
    // Row 8 lies in the folder X beside the temporary folder, under the same parent.
    EXPECT_EQ(rows[7].url, QFileInfo(temporary).path() + "/X");
    // Rows 5 and 9 share /private/tmp of the Mac and differ by mode.
    EXPECT_EQ(rows[4].url, mac.system("/private/tmp"));
    EXPECT_EQ(rows[8].url, rows[4].url);
    EXPECT_NE(rows[4].id(), rows[8].id());
    EXPECT_EQ(rows[2].url, mac.inHome(".cache"));

    // These lists hold row numbers counted from 1, hence the i + 1 below.
    QList<int> hardDelete, notSelected, fullDiskAccess;
    for (int i = 0; i < 18; ++i) {
        if (rows[i].hardDelete)
            hardDelete << i + 1;
        if (!rows[i].defaultSelected)
            notSelected << i + 1;
        if (rows[i].requiresFullDiskAccess)
            fullDiskAccess << i + 1;
        EXPECT_FALSE(rows[i].parentGroup.has_value());
    }
    // Row 12 is the Trash: the only fixed row deleted for good, and one of two not selected by
    // default.
    EXPECT_EQ(hardDelete, QList<int>({ 12 }));
    EXPECT_EQ(notSelected, QList<int>({ 12, 14 }));
    EXPECT_EQ(fullDiskAccess, QList<int>({ 10 }));
    // Without backups or volumes the last row is the one for old installers.
    EXPECT_FALSE(rows.back().defaultSelected);
}

TEST_F(SafeTrashCleanerTableTest, InASandboxOnlyTheRowsUsableThereRemain)
{
    mac.userCacheFolder();
    mac.appLog(QStringLiteral("Zoom"), QStringLiteral("zoom.log"), 100);
    mac.deviceBackup(
        "b1", { QStringLiteral("iPhone"), {}, QDateTime::currentDateTime(), {}, true, false });
    volumes->volumes = std::vector<Platform::MountedVolume> { volume(
        mac.externalVolume(QStringLiteral("Dane"), uid)) };
    sandboxed = true;

    QStringList expected;
    // Rows 5, 9, 10 and 11 are absent: the two on /private/tmp and the two for Mail attachments.
    for (int row : { 1, 2, 3, 4, 6, 7, 8, 12, 13, 14, 15, 16, 17, 18 })
        expected << fixedRows[row - 1];
    // The system crash reports, the installers, the backup and the volume Trash are gone too,
    // although the setup provides a backup and a volume.
    expected << "Zoom" << crashRows[0] << crashRows[1];
    EXPECT_EQ(titles(), expected);
}

TEST_F(SafeTrashCleanerTableTest, TheToolCacheRowNeverReachesALinuxDesktopCache)
{
    struct HomeCase {
        QString home;
        // Not always below the home: for /home/alice the row points to /Users/alice/.cache.
        QString toolCache;
        // Tells whether the row finds the files; the row itself is in the table both times.
        bool offered;
    };
    // The fake Mac's own home, and a Linux home beside it whose .cache is the desktop's.
    const HomeCase cases[] = {
        { mac.home(), mac.inHome(".cache"), true },
        { mac.folder("/home/alice"), mac.system("/Users/alice/.cache"), false },
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.home.toStdString());
        mac.paths()->homeFolder = c.home;
        // Four files, each in its own top-level folder below .cache, so files counted and items
        // removed both come to 4.
        QStringList live;
        for (const char* relative : { "fontconfig/a1b2-le64.cache-9", "mesa_shader_cache/index",
                 "thumbnails/large/0a1b2c.png", "pip/http/7/f" })
            live << mac.fileOfSize(c.home.mid(mac.root().size()) + "/.cache/" + relative, 4096);

        // Seventeen fixed rows and the three crash-report rows, wherever the home is.
        EXPECT_EQ(titles().size(), 17 + 3);
        const SafeTrashCleaner built = cleaner();
        const SafeTrashTarget& row = built.targets()[2];
        EXPECT_EQ(row.title, QStringLiteral("Pamięć podręczna narzędzi"));
        EXPECT_EQ(row.url, c.toolCache);

        const SafeTrashEstimate estimate = built.estimateBlocking({});
        EXPECT_EQ(estimate.fileCount, c.offered ? 4 : 0);
        // A tool cache folder that does not exist is skipped, not reported as unreadable.
        EXPECT_TRUE(estimate.unreadablePaths.isEmpty());
        EXPECT_EQ(find(estimate, row.id()) != nullptr, c.offered);

        QStringList listed;
        const auto stream = built.enumeratePaths({ row.id() });
        while (const std::optional<QString> path = stream->next())
            listed << *path;
        EXPECT_EQ(listed.size(), c.offered ? 4 : 0);

        // Cleans the whole table and not just this row, so 0 also shows that no other row reaches
        // these files.
        const int removed = built.cleanBlocking(std::nullopt, {}, {}).removed;
        EXPECT_EQ(removed, c.offered ? 4 : 0);
        // The two must differ: an offered file is gone, any other is still there.
        for (const QString& file : live)
            EXPECT_NE(QFileInfo::exists(file), c.offered) << file.toStdString();
    }
}
