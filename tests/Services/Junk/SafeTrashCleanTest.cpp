/*
 * Cleans a fake Mac home and checks what is moved to the Trash, what is deleted for good and what
 * must stay. The helper clean() builds a cleaner from the fixture's present state, makes the
 * offered moves itself, and records the resulting pairs and the progress values. Tests compare
 * these records with the fixture's own moves list and with the returned counts. The records grow
 * from run to run, so a test that checks them per run clears them first. The later tests turn to
 * permanent deletion: which folders are refused, and what happens when a folder becomes a link
 * between listing and deletion.
 */
#include "Services/Junk/JunkFileSystem.h"
#include "Services/Junk/JunkSelection.h"
#include "Services/Junk/TrashFolderDeletion.h"

#include "JunkFixture.h"
#include "support/UnfitFolders.h"

#include <QDirIterator>
#include <QSet>

#include <unistd.h>

namespace
{

class SafeTrashCleanTest : public JunkFixture
{
protected:
    std::vector<SafeTrashProgress> progress;
    // Original path first, trashed path second, in the order of the moves. A move without a native
    // location is not entered.
    std::vector<std::pair<QString, QString>> reported;
    // The files the clean said each item it moved holds, in all.
    qint64 handedFiles = 0;

    // With nullopt no id filter applies and the whole table is cleaned; an empty set selects
    // nothing.
    SafeTrashCleanResult clean(const std::optional<QSet<QString>>& ids)
    {
        const SafeTrashCleaner built = cleaner();
        return built.cleanBlocking(
            ids,
            [this](const QByteArray& from, const SafeTrashCleaner::TrashMove& moveToTrash,
                qint64 files, qint64) {
                // The clean hands the move over instead of making it, so the item moves only
                // because this line calls moveToTrash.
                Platform::TrashResult moved = moveToTrash(from);
                if (moved.nativeLocation)
                    handedFiles += files;
                if (moved.nativeLocation)
                    reported.emplace_back(
                        QFile::decodeName(from), QFile::decodeName(*moved.nativeLocation));
                // The optional always holds a value here: a failed move is returned as a result,
                // not as an absent one.
                return std::optional(moved);
            },
            [this](const SafeTrashProgress& p) { progress.push_back(p); });
    }

    static bool exists(const QString& path)
    {
        // exists() follows links and is false for a dangling one, so a link whose target is gone
        // needs the second test to count as present.
        return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
    }

    // Allocated bytes of an item and of everything below it, links as themselves.
    static qint64 allocatedTree(const QString& path)
    {
        // A real folder starts at 0, so its own blocks are left out; a file or a link starts with
        // its own size.
        qint64 total
            = QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? 0 : allocated(path);
        // System is needed to list dangling links. Without FollowSymlinks the walk does not
        // descend into linked folders it meets.
        QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry(it.next());
            // isDir() follows links too, so a link to a folder needs the second test to be
            // measured.
            if (!entry.isDir() || entry.isSymLink())
                total += allocated(entry.filePath());
        }
        return total;
    }
};

// One target, chosen by folder and mode, with the items that must go and the paths that must
// survive the run.
struct CleanCase {
    const char* mode;
    QString folder;
    // Full paths in the order of the moves; the last one must also be the path of the final
    // progress value.
    QStringList moved;
    QStringList kept;
};

} // namespace

