/*
 * Checks what the estimate reports before anything is cleaned: counts, allocated bytes, previews,
 * matched items and folders that cannot be read. The helper run() estimates the whole table and
 * records every progress call. Tests then look up single targets by id and compare them with sizes
 * measured on the same fake files, so no block size is written into the expectations. The later
 * tests cover the preview caps, bad and empty folders, hard links, a folder closed to the user,
 * and the run on another thread.
 */
#include "JunkFixture.h"
#include "Services/Junk/JunkListings.h"

#include "support/TestEnvironment.h"

#include <QSet>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

class SafeTrashEstimateTest : public JunkFixture
{
protected:
    // Filled in step with progressBytes, one entry in each per call.
    QStringList progressPaths;
    QList<qint64> progressBytes;

    SafeTrashEstimate run()
    {
        const SafeTrashCleaner built = cleaner();
        return built.estimateBlocking([this](qint64 bytes, QByteArrayView path) {
            progressBytes << bytes;
            // The callback gets only a view of the path, so the text is copied into a QString at
            // once.
            progressPaths << QString::fromUtf8(path);
        });
    }

    // Lets previews be compared without regard to order. A set would hide duplicates, so fileCount
    // is checked separately.
    static QSet<QString> set(const QStringList& list) { return { list.begin(), list.end() }; }
};

// One target and the units its mode must count. The length of counted is the expected fileCount,
// even where a unit is a whole folder.
struct ModeCase {
    const char* mode;
    QString folder;
    QStringList counted;
    // Whole items are measured with everything below them.
    bool whole;
    // When false, the mode still counts its files but must leave previewFiles empty.
    bool previews;
};

} // namespace

