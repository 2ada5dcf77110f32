/*
 * Runs the junk screen's state over the cleaner, journal, toasts and log together, and checks what
 * ends up on disk as well as what the user is told. A test lays out files through `mac`, lets the
 * state estimate them, selects rows and cleans, then waits on the state's own flags, because the
 * work ends asynchronously. The toast's action is the way back: it undoes the journal entry, after
 * which the same paths are looked at again. The fixture owns the journal, toasts and logger and
 * hands the state pointers to them, so they have to outlive it.
 */
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Foundation/ByteCountText.h"
#include "Platform/Seam.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupJournal.h"
#include "Views3/Screens/Junk/JunkScreenState.h"
#include "support/ManualScheduler.h"
#include "support/ShownToasts.h"
#include "support/TestFiles.h"
#include "support/UndosEnded.h"

#include "Services/Junk/JunkFixture.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Upper bound for one wait. A wait returns as soon as its condition holds, so only a stuck run
// costs the full minute.
constexpr int kWaitMs = 60'000;

// The junk screen's state over the real cleaner on a fake Mac.
class JunkScreenEndToEndTest : public JunkFixture
{
protected:
    // Members are destroyed in reverse order, so `state` goes first and this folder last, after
    // the journal and the logger that keep their files in it.
    QTemporaryDir dir;
    CleanupJournal journal { dir.filePath("journal") };
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    AppLogger logger { dir.filePath("log") };
    std::unique_ptr<JunkScreenState> state;

    QString cache, chromeLog, otherLog, oldTrash, nestedTrash;

    // Lays out the files and builds the state, but starts no estimate: that begins with
    // appeared(), so a test can still add files of its own before it.
    void SetUp() override
    {
        cache = mac.cacheFile("com.spotify.client", "data/blob", 40'000);
        // Logs of two different apps, so that the one row for application logs stands for two
        // targets.
        chromeLog = mac.appLog("com.google.Chrome", "chrome.log", 3000);
        otherLog = mac.appLog("com.example.Tool", "tool.log", 3000);
        // One loose file and one inside a folder, so that emptying the Trash has to remove a whole
        // folder too.
        oldTrash = mac.trashItem("old.txt", 700);
        nestedTrash = mac.trashItem("folder/nested.bin", 900);

        JunkScreenState::Services services;
        services.cleaner = cleaner();
        services.journal = &journal;
        services.toasts = &toasts;
        services.logger = &logger;
        services.homeTrashPath = mac.inHome(".Trash");
        state = std::make_unique<JunkScreenState>(services);
    }

    // Call it after appeared(), which raises scanning() at once; any earlier the flag would still
    // be down and the wait would end before there is an estimate. On a timeout the ASSERT leaves
    // only this helper, and the test itself goes on.
    void waitForEstimate()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !state->scanning(); }, kWaitMs));
    }

    // Finds a row by the title the user sees. A missing title is recorded as a failure and gives a
    // default row, so the caller's next checks run on empty fields.
    JunkDisplayRow rowTitled(const QString& title) const
    {
        for (const JunkDisplayRow& row : state->displayRows())
            if (row.title == title)
                return row;
        ADD_FAILURE() << "no row " << title.toStdString();
        return {};
    }

    // Lists what lies under `folder` by relative path: "<folder>/folder/nested.bin" becomes
    // "folder/nested.bin", the extra 1 dropping the slash. Hidden entries and subfolders are
    // listed too, and the result is sorted because the iterator promises no order.
    static QStringList contents(const QString& folder)
    {
        QStringList found;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next().mid(folder.size() + 1);
        found.sort();
        return found;
    }
};

} // namespace

