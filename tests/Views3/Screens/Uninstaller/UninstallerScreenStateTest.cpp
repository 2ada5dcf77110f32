/*
 * Drives the uninstaller screen's state through scanning, ticking applications, loading their
 * leftovers and running the removal, then compares the texts shown with what is left on a fake
 * Mac's disk. The screen state holds the list and the ticks, while the removal itself belongs to
 * UninstallRemovalStore, which outlives a screen and can be shared by the next one. Work is
 * asynchronous, so each step waits in settle, which runs the pool, the event loop and the fake
 * clock together. Leftovers must be loaded before a run for their sizes and paths to be part of
 * it. Tests that wind down the whole process run in a child process and report through its exit
 * code.
 */
#include "Views3/Screens/Uninstaller/UninstallerScreenState.h"

#include "support/FakeClock.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeTrash.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"
#include "support/ScopedTestSettings.h"

#include "App/UninstallRemovalStore.h"
#include "Foundation/ByteCountText.h"
#include "Platform/PrivilegedExecutor.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/FileOperations.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureInterface>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>

#include <sys/stat.h>

namespace
{

// lstat looks at the entry itself, so a link counts as present even when its target is gone. The
// path stays in raw bytes because some names here are not valid UTF-8 and would not survive a
// QString.
bool present(const QByteArray& path)
{
    struct stat st {
    };
    return ::lstat(path.constData(), &st) == 0;
}

// What an item occupies as du counts it, its links as themselves: files' blocks, not
// folders'.
qint64 occupied(const QByteArray& path)
{
    struct stat st {
    };
    // A path that is missing occupies nothing, which lets callers add up items without checking
    // each one first.
    if (::lstat(path.constData(), &st) != 0)
        return 0;
    // st_blocks counts units of 512 bytes whatever the volume's own block size. A link also ends
    // here, because lstat does not report it as a folder, so its target is never entered.
    if (!S_ISDIR(st.st_mode))
        return qint64(st.st_blocks) * 512;
    qint64 total = 0;
    // The iterator lists a single level and the recursion goes deeper, applying the link rule at
    // each level. The System flag is needed for broken links to be listed at all.
    QDirIterator it(QFile::decodeName(path),
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext())
        total += occupied(QFile::encodeName(it.next()));
    return total;
}

// The size is only what the test declares, not what is on disk, so a text built from listed sizes
// can be told from one built from measured ones. The bundle ID is the name in lower case: "Notes"
// becomes pl.example.notes. The id comes with the new object and is the key into leftoversOf.
InstalledAppPtr app(const QString& name, const QByteArray& path, qint64 size)
{
    auto made = std::make_shared<InstalledApp>();
    made->name = name;
    made->path = path;
    made->size = size;
    made->bundleID = QStringLiteral("pl.example.") + name.toLower();
    return made;
}

// Kind and risk are the same for every leftover here, so the tests vary only path and declared
// size.
AppLeftoverPtr leftover(const QByteArray& path, qint64 size)
{
    return std::make_shared<AppLeftover>(path, LeftoverKind::caches, size, LeftoverRisk::safe);
}

// A fake Mac whose list and leftovers the test gives; moves go through the real recycle into
// a FakeTrash, the administrator's through the fake executor running the real script.
class UninstallerStateTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };
    // Kept as a shared pointer so a test can count the administrator's calls on the same object
    // the code under test is given.
    std::shared_ptr<FakePrivilegedExecutor> executor
        = std::make_shared<FakePrivilegedExecutor>(mac.root());
    Platform::ScopedSeam<Platform::PrivilegedExecutor> executorSeam { executor };
    ScopedTestSettings settings;
    QTemporaryDir logs;
    AppLogger logger { logs.filePath(QStringLiteral("Orvelune")) };
    FakeWorkspace workspace;
    FakeClock clock;
    // A pool of the fixture's own lets settle wait for all its work, and lets a test block it
    // without touching the global pool.
    QThreadPool pool;
    // Holds pointers to the workspace, clock and logger, so it must be declared after them to be
    // destroyed before them. The last field, the function that moves an item, is left empty here;
    // the wind-down cases supply their own.
    UninstallRemovalStore store { { &workspace, &clock, &logger, {} } };

    QList<InstalledAppPtr> installed;
    // Keyed by InstalledApp::id. An application without an entry gets an empty list, which still
    // counts as a finished search.
    QHash<QUuid, QList<AppLeftoverPtr>> leftoversOf;

    std::unique_ptr<UninstallerScreenState> makeState() { return makeState(store); }
    // Returns a state whose first scan is over, so installed must be filled before the call. The
    // store is passed in so a test can use one with its own move function.
    std::unique_ptr<UninstallerScreenState> makeState(UninstallRemovalStore& removal)
    {
        UninstallerScreenState::Services services;
        services.removal = &removal;
        services.logger = &logger;
        services.pool = &pool;
        // Reads the member when called rather than copying it now, so a later scan sees what the
        // test has changed since.
        services.scanApps = [this] { return installed; };
        services.findLeftovers
            = [this](const InstalledApp& app) { return leftoversOf.value(app.id); };
        auto state = std::make_unique<UninstallerScreenState>(services);
        state->startScan();
        settle(*state, [&] { return !state->scanning(); });
        return state;
    }
    // Lets posted work run (and the fake clock move for the quitting) until `done`.
    void settle(UninstallerScreenState&, const std::function<bool()>& done)
    {
        // At most 2000 rounds of 200 ms, so up to 400 seconds pass on the fake clock for about two
        // real ones. The pool is drained before events are processed, so results its workers post
        // are delivered in the same round. A test that blocks the pool must free it before calling
        // this, or waitForDone never returns.
        for (int round = 0; round < 2000 && !done(); ++round) {
            pool.waitForDone();
            QCoreApplication::processEvents();
            clock.advance(std::chrono::milliseconds(200));
            QTest::qWait(1);
        }
        // A fatal assertion leaves only this function: the caller goes on after a timeout, and its
        // own checks then fail as well.
        ASSERT_TRUE(done());
    }
    // Waits for the cache to hold an entry, even an empty one. Starting a run earlier could leave
    // this application's leftovers out of the batch.
    void tickAndLoad(UninstallerScreenState& state, const InstalledAppPtr& target)
    {
        state.setChecked(target, true);
        settle(state, [&] { return state.cachedLeftovers(target->id).has_value(); });
    }
    // Needs something ticked and no run under way. If canUninstall is false, the assertion returns
    // from here alone and the test continues.
    void run(UninstallerScreenState& state)
    {
        ASSERT_TRUE(state.canUninstall());
        state.performUninstall();
        settle(state, [&] { return !state.uninstalling(); });
    }
    // Puts one file of 4000 bytes inside, so the bundle is a real folder with content, and returns
    // the folder's path, not the file's.
    QByteArray bundle(const QString& macPath)
    {
        mac.fileOfSize(macPath + QStringLiteral("/Contents/MacOS/x"), 4000);
        return QFile::encodeName(mac.system(macPath));
    }
    // Returns the path of the file it makes. A test that lists the enclosing folder as the
    // leftover has to build that path itself.
    QByteArray inLibrary(const QString& relative)
    {
        return QFile::encodeName(mac.fileOfSize(QStringLiteral("Library/") + relative, 3000));
    }
};

} // namespace