TEST_F(SafeTrashCleanTest, EachModeMovesWhatItsTableSaysAndReportsEveryPair)
{
    // Whole direct children of the caches, a protected child left; the clean does not look
    // inside an unprotected child, so its protected grandchild goes with it.
    const QString spotify = mac.cacheFile("com.spotify.client", "a/b", 100);
    mac.cacheFile("com.spotify.client", "com.apple.Music/x", 100);
    const QString music = mac.cacheFile("com.apple.Music", "lib", 100);
    protectedFolders << mac.inHome("Library/Caches/com.apple.Music")
                     << mac.inHome("Library/Caches/com.spotify.client/com.apple.Music");
    const QString slack = mac.containerCacheFile("com.tinyspeck.slack", "blob/1", 100);
    const QString slackKept = mac.containerCacheFile("com.apple.Photos", "t", 100);
    protectedFolders << mac.inHome("Library/Containers/com.apple.Photos");
    // Found in a subfolder, yet only the file goes: its folder is listed as kept, as is the report
    // below Retired.
    const QString report = mac.crashReport("deep/Finder.ips");
    const QString retired = mac.crashReport("Retired/Old.ips");
    const QString loose = mac.appLog("", "install.log", 100);
    // The two installers differ in age, 40 against 3, and only the older one may go.
    const QString installer = mac.download("Zoom.dmg", 100, 40);
    const QString freshInstaller = mac.download("Zoom2.dmg", 100, 3);
    const QString junk = mac.macTemporaryItem("work-a1b2c3d4e5/f", 10, 4);
    // The chosen item is the folder, so the folder itself must be old. Its age is set after the
    // file is made, because creating an entry renews a folder's modification time.
    mac.aged(QFileInfo(junk).path(), 4);
    const QString youngJunk = mac.macTemporaryItem("x.tmp", 10, 0.1);
    mac.aged(mac.fileOfSize("/private/tmp/com.app/Old Copy/bin", 10), 5);
    const QString stale = mac.aged(mac.system("/private/tmp/com.app/Old Copy"), 5);
    const QString backup
        = mac.deviceBackup("0000", { QStringLiteral("iPhone"), {}, {}, {}, true, false });

    const CleanCase cases[] = {
        { "entireContents", mac.inHome("Library/Caches"),
            { QFileInfo(QFileInfo(spotify).path()).path() }, { music } },
        { "cachesInsideContainers", mac.inHome("Library/Containers"), { QFileInfo(slack).path() },
            { slackKept } },
        { "extensionFiltered", mac.inHome("Library/Logs/DiagnosticReports"), { report },
            { retired, QFileInfo(report).path() } },
        { "looseFilesByExtension", mac.inHome("Library/Logs"), { loose }, {} },
        { "agedFilesByExtension", mac.inHome("Downloads"), { installer }, { freshInstaller } },
        { "patternFiltered", mac.paths()->macTemporaryFolder, { QFileInfo(junk).path() },
            { youngJunk } },
        { "staleCopiesLevelTwo", mac.system("/private/tmp"), { stale }, {} },
        { "wholeDirectory", backup, { backup }, {} },
    };
    for (const CleanCase& c : cases) {
        // The records are reset for each case, but the fake home is shared and keeps the changes
        // made by the cases before.
        moves.clear();
        reported.clear();
        progress.clear();
        handedFiles = 0;
        const SafeTrashCleanResult result = clean(QSet<QString> { id(c.folder, c.mode) });
        // What the run writes down with each move is what the clean counts of it.
        EXPECT_EQ(handedFiles, result.files) << c.mode;
        // An item can hold several files, so the item count is only a lower bound:
        // com.spotify.client is one item with two files in it.
        EXPECT_GE(result.files, c.moved.size()) << c.mode;
        QStringList from;
        qint64 movedBytes = 0;
        for (const auto& [original, trashed] : reported) {
            from << original;
            EXPECT_TRUE(exists(trashed)) << c.mode;
            EXPECT_FALSE(exists(original)) << c.mode;
            // Measured at the destination, because the original is gone by now.
            movedBytes += allocatedTree(trashed);
        }
        EXPECT_EQ(from, c.moved) << c.mode;
        EXPECT_EQ(result.removed, c.moved.size()) << c.mode;
        EXPECT_EQ(result.failed, 0) << c.mode;
        EXPECT_GT(movedBytes, 0) << c.mode;
        EXPECT_EQ(result.bytes, movedBytes) << c.mode;
        // The pairs seen by the callback must be the ones the fixture noted, in the same order.
        EXPECT_EQ(reported, moves) << c.mode;
        for (const QString& path : c.kept)
            EXPECT_TRUE(exists(path)) << c.mode << " kept " << path.toStdString();
        // One progress value per moved item. This is an assert because back() on an empty vector
        // would be undefined.
        ASSERT_EQ(progress.size(), size_t(c.moved.size())) << c.mode;
        EXPECT_EQ(progress.back(),
            (SafeTrashProgress { int(c.moved.size()), int(c.moved.size()), c.moved.last() }));
    }
}

TEST_F(SafeTrashCleanTest, NoMatchingIdMeansNoWorkAndNoCallbacks)
{
    mac.cacheFile("a", "b", 100);
    EXPECT_EQ(clean(QSet<QString> {}), SafeTrashCleanResult {});
    // The first id names a folder that is not in the table, the second pairs a known folder with a
    // mode it is not listed under. Folder and mode must both match.
    EXPECT_EQ(clean(QSet<QString> {
                  "nothing|entireContents", mac.inHome("Library/Caches") + "|agedLevelOne" }),
        SafeTrashCleanResult {});
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(reported.empty());
}