// One session from start to end. The undo has to come before the Trash is emptied, since emptying
// would otherwise delete the cleaned files for good and leave nothing to bring back.
TEST_F(JunkScreenEndToEndTest, EstimateCleanUndoAndEmptyTheTrashOnAFakeMac)
{
    // The caches' folder moves whole with two files in it, and the Trash's folder goes whole
    // with two: the toasts count files, as the rows do, not the items moved.
    const QString secondCache = mac.cacheFile("com.spotify.client", "data/index", 2'000);
    mac.trashItem("folder/second.bin", 300);
    state->appeared();
    waitForEstimate();
    const JunkDisplayRow caches = rowTitled(QStringLiteral("Pamięć podręczna aplikacji"));
    const JunkDisplayRow logs = rowTitled(QStringLiteral("Dzienniki aplikacji"));
    // The two log targets share a group, and the row's id is the group's title behind "group:".
    EXPECT_EQ(logs.id, "group:Dzienniki aplikacji");
    EXPECT_EQ(logs.targetIDs.size(), 2);
    ASSERT_EQ(state->trashRows().size(), 1);
    const JunkDisplayRow trash = state->trashRows().front();
    EXPECT_TRUE(state->isHomeTrash(trash));
    // old.txt, folder/nested.bin and folder/second.bin; the folder itself is not counted.
    EXPECT_EQ(trash.fileCount, 3);
    // The first estimate chooses nothing here, so whatever is cleaned below was selected by the
    // test.
    EXPECT_EQ(state->selectedFileCount(), 0);

    state->setRowSelected(caches, true);
    state->setRowSelected(logs, true);
    // Read before the clean, because the re-estimate that follows changes what the selection
    // holds, and the journal's bytes are compared with this.
    const qint64 selectedBytes = state->selectedSizeBytes();
    // Two cache files, blob and index, and two logs.
    EXPECT_EQ(state->selectedFileCount(), 4);
    state->clean();
    // A clean is followed by a new estimate, so both flags have to be down before the disk and the
    // rows are settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->cleaning() && !state->scanning(); }, kWaitMs));

    for (const QString& path : { cache, chromeLog, otherLog })
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry entry = journal.entries().front();
    EXPECT_EQ(entry.module, "junk");
    EXPECT_EQ(entry.bytes, selectedBytes);
    // Three items moved (the caches' one folder and the two log files), counted as the
    // confirmation counted them: the four files inside.
    ASSERT_EQ(entry.count, 4);
    ASSERT_EQ(entry.moved.size(), 3);
    ASSERT_EQ(moves.size(), 3u);
    // Each journalled pair has to match the fixture's own record at the same index, original path
    // first and trashed path second.
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(entry.moved[i].original, moves[i].first);
        EXPECT_EQ(entry.moved[i].trashed, moves[i].second);
        EXPECT_TRUE(QFileInfo::exists(moves[i].second)) << "in the Trash";
    }
    EXPECT_EQ(toasts.current()->actionTitle, "Cofnij");
    EXPECT_TRUE(state->selectedTargetIDs().contains(caches.targetIDs))
        << "the selection survives the clean's re-estimate";

    // The Chrome log folder has gone whole; undo makes it again.
    QDir(mac.inHome("Library/Logs/com.google.Chrome")).removeRecursively();
    // Watching starts before the action, so the estimate set off by the undo cannot be applied
    // unseen.
    QSignalSpy estimated(state.get(), &JunkScreenState::estimateApplied);
    toasts.triggerAction();
    ASSERT_TRUE(undosEnded(journal));
    for (const QString& path : { cache, chromeLog, otherLog })
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(journal.entries().front().undone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return estimated.count() == 1; }, kWaitMs))
        << "undo re-estimates";
    // The toast centre runs on the manual scheduler: the undo's toast takes the place of the
    // clean's only once time is moved on by hand.
    scheduler->advance(OV3ToastCenter::kHandOverSeconds);
    // Three items came back, but the toast counts the files in them: blob, index and the two logs.
    EXPECT_EQ(toasts.current()->title, "Przywrócono 4 pliki.");
    EXPECT_TRUE(QFileInfo::exists(secondCache));

    // The undo took its files out again, so the Trash holds just what the test put there, and
    // emptying cannot reach the restored files.
    EXPECT_EQ(contents(mac.inHome(".Trash")),
        QStringList({ "folder", "folder/nested.bin", "folder/second.bin", "old.txt" }));
    state->emptyTrash(state->trashRows().front());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !state->emptyingTrash() && !state->scanning(); }, kWaitMs));
    EXPECT_EQ(contents(mac.inHome(".Trash")), QStringList()) << "emptied for good";
    const QList<OV3ToastItem> shown = drainToasts(toasts, *scheduler);
    ASSERT_FALSE(shown.isEmpty());
    // The three files the Trash row showed, although only two items lay at the top of the Trash:
    // old.txt and the folder.
    EXPECT_EQ(shown.back().title, "Usunięto 3 pliki na stałe.");
    // Emptying removes the contents, while the Trash folder itself has to stay.
    EXPECT_TRUE(QFileInfo::exists(mac.inHome(".Trash")));
    for (const QString& path : { cache, chromeLog, otherLog })
        EXPECT_TRUE(QFileInfo::exists(path)) << "nothing outside the Trash goes";
    EXPECT_EQ(journal.entries().size(), 1) << "emptying writes no entry";
    EXPECT_TRUE(state->trashRows().isEmpty());
}

