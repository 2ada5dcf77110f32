/*
 * Checks the rows JunkTargetBuilders makes from a home and its volumes: titles, order, ids, flags,
 * and which folders give no row at all. The tests lay out logs, device backups or volumes on the
 * fake Mac, call one builder and compare the rows. The builders share the fixture's FakeVolumes
 * object, so a test changes the mounted volumes by assigning to volumes->volumes, even after the
 * builders exist.
 */
#include "Services/Junk/JunkTargetBuilders.h"

#include "JunkFixture.h"

#include <QTimeZone>

namespace
{

class JunkTargetBuildersTest : public JunkFixture
{
protected:
    // Has to stay above builders, because members are initialised in the order of declaration and
    // builders is made from it.
    JunkEnvironment env = environment();
    JunkTargetBuilders builders { env };

    QStringList titles(const std::vector<SafeTrashTarget>& rows)
    {
        QStringList result;
        for (const SafeTrashTarget& row : rows)
            result << row.title;
        return result;
    }
};

// Noon by default: in Warsaw that is 10 or 11 o'clock UTC, so the day stays the same when the date
// is shown in a zone a few hours away.
QDateTime warsaw(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone("Europe/Warsaw"));
}

} // namespace

TEST_F(JunkTargetBuildersTest, LogFoldersBecomeRowsInNameOrderWithLooseLogsLast)
{
    mac.appLog(QStringLiteral("com.google.Chrome"), QStringLiteral("chrome.log"), 4096);
    mac.appLog(QStringLiteral("Adobe"), QStringLiteral("install.log"), 4096);
    mac.crashReport(QStringLiteral("Finder-2025-03-14.ips"));
    // An empty application name puts the file straight into Library/Logs. The capital extension
    // must still match log.
    mac.appLog(QString(), QStringLiteral("fsck_hfs.LOG"), 512);
    mac.folder(QStringLiteral("Library/Logs/.hidden"));

    const auto rows = builders.appLogTargets(mac.home());
    // The second title comes from friendlyName. The crash report and the hidden folder add no row.
    EXPECT_EQ(titles(rows), QStringList({ "Adobe", "Google Chrome", "Pozostałe dzienniki" }));
    ASSERT_EQ(rows.size(), 3u);
    for (const SafeTrashTarget& row : rows) {
        EXPECT_EQ(row.parentGroup, QStringLiteral("Dzienniki aplikacji"));
        EXPECT_TRUE(row.defaultSelected);
        EXPECT_TRUE(row.availableUnderSandbox);
    }
    // The id is built from the folder's name on disk, not from the title shown, so it does not
    // change with the friendly name.
    EXPECT_EQ(rows[1].id(), mac.inHome("Library/Logs/com.google.Chrome|entireContents"));
    // The loose files have no folder of their own, so their row points at Library/Logs itself and
    // relies on the extension to choose them.
    EXPECT_EQ(rows[2].id(), mac.inHome("Library/Logs|looseFilesByExtension"));
    EXPECT_EQ(rows[2].cleanMode.extensions, QSet<QString>({ "log" }));
}

TEST_F(JunkTargetBuildersTest, LogFolderWithoutFoldersOrLogFilesGivesNoRows)
{
    mac.appLog(QString(), QStringLiteral("notes.txt"), 512);
    mac.folder(QStringLiteral("Library/Logs/.Trash"));
    EXPECT_TRUE(builders.appLogTargets(mac.home()).empty());
    // A home that does not exist gives no rows, the same as one without logs.
    EXPECT_TRUE(builders.appLogTargets(mac.inHome("nowhere")).empty());
}

TEST_F(JunkTargetBuildersTest, CrashReportRowsPointAtTheUserAndSystemFolders)
{
    const auto rows = builders.diagnosticsTargets(mac.home());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].url, mac.inHome("Library/Logs/DiagnosticReports"));
    EXPECT_EQ(rows[1].url, mac.inHome("Library/Application Support/CrashReporter"));
    // The last row lies outside the home. It alone is checked for a warning, the need for full
    // disk access and being unavailable in the sandbox.
    EXPECT_EQ(rows[2].url, mac.system("/Library/Logs/DiagnosticReports"));
    EXPECT_EQ(rows[2].risk, OVRiskLevel::warning);
    EXPECT_TRUE(rows[2].requiresFullDiskAccess);
    EXPECT_FALSE(rows[2].availableUnderSandbox);
    EXPECT_EQ(rows[0].cleanMode.skipFolders, QSet<QString>({ "Retired" }));
    EXPECT_EQ(rows[0].cleanMode.extensions,
        QSet<QString>({ "ips", "crash", "diag", "hang", "panic", "spin" }));
}