TEST_F(SafeTrashEstimateTest, EachModeCountsWhatItsRulesSelect)
{
    // Caches: every file at any depth, hidden and package contents too, nothing below a
    // protected folder.
    const QStringList caches = {
        mac.cacheFile("com.spotify.client", "Data/abc.file", 30000),
        mac.cacheFile("com.spotify.client", ".hidden", 10),
        mac.cacheFile("Helper.app", "Contents/Info.plist", 100),
        mac.symlink("Library/Caches/link-out", mac.inHome("Downloads")),
    };
    // Its size must not appear in the total, since the folder is protected on the next line.
    mac.cacheFile("com.apple.Music", "library.db", 5000);
    protectedFolders << mac.inHome("Library/Caches/com.apple.Music");

    const QString containerCache = mac.containerCacheFile("com.tinyspeck.slack", "blob/1", 9000);

    // Crash reports: listed extensions in any letter case, outside "Retired" and packages.
    const QStringList reports
        = { mac.crashReport("Finder-2025.IPS"), mac.crashReport("sub/kernel.panic") };
    mac.crashReport("Retired/Old.ips");
    mac.crashReport("retired/Kept.ips");
    mac.crashReport("Tool.bundle/Contents/inner.crash");
    mac.crashReport("notes.txt");
    // Only the exact spelling "Retired" is left out, so the report below the lower-case folder
    // counts.
    const QString retiredCase = mac.inHome("Library/Logs/DiagnosticReports/retired/Kept.ips");

    // Loose logs: top-level files only, hidden ones included, never links.
    mac.appLog("Zoom", "zoom.log", 700);
    const QStringList loose
        = { mac.appLog("", "install.log", 300), mac.appLog("", ".old.LOG", 200) };
    // The name has the right extension and the target is a counted log, so only being a link keeps
    // it out.
    mac.symlink("Library/Logs/alias.log", loose[0]);

    // The per-user cache folder: dotted, old, not Apple's, not blacklisted.
    const QString cacheFolder = mac.userCacheFolder();
    const QString agedDir = cacheFolder + "/org.python.pip";
    // fileOfSize takes a path with a leading slash from the root of the fake Mac, so that root is
    // cut off first.
    mac.fileOfSize(agedDir.mid(mac.root().size()) + "/wheels/a.whl", 5000);
    // The age is set after the file below is made, which would otherwise make the folder look new.
    mac.aged(agedDir, 10);
    const QString agedFile
        = mac.aged(mac.fileOfSize(cacheFolder.mid(mac.root().size()) + "/x.cache", 10), 4);
    // One entry for each reason to be skipped: Apple's prefix, a blacklisted name, a leading dot,
    // no dot at all, and an age of 1 instead of 10.
    for (const char* skipped :
        { "com.apple.iconservices", "index.sqlite", ".dot.file", "nodot", "fresh.tmp" })
        mac.aged(mac.fileOfSize(cacheFolder.mid(mac.root().size()) + "/" + skipped, 10),
            QByteArray(skipped) == "fresh.tmp" ? 1 : 10);
    // Old and dotted like the counted entries, but a link.
    mac.aged(mac.symlink(cacheFolder.mid(mac.root().size()) + "/link.old", agedFile), 10);

    const QString installer = mac.download("Zoom.dmg", 4000, 45);
    mac.download("Recent.pkg", 4000, 2);

    // The Mac's temporary folder: pattern matches, whole.
    const QString tmpJunk = mac.macTemporaryItem("film.mp4.crdownload", 3000, 2);
    const QString clone = mac.macTemporaryItem("com.google.Chrome.code_sign_clone.x/file", 4000, 0);
    mac.aged(QFileInfo(clone).path(), 1);
    // Too young at 0.5, while the Chrome clone above is accepted at age 1.
    mac.macTemporaryItem("young.tmp", 10, 0.5);

    // Old copies in /private/tmp: files below the chosen items; the shared folder is also
    // walked by the pattern row.
    const QString copy = mac.aged(mac.fileOfSize("/private/tmp/com.app/Old Copy/bin", 2000), 5);
    // The folder is the item chosen by age, so it must be old as well as the file in it.
    mac.aged(mac.folder("/private/tmp/com.app/Old Copy"), 5);

    // Chosen as a whole but counted by its files: Manifest.db and Info.plist make 2.
    const QString backup = mac.deviceBackup("00008030",
        { QStringLiteral("iPhone"), {}, QDateTime::currentDateTime(), {}, true, false });

    const ModeCase cases[] = {
        { "entireContents", mac.inHome("Library/Caches"), caches, false, true },
        { "cachesInsideContainers", mac.inHome("Library/Containers"), { containerCache }, false,
            false },
        { "extensionFiltered", mac.inHome("Library/Logs/DiagnosticReports"),
            reports + QStringList { retiredCase }, false, true },
        { "looseFilesByExtension", mac.inHome("Library/Logs"), loose, false, true },
        { "agedLevelOne", cacheFolder, { agedDir, agedFile }, true, true },
        { "agedFilesByExtension", mac.inHome("Downloads"), { installer }, true, true },
        { "patternFiltered", mac.paths()->macTemporaryFolder, { tmpJunk, QFileInfo(clone).path() },
            true, true },
        { "staleCopiesLevelTwo", mac.system("/private/tmp"), { copy }, false, false },
        { "wholeDirectory", backup, { backup + "/Manifest.db", backup + "/Info.plist" }, false,
            true },
    };

    // One run serves all the cases, which also shows that the targets do not disturb each other's
    // figures.
    const SafeTrashEstimate estimate = run();
    for (const ModeCase& c : cases) {
        const SafeTrashTargetEstimate* target = find(estimate, id(c.folder, c.mode));
        ASSERT_NE(target, nullptr) << c.mode;
        qint64 bytes = 0;
        // A whole item is measured with its contents, any other unit as a single file.
        for (const QString& path : c.counted)
            bytes += c.whole ? JunkListings::sizeOf(QFile::encodeName(path)) : allocated(path);
        // These are units and not always files: in the user cache folder, org.python.pip with its
        // contents counts as 1 and x.cache as 1.
        EXPECT_EQ(target->fileCount, c.counted.size()) << c.mode;
        EXPECT_EQ(target->sizeBytes, bytes) << c.mode;
        EXPECT_EQ(set(target->previewFiles), c.previews ? set(c.counted) : QSet<QString>())
            << c.mode;
    }

    const SafeTrashTargetEstimate* pattern
        = find(estimate, id(mac.paths()->macTemporaryFolder, "patternFiltered"));
    // Only two of the three temporary items match. An assert, so that the loop below does not run
    // over a wrong list.
    ASSERT_EQ(pattern->matchedItems.size(), 2);
    qint64 matchedBytes = 0;
    for (const TempJunkMatchedItem& item : pattern->matchedItems) {
        matchedBytes += item.sizeBytes;
        // The name shown comes from the pattern that matched, not from the file name.
        EXPECT_EQ(item.displayName,
            item.path == tmpJunk ? QStringLiteral("Niedokończony plik")
                                 : QStringLiteral("Tymczasowa kopia Chrome"));
    }
    EXPECT_EQ(matchedBytes, pattern->sizeBytes);
    EXPECT_TRUE(
        find(estimate, id(mac.inHome("Library/Caches"), "entireContents"))->matchedItems.isEmpty());

    // The figures of the run must be the plain sums over its targets, with nothing added or
    // dropped.
    qint64 total = 0;
    int count = 0;
    for (const SafeTrashTargetEstimate& target : estimate.targetEstimates) {
        total += target.sizeBytes;
        count += target.fileCount;
    }
    EXPECT_EQ(estimate.sizeBytes, total);
    EXPECT_EQ(estimate.fileCount, count);
    EXPECT_TRUE(estimate.unreadablePaths.isEmpty());
}