// Destroying the state must not cancel the run. The journal, toasts and logger belong to the
// fixture, so the clean can still write its entry and offer an undo.
TEST_F(JunkScreenEndToEndTest, LeavingTheScreenDuringACleanStillFinishesIt)
{
    state->appeared();
    waitForEstimate();
    state->setRowSelected(rowTitled(QStringLiteral("Pamięć podręczna aplikacji")), true);
    state->clean();
    // From here on cleaning() can no longer be asked, so the toast serves as the sign that the run
    // has ended.
    state.reset();

    // Told once the entry is on disk.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(toasts.current()); }, kWaitMs));
    EXPECT_FALSE(QFileInfo::exists(cache));
    EXPECT_EQ(journal.entries().front().moved.size(), 1);
    ASSERT_TRUE(toasts.current());
    // Only the fixed start is compared, as the size freed depends on how the disk allocates the
    // file.
    EXPECT_TRUE(toasts.current()->title.startsWith("Gotowe. Zwolniono "));
    toasts.triggerAction();
    ASSERT_TRUE(undosEnded(journal));
    EXPECT_TRUE(QFileInfo::exists(cache));
}

// Two cache items are to be moved, and the caches folder is swapped for a link between the two
// moves. The second item must not be taken through the link, and the journal, the bytes and the
// toast may cover the first item alone.
TEST_F(JunkScreenEndToEndTest, ACleanCutShortByASwapTellsAndJournalsOnlyWhatMoved)
{
    // Held to the end of the test, since the fake Mac's paths are in force only while this object
    // lives.
    const Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    realTrash = std::make_shared<Platform::LinuxTrash>();
    mac.cacheFile("com.other", "data/blob", 9000);
    const QString caches = mac.inHome("Library/Caches");
    const QString elsewhere = mac.folder("Elsewhere");
    // The link's target has files at the same relative paths as the caches. A move that followed
    // the link would therefore find something to take, and the last check would notice it missing.
    for (const char* victim : { "/com.other/data/blob", "/com.spotify.client/data/blob" })
        TestFiles::write(elsewhere + victim, "keep me");

    // Once the first item has moved, the caches folder becomes a link to other files.
    JunkEnvironment env = environment();
    // Counts calls of the wrapped move, and hides the fixture's list of the same name.
    int moves = 0;
    // The old function is copied into `inner` before the member is replaced, so the wrapper calls
    // the real move and not itself. On the second call the swap is made first; the path passed on
    // is unchanged but now leads into `elsewhere`.
    env.moveToTrash = [&, inner = env.moveToTrash](const QByteArray& path) {
        if (++moves == 2) {
            EXPECT_TRUE(QFile::rename(caches, caches + ".real"));
            EXPECT_TRUE(QFile::link(elsewhere, caches));
        }
        return inner(path);
    };
    JunkScreenState::Services services;
    services.cleaner = SafeTrashCleaner(env);
    services.journal = &journal;
    services.toasts = &toasts;
    services.logger = &logger;
    services.homeTrashPath = mac.inHome(".Trash");
    // Replaces the state from SetUp, whose cleaner does not have the wrapped move.
    state = std::make_unique<JunkScreenState>(services);
    state->appeared();
    waitForEstimate();
    state->setRowSelected(rowTitled(QStringLiteral("Pamięć podręczna aplikacji")), true);
    // Covers both cache items, so the journalled bytes have to come out smaller.
    const qint64 estimated = state->selectedSizeBytes();
    state->clean();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->cleaning() && !state->scanning(); }, kWaitMs));

    // Both items were tried. Without a second call the swap would never have happened and the
    // checks below would prove nothing.
    ASSERT_EQ(moves, 2);
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry entry = journal.entries().front();
    ASSERT_EQ(entry.moved.size(), 1);
    EXPECT_EQ(entry.count, 1);
    // The item moved is the app's whole folder, so its file lies at data/blob below the trashed
    // path. The size compared is the space allocated, not the file's length.
    const qint64 moved = allocated(entry.moved[0].trashed + "/data/blob");
    EXPECT_GT(moved, 0);
    EXPECT_EQ(entry.bytes, moved);
    EXPECT_LT(entry.bytes, estimated) << "the item that stayed is not counted";
    ASSERT_TRUE(toasts.current());
    EXPECT_EQ(toasts.current()->title,
        QStringLiteral("Gotowe. Zwolniono ") + OV3::Format::fileSize(moved) + u'.');
    EXPECT_EQ(toasts.current()->message,
        "Nie udało się przenieść 1 elementu. Pozostałe pliki są w Koszu - jeśli czegoś "
        "zabraknie, przywrócisz je stamtąd.");
    for (const char* victim : { "/com.other/data/blob", "/com.spotify.client/data/blob" })
        EXPECT_EQ(TestFiles::read(elsewhere + victim), "keep me");
}