TEST_F(UninstallerStateTest, MovesBundlesAndLeftoversByTheirBytesWithTheAdministratorFallback)
{
    const QByteArray notesPath = bundle(QStringLiteral("/Applications/Notes.app"));
    // A name that is not UTF-8, bundle and leftover alike.
    const QByteArray oddPath = QFile::encodeName(mac.system("/Applications")) + "/Caf\xe9.app";
    // Made with mkdir on the raw bytes: the lone 0xE9 is not valid UTF-8, so going through QString
    // would change the name.
    ASSERT_EQ(::mkdir(oddPath.constData(), 0755), 0);
    const QByteArray oddCache = QFile::encodeName(mac.inHome("Library/Caches")) + "/pl.caf\xe9";
    // mkdir creates only the last folder of a path, so the parent has to exist first.
    QDir().mkpath(mac.inHome("Library/Caches"));
    ASSERT_EQ(::mkdir(oddCache.constData(), 0755), 0);
    // A leftover folder that became a link before its move: the link goes, not its target,
    // and the folder it was listed as (303 KB) is not counted as moved.
    const QString target = mac.fileOfSize(QStringLiteral("Documents/Notes/keep.bin"), 303'000);
    // Nothing is at this path yet; the link is put there further down. The leftover is still
    // listed with 303 000 bytes, as if it had been a folder when found.
    const QByteArray swapped = QFile::encodeName(mac.inHome("Library/Logs/Notes"));
    const QByteArray notesCache = inLibrary("Caches/pl.example.notes/c");
    // The folder is what gets listed and moved; the file inside it, notesCache, serves to check
    // that the content went along.
    const QByteArray notesCaches = QFile::encodeName(mac.inHome("Library/Caches/pl.example.notes"));

    const InstalledAppPtr notes = app("Notes", notesPath, 4096);
    const InstalledAppPtr cafe = app("Café", oddPath, 10);
    installed = { notes, cafe };
    leftoversOf[notes->id] = { leftover(notesCaches, 4096), leftover(swapped, 303'000) };
    leftoversOf[cafe->id] = { leftover(oddCache, 20) };
    ASSERT_EQ(mac.symlink(QStringLiteral("Library/Logs/Notes"), QFileInfo(target).path()),
        QFile::decodeName(swapped));
    // The workspace refuses the bundle: moved as administrator, by the script.
    trash->refused.insert(QFile::decodeName(notesPath));
    // What each item occupies as it goes: the link as itself.
    qint64 moving = 0;
    // Measured before the run, because afterwards the items are no longer at these paths.
    for (const QByteArray& path : { notesPath, oddPath, notesCaches, swapped, oddCache })
        moving += occupied(path);
    // Makes sure the two totals can be told apart. Had the link been followed, the sum would
    // include the 303 000 bytes of its target and the message check below would prove nothing.
    ASSERT_LT(moving, 303'000);

    auto state = makeState();
    tickAndLoad(*state, notes);
    tickAndLoad(*state, cafe);
    // The question before the run uses the listed sizes: two bundles and three leftovers, 311 222
    // bytes together. The result message uses what the items really occupied, so the two figures
    // differ on purpose.
    EXPECT_EQ(state->confirmCopy().title,
        QStringLiteral("Przenieść 5 plików (%1) do Kosza?")
            .arg(OV3::Format::fileSize(4096 + 10 + 4096 + 303'000 + 20)));
    run(*state);

    for (const QByteArray& path : { notesPath, oddPath, oddCache, swapped, notesCache })
        EXPECT_FALSE(present(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    // One call, for the refused bundle alone; the other four items went to the trash without the
    // administrator.
    EXPECT_EQ(executor->calls().size(), 1);
    EXPECT_EQ(state->resultMessage(),
        QStringLiteral("Przeniesiono do Kosza: %1.").arg(OV3::Format::fileSize(moving)));
    EXPECT_FALSE(state->resultFailed());
    EXPECT_TRUE(state->apps().isEmpty());
    EXPECT_TRUE(state->checkedApps().isEmpty());
    EXPECT_EQ(state->selectedApp(), nullptr);
}

TEST_F(UninstallerStateTest, AFailedLeftoverKeepsTheApplicationAndTheNextRunMovesOnlyWhatIsLeft)
{
    const InstalledAppPtr notes
        = app("Notes", bundle(QStringLiteral("/Applications/Notes.app")), 4096);
    const QByteArray cache = inLibrary("Caches/pl.example.notes/c");
    const QByteArray logs = inLibrary("Logs/Notes/l");
    leftoversOf[notes->id] = { leftover(cache, 300), leftover(logs, 200) };
    installed = { notes };
    trash->refused.insert(QFile::decodeName(logs));
    // Both amounts are taken while everything is still in place: the first run should move the
    // bundle and the cache, the second only the logs.
    const qint64 first = occupied(notes->path) + occupied(cache);
    const qint64 second = occupied(logs);

    auto state = makeState();
    tickAndLoad(*state, notes);
    run(*state);
    EXPECT_EQ(state->resultMessage(),
        QStringLiteral("Usuwanie częściowe. Przeniesiono do Kosza: %1.")
            .arg(OV3::Format::fileSize(first)));
    EXPECT_TRUE(state->resultFailed());
    EXPECT_EQ(state->failedAppsSummary(),
        QStringLiteral("Nie przeniesiono: Notes. Elementy pozostają zaznaczone."));
    // The bundle is gone, yet the application stays listed and ticked, so what is left of it can
    // be tried again. movedBundles remembers that its bundle needs no second move.
    EXPECT_EQ(state->apps().size(), 1);
    EXPECT_TRUE(state->checkedApps().contains(notes->id));
    EXPECT_TRUE(state->movedBundles().contains(notes->id));
    ASSERT_EQ(state->leftovers().size(), 1);
    EXPECT_EQ(state->leftovers()[0]->path, logs);
    // Only the refused leftover counts now: the bundle's 4096 and the cache's 300 have dropped
    // out, leaving 200.
    EXPECT_EQ(state->batchBytes(), 200);

    trash->refused.clear();
    // The fake trash keeps its requests from both runs, so the earlier number marks where the
    // second run's begin.
    const int requests = trash->requests().size();
    run(*state);
    EXPECT_EQ(trash->requests().mid(requests), QStringList { QFile::decodeName(logs) });
    EXPECT_EQ(state->resultMessage(),
        QStringLiteral("Przeniesiono do Kosza: %1.").arg(OV3::Format::fileSize(second)));
    EXPECT_TRUE(state->apps().isEmpty());
}

TEST_F(UninstallerStateTest, BundlesThatDoNotMoveLeaveEverythingAsItWas)
{
    trash->refuseAll = true;
    // Outside /Applications and /Library: no administrator either.
    const InstalledAppPtr one = app("One", bundle(QStringLiteral("Applications/One.app")), 100);
    const InstalledAppPtr two = app("Two", bundle(QStringLiteral("Applications/Two.app")), 100);
    const QByteArray shared = inLibrary("Caches/shared/x");
    // Both applications list the very same folder, which the batch must merge by path.
    leftoversOf[one->id] = { leftover(QFile::encodeName(mac.inHome("Library/Caches/shared")), 50) };
    leftoversOf[two->id] = { leftover(QFile::encodeName(mac.inHome("Library/Caches/shared")), 50) };
    installed = { one, two };
    auto state = makeState();
    tickAndLoad(*state, one);
    tickAndLoad(*state, two);
    // A location two applications share is counted once.
    EXPECT_EQ(state->batchLeftovers().size(), 1);
    // 100 + 100 for the bundles and 50 once for the shared folder make 250 bytes in 3 items;
    // counting the folder twice would give 300 in 4.
    EXPECT_EQ(state->confirmCopy().title,
        QStringLiteral("Przenieść 3 pliki (%1) do Kosza?").arg(OV3::Format::fileSize(250)));
    run(*state);
    EXPECT_EQ(state->resultMessage(),
        QStringLiteral(
            "Nie udało się przenieść aplikacji do Kosza. Żadne pliki nie zostały usunięte."));
    EXPECT_EQ(state->failedAppsSummary(),
        QStringLiteral("Nie przeniesiono: One, Two. Elementy pozostają zaznaczone."));
    EXPECT_EQ(state->apps().size(), 2);
    EXPECT_EQ(state->checkedApps().size(), 2);
    EXPECT_TRUE(present(shared));
    EXPECT_TRUE(state->movedBundles().isEmpty());
}

TEST_F(UninstallerStateTest, ARunGoesOnWhenTheScreenIsLeftAndTheNextScreenWaitsForIt)
{
    const InstalledAppPtr notes
        = app("Notes", bundle(QStringLiteral("/Applications/Notes.app")), 4096);
    const QByteArray cache = inLibrary("Caches/pl.example.notes/c");
    leftoversOf[notes->id]
        = { leftover(QFile::encodeName(mac.inHome("Library/Caches/pl.example.notes")), 300) };
    installed = { notes };
    // Running: the run waits for it to quit before any move.
    workspace.running = { { notes->bundleID, 77, notes->path, 5 } };
    // The first request to quit is ignored, which holds the run at the quitting stage long enough
    // for the screen to be destroyed before any move.
    workspace.ignoresTerminate = { 77 };
    {
        auto state = makeState();
        tickAndLoad(*state, notes);
        state->performUninstall();
        EXPECT_EQ(state->uninstallProgress(), QStringLiteral("Zamykam Notes…"));
    }
    EXPECT_TRUE(store.removing());
    // Shares the store with the screen just destroyed. Leftover search is left empty, as this
    // screen only follows the run and scans.
    auto next = std::make_unique<UninstallerScreenState>(UninstallerScreenState::Services {
        &store, &logger, [this] { return installed; }, {}, &pool });
    next->startScan();
    // The new screen takes on the run found in the store: it shows as uninstalling, puts its scan
    // off and allows no second run.
    EXPECT_TRUE(next->uninstalling());
    EXPECT_FALSE(next->scanning());
    EXPECT_FALSE(next->canUninstall());
    // Emptied only after startScan was asked for. A scan made at once would have listed Notes, so
    // an empty list at the end shows that the scan came later.
    installed.clear();
    settle(*next, [&] { return !store.removing() && !next->scanning(); });
    EXPECT_FALSE(present(notes->path));
    EXPECT_FALSE(present(cache));
    // The screen scanned once the run had ended, and the moved bundle is gone from it.
    EXPECT_TRUE(next->apps().isEmpty());
    // The run was started by the earlier screen, so its outcome is not announced on this one.
    EXPECT_EQ(next->resultMessage(), std::nullopt);
    // The request that was ignored and the one that followed it.
    EXPECT_EQ(workspace.quitRequests.size(), 2);
}

TEST_F(UninstallerStateTest, ALateSearchFillsTheCacheButNeverTheShownList)
{
    const InstalledAppPtr a = app("Alpha", "/x/Alpha.app", 1);
    const InstalledAppPtr b = app("Beta", "/x/Beta.app", 1);
    leftoversOf[a->id] = { leftover("/x/a", 1) };
    installed = { a, b };
    auto state = makeState();
    // The pool is held so both searches are still running when B is picked.
    pool.setMaxThreadCount(1);
    // The test holds the gate and the blocking job takes the pool's only thread, so searches queue
    // behind it until the gate opens.
    QMutex gate;
    gate.lock();
    pool.start([&gate] {
        gate.lock();
        gate.unlock();
    });
    state->selectApp(a);
    // Picking the same application again must not start a second search: two are loading
    // afterwards, one for A and one for B.
    state->selectApp(a);
    state->selectApp(b);
    EXPECT_TRUE(state->loadingLeftovers());
    EXPECT_EQ(state->loadingIDs().size(), 2);
    // Has to come before settle, which waits for the pool and would hang while the blocking job is
    // stuck on the gate.
    gate.unlock();
    settle(*state, [&] { return state->loadingIDs().isEmpty(); });
    EXPECT_EQ(state->selectedApp(), b);
    // B has no leftovers, so anything shown here would be A's late result put under the wrong
    // application.
    EXPECT_TRUE(state->leftovers().isEmpty());
    ASSERT_TRUE(state->cachedLeftovers(a->id).has_value());
    state->selectApp(a);
    EXPECT_FALSE(state->loadingLeftovers());
    EXPECT_EQ(state->leftovers().size(), 1);
}

TEST_F(UninstallerStateTest, AProcessToldToEndStopsTheRunAfterTheApplicationItIsMoving)
{
    // Ends in std::exit, so it may run only inside the death test's child. Everything it needs is
    // built within it, which leaves the parent's fixture untouched.
    const auto windDownDuringTheFirst = [this] {
        const QByteArray notesPath = bundle(QStringLiteral("/Applications/Notes.app"));
        const QByteArray mailPath = bundle(QStringLiteral("/Applications/Mail.app"));
        const InstalledAppPtr notes = app("Notes", notesPath, 4096);
        const InstalledAppPtr mail = app("Mail", mailPath, 4096);
        installed = { notes, mail };
        auto state = makeState();
        tickAndLoad(*state, notes);
        tickAndLoad(*state, mail);
        bool ended = false;
        // appHandled comes once an application is done with, so the request to end falls between
        // Notes and Mail. Mail's bundle must then stay in place.
        QObject::connect(&store, &UninstallRemovalStore::appHandled,
            [&ended](const UninstallRemovalStore::AppOutcome&) {
                TrashRun::windDownThen([&ended] { ended = true; });
            });
        state->performUninstall();
        settle(*state, [&ended] { return ended; });
        // If the wind-down never completes, settle gives up with ended still false and the child
        // exits with 1, which the parent sees as a failure.
        std::exit(ended && !present(notesPath) && present(mailPath) ? 0 : 1);
    };
    // Winding down is for the whole process: it is tried in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(windDownDuringTheFirst(), ::testing::ExitedWithCode(0), "");
}

struct UninstallWindDownCase {
    const char* name;
    // The move (0 the bundle, 1 the first leftover) the process is told to end during; none
    // while the application is still being quit, before any move.
    std::optional<qsizetype> heldMove;
};

class UninstallerWindDownTest : public UninstallerStateTest,
                                public ::testing::WithParamInterface<UninstallWindDownCase>
{
};

// Every move is the run's: once the process is told to end, the item moving finishes and
// nothing else is asked to move, neither the rest of that application nor the next one.
TEST_P(UninstallerWindDownTest, NothingMovesAfterTheItemUnderWayWhenTheProcessIsToldToEnd)
{
    // Copied out before the lambda, which then needs only this reference and not the parameter
    // machinery.
    const UninstallWindDownCase c = GetParam();
    const auto windDownMidway = [this, &c] {
        const InstalledAppPtr notes
            = app("Notes", bundle(QStringLiteral("/Applications/Notes.app")), 4096);
        const InstalledAppPtr mail
            = app("Mail", bundle(QStringLiteral("/Applications/Mail.app")), 4096);
        leftoversOf[notes->id] = { leftover(inLibrary("Caches/pl.example.notes/c"), 300),
            leftover(inLibrary("Logs/Notes/l"), 200) };
        installed = { notes, mail };
        if (!c.heldMove) {
            // Quitting waits for the application, which ignores the first request.
            workspace.running = { { notes->bundleID, 77, notes->path, 5 } };
            workspace.ignoresTerminate = { 77 };
        }
        // Guards asked, which is filled by whichever thread does the moves and read by the test's
        // thread at the end.
        std::mutex guard;
        QList<QByteArray> asked;
        // The two promises form a handshake: reached tells the test that the chosen move has
        // begun, and release lets that move go on.
        std::promise<void> reached;
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        UninstallRemovalStore holding { { &workspace, &clock, &logger, [&](const QByteArray& path) {
                                             qsizetype index = 0;
                                             {
                                                 // Locked only while the path is noted, not while the
                                                 // move is held, so the list stays free during the
                                                 // wait.
                                                 const std::lock_guard lock(guard);
                                                 asked.append(path);
                                                 index = asked.size() - 1;
                                             }
                                             // An empty heldMove equals no index, so nothing is
                                             // held in the quitting case. Otherwise just one index
                                             // matches, which matters because set_value may be
                                             // called once only.
                                             if (index == c.heldMove) {
                                                 reached.set_value();
                                                 released.wait();
                                             }
                                             return FileOperations::moveToTrashOrAsAdministrator(
                                                 path);
                                         } } };
        auto state = makeState(holding);
        tickAndLoad(*state, notes);
        tickAndLoad(*state, mail);
        state->performUninstall();
        const std::future<void> atTheMove = reached.get_future();
        // Polls without blocking so that settle keeps events and the clock going. This works
        // because the held move runs neither on this thread nor in the fixture's pool; settle
        // would wait for it endlessly if it did.
        if (c.heldMove)
            settle(*state, [&] {
                return atTheMove.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
            });
        else if (state->uninstallProgress() != QStringLiteral("Zamykam Notes…"))
            std::exit(2);
        bool ended = false;
        // Asked for while the move is still held. Releasing first would let the run start its next
        // item before it knew it should stop.
        TrashRun::windDownThen([&ended] { ended = true; });
        // In the quitting case nothing waits for this, and setting it has no effect.
        release.set_value();
        settle(*state, [&ended] { return ended; });

        // The order the run must follow: the bundle, its leftovers as listed, then the next
        // application.
        const QList<QByteArray> items { notes->path, leftoversOf[notes->id][0]->path,
            leftoversOf[notes->id][1]->path, mail->path };
        // The held item still finishes, hence the + 1: holding move 0 gives 1 move, holding move 1
        // gives 2, and quitting gives none.
        const qsizetype moves = c.heldMove ? *c.heldMove + 1 : 0;
        const std::lock_guard lock(guard);
        bool asExpected = asked == items.first(moves);
        // Checks the disk as well as the requests. With 2 moves, items 0 and 1 must be gone and
        // items 2 and 3 still there.
        for (qsizetype i = 0; i < items.size(); ++i)
            asExpected = asExpected && present(items[i]) == (i >= moves);
        // Written to stderr because the child's failures reach the parent only through its exit
        // code and this output.
        if (!asExpected)
            for (const QByteArray& path : std::as_const(asked))
                std::fprintf(stderr, "moved: %s\n", path.constData());
        std::exit(asExpected ? 0 : 1);
    };
    // Winding down is for the whole process: each case runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(windDownMidway(), ::testing::ExitedWithCode(0), "") << c.name;
}

// One case for each stage at which the run can be interrupted: before any move, during the
// bundle's, and during a leftover's with another still to come.
INSTANTIATE_TEST_SUITE_P(Moments, UninstallerWindDownTest,
    ::testing::Values(UninstallWindDownCase { "while the application quits", std::nullopt },
        UninstallWindDownCase { "while its bundle moves", 0 },
        UninstallWindDownCase { "while its first leftover moves", 1 }));