TEST_F(JunkTargetBuildersTest, BackupsAreNamedDatedAndOrderedPerDevice)
{
    using B = MacHomeBuilder::DeviceBackup;
    // The spaces and the line break around the name must be trimmed, or this backup would count as
    // another device and be marked as its newest.
    mac.deviceBackup("old-zofia",
        B { QStringLiteral("  iPhone Zofii\n"), {}, warsaw(2024, 11, 2), {}, true, false });
    mac.deviceBackup("new-zofia",
        B { QStringLiteral("iPhone Zofii"), {}, warsaw(2025, 3, 14), QStringLiteral("finished"),
            true, true });
    mac.deviceBackup("twin-zofia",
        B { QStringLiteral("iPhone Zofii"), {}, warsaw(2025, 3, 14), {}, true, false });
    // A blank name counts as none, so the title falls back to the second field, iPad Pro.
    mac.deviceBackup("ipad",
        B { QStringLiteral(" "), QStringLiteral("iPad Pro"), warsaw(2023, 1, 5), {}, true, false });
    // The state "uploading" keeps this backup out of the rows, while "finished" and no state at
    // all are both accepted.
    mac.deviceBackup("unfinished",
        B { QStringLiteral("Anna"), {}, warsaw(2025, 1, 1), QStringLiteral("uploading"), true,
            false });
    const QString bare = mac.deviceBackup("bare", B { {}, {}, {}, {}, false, false });
    // With no name and no date given, the title takes its day from the folder's modification time,
    // here 9 July 2022. Set last, after the folder has been filled.
    mac.touch(bare, warsaw(2022, 7, 9));
    mac.folder("Library/Application Support/MobileSync/Backup/.hidden");
    mac.symlink("Library/Application Support/MobileSync/Backup/link", mac.inHome("Downloads"));

    const auto rows = builders.mobileBackupTargets(mac.home());
    // Within a device the newest backup comes first and carries the mark (najnowsza). The two of
    // 14 March 2025 tie and both carry it; the one of 2 November 2024 does not. The hidden folder
    // and the link give no rows.
    EXPECT_EQ(titles(rows),
        QStringList({
            "Niepełna kopia zapasowa - kopia z 9 lipca 2022 (najnowsza)",
            "iPad Pro - kopia z 5 stycznia 2023 (najnowsza)",
            "iPhone Zofii - kopia z 14 marca 2025 (najnowsza)",
            "iPhone Zofii - kopia z 14 marca 2025 (najnowsza)",
            "iPhone Zofii - kopia z 2 listopada 2024",
        }));
    ASSERT_EQ(rows.size(), 5u);
    // Equal keys keep the listing order; the listing order is the file system's.
    EXPECT_TRUE(rows[2].url.endsWith("new-zofia") || rows[2].url.endsWith("twin-zofia"));
    EXPECT_EQ(rows[0].cleanMode.kind, CleanMode::Kind::wholeDirectory);
    EXPECT_FALSE(rows[0].defaultSelected);
    EXPECT_TRUE(rows[0].requiresFullDiskAccess);
}

TEST_F(JunkTargetBuildersTest, ExternalVolumeTrashRowsNeedAWritableLocalUserTrash)
{
    // One volume and the single change that should decide its fate. adjust is a plain function
    // pointer, so its lambdas cannot capture anything.
    struct Case {
        const char* name;
        void (*adjust)(Platform::MountedVolume&);
        bool trashFolder;
        const char* rootFile;
        bool expected;
    };
    // A browsable flag that cannot be read counts as not browsable. Backups.backupdb or a name
    // ending in .backup at the root rules a volume out, but the donotpresent marker does not.
    const Case cases[] = {
        { "Dane", [](Platform::MountedVolume&) {}, true, nullptr, true },
        { "Tylko do odczytu", [](Platform::MountedVolume& v) { v.isReadOnly = true; }, true,
            nullptr, false },
        { "Sieć", [](Platform::MountedVolume& v) { v.isLocal = false; }, true, nullptr, false },
        { "Ukryty", [](Platform::MountedVolume& v) { v.hidden = true; }, true, nullptr, false },
        { "Niewidoczny", [](Platform::MountedVolume& v) { v.isBrowsable = std::nullopt; }, true,
            nullptr, false },
        { "Systemowy", [](Platform::MountedVolume& v) { v.isRootFileSystem = true; }, true, nullptr,
            false },
        { "Kopie", [](Platform::MountedVolume&) {}, true, "Backups.backupdb", false },
        { "Kopie2", [](Platform::MountedVolume&) {}, true, "2025-01-01-101010.backup", false },
        { "Wykluczony", [](Platform::MountedVolume&) {}, true,
            ".com.apple.timemachine.donotpresent", true },
        { "Bez kosza", [](Platform::MountedVolume&) {}, false, nullptr, false },
    };
    for (const Case& c : cases) {
        // A new fake Mac for each case, so that no volume folder of an earlier case is left on
        // disk.
        MacHomeBuilder fresh;
        const QString name = QString::fromUtf8(c.name);
        const QString root = fresh.folder(QStringLiteral("/Volumes/") + name);
        if (c.trashFolder)
            fresh.folder(QStringLiteral("/Volumes/%1/.Trashes/%2").arg(name).arg(uid));
        if (c.rootFile)
            fresh.file(QStringLiteral("/Volumes/%1/%2").arg(name, QString::fromUtf8(c.rootFile)));
        Platform::MountedVolume v = volume(root);
        c.adjust(v);
        volumes->volumes = std::vector<Platform::MountedVolume> { v };
        // environment() fills in the paths of the shared mac, which would not match the volume
        // just made, so they are replaced. The volume list was set above and is reached through
        // the shared pointer.
        JunkEnvironment freshEnv = environment();
        freshEnv.paths = fresh.paths();
        const auto rows = JunkTargetBuilders(freshEnv).externalVolumeTrashTargets();
        // An assertion that ends the test, since rows[0] is read below and must exist.
        ASSERT_EQ(rows.size(), c.expected ? 1u : 0u) << c.name;
        if (!c.expected)
            continue;
        EXPECT_EQ(rows[0].title, QStringLiteral("Kosz na dysku „") + name + QStringLiteral("”"));
        EXPECT_EQ(rows[0].url, root + QStringLiteral("/.Trashes/501"));
        // These rows delete for good instead of moving to a Trash, and they start out unselected.
        EXPECT_TRUE(rows[0].hardDelete);
        EXPECT_FALSE(rows[0].defaultSelected);
    }
}