// The Trash is emptied in place and no move is offered, so reported stays empty while counts and
// progress still advance.
TEST_F(SafeTrashCleanTest, TheUserTrashIsEmptiedPermanentlyLinksGoneAndWhatTheyNameKept)
{
    const QString documents = mac.folder("Documents");
    const QString outside = mac.fileOfSize("Documents/keep.txt", 100);
    mac.trashItem("old/inner/file", 100);
    const QString file = mac.trashItem("photo.jpg", 100);
    // A link to the user's documents folder, one to a file beside it, one to an item inside.
    const QString linkToFolder = mac.symlink(".Trash/Documents", documents);
    const QString linkOut = mac.symlink(".Trash/to-documents", outside);
    const QString linkIn = mac.symlink(".Trash/to-photo", file);
    const QString trash = mac.inHome(".Trash");
    // Measured before the clean, as nothing is left to measure afterwards. The folder old holds a
    // single file, so items and files both come to 5.
    const qint64 freed = allocatedTree(mac.inHome(".Trash/old")) + allocated(file)
        + allocated(linkIn) + allocated(linkOut) + allocated(linkToFolder);

    const SafeTrashCleanResult result = clean(QSet<QString> { id(trash, "entireContents") });
    // Five items, every link among them removed as a link: the files the Trash row counted,
    // in the estimate's unit.
    EXPECT_EQ(result, (SafeTrashCleanResult { 5, freed, 0, 5 }));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(UnfitFolders::contents(trash), QStringList()) << "emptied, links and all";
    EXPECT_EQ(UnfitFolders::contents(documents), QStringList({ "keep.txt" }));
    EXPECT_EQ(QFileInfo(outside).size(), 100);
    ASSERT_EQ(progress.size(), 5u);
    EXPECT_EQ(progress.back().total, 5);
    EXPECT_EQ(progress.back().deletedCount, 5);
}

TEST_F(SafeTrashCleanTest, AUserTrashThatIsALinkForeignOrOpenIsNeverEmptied)
{
    const QString trash = mac.inHome(".Trash");
    int run = 0;
    for (const UnfitFolders::Case& unfit : UnfitFolders::cases()) {
        SCOPED_TRACE(unfit.what);
        // Each case gets its own folder elsewhere, so the remains of one cannot affect the next.
        const QString elsewhere = mac.inHome(QStringLiteral("Documents/Run%1").arg(++run));
        ::unlink(QFile::encodeName(trash).constData());
        // The unlink has to come first: it removes a link but fails on a real folder, which is
        // left for this line. On a link, the recursive removal would empty the folder behind it.
        QDir(trash).removeRecursively();
        // A case that cannot be set up is skipped for an ordinary user, but fails the test when
        // run as root.
        if (!unfit.make(trash, elsewhere)) {
            ASSERT_NE(::getuid(), 0u) << "only another user's folder may need root";
            continue;
        }
        const QString kept = trash + QStringLiteral("/thesis.tex");
        // A path without a leading slash is taken from the home, so the home and its slash are cut
        // off, leaving .Trash/thesis.tex.
        mac.fileOfSize(kept.mid(mac.home().size() + 1), 100);
        errors.clear();

        EXPECT_EQ(clean(QSet<QString> { id(trash, "entireContents") }).removed, 0);
        EXPECT_TRUE(exists(kept));
        // The refusal is logged once for the whole target and names the Trash folder, not the file
        // in it.
        EXPECT_EQ(errors,
            QStringList({ QStringLiteral("fail-safe: hardDelete na nieprawidłowej "
                                         "ścieżce, target pominięty: ")
                + trash }));
    }
}

TEST_F(SafeTrashCleanTest, AVolumeTrashIsEmptiedButAHardDeleteElsewhereIsRefused)
{
    const QString volumeRoot = mac.externalVolume(QStringLiteral("Dane"), uid);
    const QString onVolume = mac.fileOfSize("/Volumes/Dane/.Trashes/501/film.mov", 100);
    volumes->volumes = std::vector<Platform::MountedVolume> { volume(volumeRoot) };
    mac.cacheFile("a", "b", 100);
    // The cache folder is moved and the film deleted, which makes two. The moved folder stays in
    // ~/.Trash, because the work list was read before the move.
    EXPECT_EQ(clean(std::nullopt).removed, 2);
    EXPECT_FALSE(exists(onVolume));
    EXPECT_TRUE(errors.isEmpty());

    // The same volume now claims to be the root file system: the guard refuses it, logs
    // once, and reports nothing for its items while the other target still runs.
    const QString again = mac.fileOfSize("/Volumes/Dane/.Trashes/501/film2.mov", 100);
    const QString cache = mac.cacheFile("c", "d", 100);
    // Built while the volume still passes as an external one, so its Trash is among the targets.
    // The flag changes only between building and cleaning.
    const SafeTrashCleaner built = cleaner();
    volumes->volumes->front().isRootFileSystem = true;
    progress.clear();
    const int removed = built
                            .cleanBlocking(std::nullopt, {},
                                [this](const SafeTrashProgress& p) { progress.push_back(p); })
                            .removed;
    // Listed first: the cache item, the first run's item now in ~/.Trash, the refused film.
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(exists(again));
    EXPECT_FALSE(exists(cache));
    EXPECT_EQ(errors,
        QStringList({ QStringLiteral("fail-safe: hardDelete na nieprawidłowej ścieżce, "
                                     "target pominięty: ")
            + volumeRoot + "/.Trashes/501" }));
    // The refused film gives no progress call but stays in the total, so the run ends at 2 of 3.
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress.back().deletedCount, 2);
    EXPECT_EQ(progress.back().total, 3);
}