TEST_F(SafeTrashEstimateTest, PreviewsStopAtTheirCapsWhileCountsAndProgressGoOn)
{
    // Three targets with 30, 40 and 5 files make the 75 expected below.
    for (int i = 0; i < 30; ++i)
        mac.cacheFile("a", QStringLiteral("f%1").arg(i), 100);
    for (int i = 0; i < 40; ++i)
        mac.fileOfSize(QStringLiteral(".cache/pip/f%1").arg(i), 100);
    for (int i = 0; i < 5; ++i)
        mac.containerCacheFile("com.x", QStringLiteral("c%1").arg(i), 100);

    const SafeTrashEstimate estimate = run();
    EXPECT_EQ(estimate.fileCount, 75);
    // The two previewing targets show only 20 + 20 = 40 paths, so the run's list of 50 must also
    // take units beyond a target's own cap.
    EXPECT_EQ(estimate.previewFiles.size(), 50);
    const auto* caches = find(estimate, id(mac.inHome("Library/Caches"), "entireContents"));
    const auto* tools = find(estimate, id(mac.inHome(".cache"), "entireContents"));
    ASSERT_TRUE(caches && tools);
    EXPECT_EQ(caches->fileCount, 30);
    EXPECT_EQ(caches->previewFiles.size(), 20);
    EXPECT_EQ(tools->previewFiles.size(), 20);
    // The run's list begins with the first target's units, in counting order.
    EXPECT_EQ(estimate.previewFiles.mid(0, 20), caches->previewFiles);

    // Progress: one call per unit of a previewing mode, the run's total never going back.
    EXPECT_EQ(progressPaths.size(), 70);
    // The calls carry a running total for the whole run, not the size of each unit.
    EXPECT_TRUE(std::is_sorted(progressBytes.begin(), progressBytes.end()));
    // The container caches, walked between the two, count toward the total without reports.
    EXPECT_EQ(progressBytes.last(), estimate.sizeBytes);
    // Index 29 is the last of the 30 cache files, so the total equals that target's size.
    EXPECT_EQ(progressBytes[29], caches->sizeBytes);
    // The next call comes from the first tool file. The total has meanwhile grown by the five
    // silent container files, plus this file, which is as large as the very first one reported.
    EXPECT_EQ(progressBytes[30],
        caches->sizeBytes
            + 5 * allocated(mac.inHome("Library/Containers/com.x/Data/Library/Caches/c0"))
            + progressBytes[0]);
}

TEST_F(SafeTrashEstimateTest, MissingUnreadableEmptyAndGroupedTargets)
{
    // A file where a folder should be cannot be listed: unreadable, not missing.
    mac.file("Library/Caches", "not a folder");
    mac.file("Library/Developer/Xcode/DerivedData", "also not");
    // An empty stand-alone target is reported; an empty grouped one is not.
    mac.folder("Library/Developer/CoreSimulator/Caches");
    // Empty and part of a group, so it must be left out, unlike the simulator folder above.
    mac.folder("Library/Logs/EmptyApp");
    mac.appLog("Zoom", "a.log", 100);
    const SafeTrashEstimate estimate = run();

    EXPECT_EQ(estimate.unreadablePaths,
        QStringList(
            { mac.inHome("Library/Caches"), mac.inHome("Library/Developer/Xcode/DerivedData") }));
    // An unreadable target appears only in unreadablePaths and gets no estimate of its own.
    EXPECT_EQ(find(estimate, id(mac.inHome("Library/Caches"), "entireContents")), nullptr);
    const auto* simulator = find(
        estimate, id(mac.inHome("Library/Developer/CoreSimulator/Caches"), "entireContents"));
    // An assert, since the pointer is used below; the estimate is present but holds zeros.
    ASSERT_NE(simulator, nullptr);
    EXPECT_EQ(simulator->fileCount, 0);
    EXPECT_EQ(simulator->sizeBytes, 0);
    EXPECT_EQ(find(estimate, id(mac.inHome("Library/Logs/EmptyApp"), "entireContents")), nullptr);
    EXPECT_NE(find(estimate, id(mac.inHome("Library/Logs/Zoom"), "entireContents")), nullptr);
    // Missing folders (npm, pnpm, the Mac's temporary folder) are neither reported nor
    // unreadable, yet every row's folder is in the list of targets, /private/tmp twice.
    EXPECT_EQ(find(estimate, id(mac.inHome(".npm/_cacache"), "entireContents")), nullptr);
    const SafeTrashCleaner built = cleaner();
    ASSERT_EQ(estimate.targets.size(), qsizetype(built.targets().size()));
    // Two rows with different modes share this folder, and the list of targets does not merge
    // them.
    EXPECT_EQ(estimate.targets.count(mac.system("/private/tmp")), 2);
    // The same rule over the whole result: an estimate with no files never belongs to a group.
    for (const SafeTrashTargetEstimate& target : estimate.targetEstimates)
        EXPECT_FALSE(target.fileCount == 0 && target.parentGroup.has_value())
            << target.id.toStdString();
}