TEST_F(JunkTargetBuildersTest, VolumeTrashTestCountsComponentsWithTheRootRemoved)
{
    // The volume lies under the fake Mac's own root, so the real path has more components than
    // /Volumes/Dane/.Trashes/501. The test for the shape only works once that root is taken off.
    const QString root = mac.externalVolume(QStringLiteral("Dane"), uid);
    mac.externalVolume(QStringLiteral("Inny"), uid + 1);
    volumes->volumes = std::vector<Platform::MountedVolume> { volume(root) };
    const QString trash = root + QStringLiteral("/.Trashes/501");
    EXPECT_TRUE(builders.isExternalVolumeTrash(trash));
    // A link elsewhere in the home is resolved before the shape is tested.
    EXPECT_TRUE(builders.isExternalVolumeTrash(mac.symlink("trash-link", trash)));
    // Only the user's trash folder itself qualifies: one level deeper, one level higher, and the
    // folder of another user id all fail.
    EXPECT_FALSE(builders.isExternalVolumeTrash(mac.folder("/Volumes/Dane/.Trashes/501/inner")));
    EXPECT_FALSE(builders.isExternalVolumeTrash(root + QStringLiteral("/.Trashes")));
    EXPECT_FALSE(builders.isExternalVolumeTrash(mac.system("/Volumes/Inny/.Trashes/502")));
    // The same shape outside /Volumes, or on a volume whose root flag cannot be read.
    EXPECT_FALSE(builders.isExternalVolumeTrash(mac.folder("/Media/Dane/.Trashes/501")));
    // The same path as in the first check now fails: the shape alone is not enough, the volume has
    // to be among the mounted ones at the time of the call.
    volumes->volumes = std::vector<Platform::MountedVolume> {};
    EXPECT_FALSE(builders.isExternalVolumeTrash(trash));
}

TEST_F(JunkTargetBuildersTest, UserTrashHoldsThroughALinkButNotInside)
{
    const QString trash = mac.folder(QStringLiteral(".Trash"));
    EXPECT_TRUE(builders.isUserTrash(trash));
    // A closing slash must not change the answer, so the paths cannot be compared as plain text.
    EXPECT_TRUE(builders.isUserTrash(trash + u'/'));
    EXPECT_TRUE(builders.isUserTrash(mac.symlink(QStringLiteral("Desktop/Kosz"), trash)));
    EXPECT_FALSE(builders.isUserTrash(mac.folder(QStringLiteral(".Trash/folder"))));
    EXPECT_FALSE(builders.isUserTrash(mac.home()));
}

TEST_F(JunkTargetBuildersTest, UnlistableVolumeRootCountsAsTimeMachine)
{
    // The folder was never made, so its contents cannot be read. Answering true leaves such a
    // volume out instead of offering its trash for deletion.
    EXPECT_TRUE(JunkTargetBuilders::isTimeMachineVolume(mac.system("/Volumes/Brak")));
    EXPECT_FALSE(JunkTargetBuilders::isTimeMachineVolume(mac.folder("/Volumes/Pusty")));
    mac.file("/Volumes/TM/.com.apple.TimeMachine.supported");
    EXPECT_TRUE(JunkTargetBuilders::isTimeMachineVolume(mac.system("/Volumes/TM")));
    // The name differs from Backups.backupdb only in its first letter, so the comparison is
    // case-sensitive and this is an ordinary volume.
    mac.file("/Volumes/Zwykly/backups.backupdb");
    EXPECT_FALSE(JunkTargetBuilders::isTimeMachineVolume(mac.system("/Volumes/Zwykly")));
}