// The cases run in order on the same home: the first opens the Trash folder to everybody, the
// second removes that folder and puts a link in its place. In either case the cache must stay, and
// no entry may be written.
TEST_F(JunkScreenEndToEndTest, ACleanTheTrashRefusesSaysWhyAndWhatToDoAndMovesNothing)
{
    const Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    realTrash = std::make_shared<Platform::LinuxTrash>();
    const QString trash = mac.inHome(".Trash");
    struct Case {
        const char* what;
        std::function<void()> make;
        QString message;
        // The toast gives the reason and the remedy in Polish, while the log line ends in an
        // English reason with the path.
        QString logged;
    };
    const Case cases[] = {
        { "writable by everybody",
            [&] { ASSERT_EQ(::chmod(QFile::encodeName(trash).constData(), 0777), 0); },
            QStringLiteral("Do Kosza (") + trash
                + QStringLiteral(") mogą zapisywać inni użytkownicy, więc Zorbelin go nie używa. "
                                 "Odbierz im prawo zapisu (chmod 700) i spróbuj ponownie."),
            QStringLiteral("the Trash folder is writable by other users: ") + trash },
        { "a link to another folder",
            [&] {
                ASSERT_TRUE(QDir(trash).removeRecursively());
                ASSERT_TRUE(QFile::link(mac.folder("Documents/Elsewhere"), trash));
            },
            QStringLiteral("Kosz (") + trash
                + QStringLiteral(") jest dowiązaniem do innego folderu, więc Zorbelin go nie "
                                 "używa. Usuń to dowiązanie - przy następnym sprzątaniu "
                                 "powstanie nowy, prywatny Kosz."),
            QStringLiteral("the Trash folder is a link: ") + trash },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        state->appeared();
        waitForEstimate();
        state->setRowSelected(rowTitled(QStringLiteral("Pamięć podręczna aplikacji")), true);
        state->clean();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !state->cleaning() && !state->scanning(); }, kWaitMs));

        // The refused item is still in place, which also lets the next case select the same row.
        EXPECT_TRUE(QFileInfo::exists(cache));
        EXPECT_TRUE(journal.entries().isEmpty());
        ASSERT_TRUE(toasts.current());
        EXPECT_EQ(toasts.current()->title, "Nic nie zostało przeniesione.");
        EXPECT_EQ(toasts.current()->message, c.message);
        // The log is read from disk next, so lines still held by the logger have to be written out
        // first.
        logger.flush();
        EXPECT_TRUE(
            QString::fromUtf8(TestFiles::read(logger.logPath()))
                .contains(QStringLiteral("junk3: nie przeniesiono 1 elementu - ") + c.logged));
        // Clears the way, so that current() in the next round is that round's own toast.
        toasts.dismiss();
    }
}