TEST_F(SafeTrashCleanTest, AFolderSwappedForALinkAfterListingIsNeverFollowed)
{
    const QString victim = mac.fileOfSize("Documents/Projects/thesis.tex", 100);
    const QString trashed = mac.trashItem("Projects/old.tex", 100);
    const QString cache = mac.cacheFile("a", "b", 100);
    // The cache row comes first in the table, so its move runs after the whole work list was
    // read and before the Trash is emptied: the swap lands in between.
    const QString trashFolder = QFileInfo(trashed).path();
    bool swapped = false;
    const SafeTrashCleaner built = cleaner();
    // The progress callback serves as a hook into the middle of the run.
    built.cleanBlocking(std::nullopt, {}, [&](const SafeTrashProgress& p) {
        if (swapped || p.currentPath != QFileInfo(cache).path())
            return;
        // The folder must be gone before the link is made, since QFile::link does not replace an
        // existing entry.
        QDir(trashFolder).removeRecursively();
        // If the link cannot be made, swapped stays false and the assert below fails, so the test
        // cannot pass without the swap.
        swapped = QFile::link(mac.inHome("Documents/Projects"), trashFolder);
    });
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(exists(victim));
    EXPECT_FALSE(exists(trashFolder)) << "the link in the Trash goes as a link";
}

TEST_F(SafeTrashCleanTest, DeletionThroughTheHandleStaysInsideTheFolder)
{
    const QString trash = mac.folder(".Trash");
    const QString outside = mac.fileOfSize("Library/a", 10);
    mac.trashItem("a", 10);
    // The second argument is the resolved path the folder is expected to have; the last check
    // below shows that a path that does not fit gives no deletion object.
    const auto deletion = TrashFolderDeletion::open(trash, JunkFileSystem::resolved(trash));
    ASSERT_TRUE(deletion.has_value());
    // A path outside the folder is refused even when its name matches an entry inside.
    EXPECT_FALSE(deletion->remove(QFile::encodeName(outside)));
    EXPECT_TRUE(exists(outside));
    // A removal that went by the last name alone would have taken this entry.
    EXPECT_TRUE(exists(mac.inHome(".Trash/a")));
    EXPECT_TRUE(deletion->remove(QFile::encodeName(mac.inHome(".Trash/a"))));
    EXPECT_FALSE(exists(mac.inHome(".Trash/a")));
    // Both arguments agree here, but the path is a plain file and not a folder.
    EXPECT_FALSE(TrashFolderDeletion::open(outside, outside).has_value());
    EXPECT_FALSE(TrashFolderDeletion::open(trash, mac.inHome("nowhere")).has_value());
}

TEST_F(SafeTrashCleanTest, AWholeDirectoryThatIsALinkMovesNothing)
{
    const QString backup
        = mac.deviceBackup("real", { QStringLiteral("iPhone"), {}, {}, {}, true, false });
    const QString link = mac.symlink("Library/Application Support/MobileSync/Backup/alias", backup);
    // Only the selection is asked, so a target with just a location and a mode is enough and
    // nothing on disk changes.
    SafeTrashTarget target;
    target.url = link;
    target.cleanMode = CleanMode::of(CleanMode::Kind::wholeDirectory);
    EXPECT_TRUE(JunkSelection(environment().isProtected).itemsToRemove(target).isEmpty());
    // The same target with the real folder selects that folder, which shows that the link caused
    // the empty list.
    target.url = backup;
    EXPECT_EQ(JunkSelection(environment().isProtected).itemsToRemove(target),
        QList<QByteArray> { QFile::encodeName(backup) });
}