TEST_F(SafeTrashEstimateTest, UnreadablePathsAreSortedByCodePoints)
{
    // A plain file in place of each folder makes it unreadable. The three are created in an order
    // that differs from the expected one.
    mac.file(".cache", "x");
    mac.file("Library/Caches", "x");
    mac.file("Library/Application Support/CrashReporter", "x");
    const SafeTrashEstimate estimate = run();
    // "Application Support" (upper-case A) sorts before "Caches", ".cache" before both.
    EXPECT_EQ(estimate.unreadablePaths,
        QStringList({ mac.inHome(".cache"), mac.inHome("Library/Application Support/CrashReporter"),
            mac.inHome("Library/Caches") }));
    // QString's own comparison goes by code units, which for these ASCII paths is the same as code
    // points, so sorting again must change nothing.
    QStringList sorted = estimate.unreadablePaths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, estimate.unreadablePaths);
}

TEST_F(SafeTrashEstimateTest, HardLinksAreCountedOncePerPath)
{
    const QString file = mac.cacheFile("a", "one", 10000);
    // Gives the same data a second name, so the disk holds its blocks only once.
    ASSERT_EQ(::link(QFile::encodeName(file).constData(),
                  QFile::encodeName(mac.inHome("Library/Caches/a/two")).constData()),
        0);
    const SafeTrashEstimate estimate = run();
    const auto* caches = find(estimate, id(mac.inHome("Library/Caches"), "entireContents"));
    ASSERT_NE(caches, nullptr);
    EXPECT_EQ(caches->fileCount, 2);
    // The estimate adds the size for each name and does not look for shared data, so it reports
    // twice what the disk holds.
    EXPECT_EQ(caches->sizeBytes, 2 * allocated(file));
}

TEST_F(SafeTrashEstimateTest, AFolderThatCannotBeOpenedInsideAWalkIsUnreadable)
{
    // Root reads everything, so the walk runs as nobody in a child process.
    const QString locked = mac.cacheFile("locked", "secret", 100);
    const QString open = mac.cacheFile("open", "visible", 100);
    // Climbs from the open folder to the test root and lets everyone enter each level; otherwise
    // the child could not reach the caches at all.
    for (QString dir = mac.inHome("Library/Caches/open"); dir.startsWith(TestEnvironment::root());
         dir = QFileInfo(dir).path())
        ::chmod(QFile::encodeName(dir).constData(), 0755);
    ::chmod(QFile::encodeName(QFileInfo(locked).path()).constData(), 0700);

    const SafeTrashCleaner built = cleaner();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on every path here, so it never returns into the test runner
    // or runs its teardown on the parent's files.
    if (child == 0) {
        // The group must change first, because after giving up root the process may no longer do
        // so. Code 2 means the switch failed, code 1 a wrong estimate.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The blocking call stays on this thread, the only one a forked child inherits.
        const SafeTrashEstimate estimate = built.estimateBlocking({});
        const auto* caches = find(estimate, id(mac.inHome("Library/Caches"), "entireContents"));
        // Just the visible file is counted, and the closed folder itself, not the file in it, is
        // named as unreadable.
        const bool ok = caches && caches->fileCount == 1
            && caches->previewFiles == QStringList { open }
            && estimate.unreadablePaths.contains(QFileInfo(locked).path());
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(SafeTrashEstimateTest, RunsOffTheCallersThreadWithTheSameResult)
{
    mac.cacheFile("a", "one", 10000);
    const SafeTrashCleaner built = cleaner();
    // Nothing on disk changes between the two runs, so the direct result can serve as the expected
    // value for the one from the future.
    const SafeTrashEstimate here = built.estimateBlocking({});
    QFuture<SafeTrashEstimate> future = built.estimate({});
    future.waitForFinished();
    EXPECT_EQ(future.result().targetEstimates, here.targetEstimates);
    EXPECT_EQ(future.result().sizeBytes, here.sizeBytes);
}
