/*
 * Follows a run from its start to the journal entry it leaves: the work ends, the entry is saved,
 * and only then does the run end. The work is a promise that the test itself finishes, and each
 * move is answered by a function that merely names a destination, so no file has to exist. Tests
 * that limit or wind down the process do so in a forked child, which reports its failed checks as
 * text.
 */
#include "App/TrashRun.h"

#include "Platform/SystemErrorText.h"
#include "Services/Core/CleanupJournal.h"
#include "support/FakeClock.h"
#include "support/ForkedChild.h"
#include "support/JournalSaves.h"
#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

#include <sys/resource.h>

namespace
{

// The answer for a move that worked: the destination as text and as raw bytes, with the field
// between them left empty.
Platform::TrashResult landsAt(const QByteArray& trashed)
{
    return { QString::fromUtf8(trashed), {}, trashed };
}

TEST(TrashRunTest, TheEntryIsDatedWhenTheRunFinishedNotWhenItBegan)
{
    QTemporaryDir dir;
    CleanupJournal journal(dir.filePath(QStringLiteral("journal")));
    FakeClock clock;
    TrashRun run(
        QStringLiteral("junk"), QStringLiteral("trash"), { nullptr, &journal, false, &clock });
    QPromise<int> work;
    work.start();
    std::optional<TrashRun::Recorder> recorder;
    ASSERT_TRUE(run.start<int>(
        [&](TrashRun::Recorder given) {
            recorder = given;
            return work.future();
        },
        [](const int&, const QList<TrashRun::Pair>& pairs) {
            return TrashRun::Tally { 10, pairs.size(), {} };
        },
        {}, {}));
    // The work function is called inside start(), so the recorder is here before any event is
    // processed.
    ASSERT_TRUE(recorder);
    const QDateTime began = clock.now();
    ASSERT_TRUE(recorder->moveThrough(
        "/Users/tester/a", [](const QByteArray&) { return landsAt("/Users/tester/.Trash/a"); }));
    // The clean takes ten minutes.
    clock.advance(std::chrono::minutes(10));
    work.addResult(1);
    work.finish();
    // Bounds the loop, so that a run that never ends fails the check below instead of hanging the
    // test.
    const QDeadlineTimer bound(60'000);
    while (run.running() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(run.running());

    ASSERT_EQ(journal.entries().size(), 1);
    // The move was made at the start and the clock then advanced ten minutes, so an entry dated by
    // the move or by the start would be 600 seconds early.
    EXPECT_EQ(journal.entries().first().date, began.addSecs(600));
    // A second journal opened on the same folder reads what was written, not what the first one
    // holds in memory.
    EXPECT_EQ(CleanupJournal(journal.folder()).entries().first().date, began.addSecs(600))
        << "as saved";
}

// A run of one item through a journal, its work ended by the test.
struct OneItemRun {
    // The order matters: the journal lies in this folder and the run keeps a pointer to the
    // journal, so each is declared after what it uses and destroyed before it.
    QTemporaryDir dir;
    CleanupJournal journal { dir.filePath(QStringLiteral("journal")) };
    TrashRun run { QStringLiteral("junk"), QStringLiteral("trash"), { nullptr, &journal } };
    QPromise<int> work;
    // Stays empty until the run calls its end handler, so having a value is the sign that the run
    // is over.
    std::optional<TrashRun::Moves> ended;

    // True only if the run started, handed over its recorder and took the move. The promise is
    // still open then, so the run goes on until finishWork().
    bool startAndMove()
    {
        work.start();
        std::optional<TrashRun::Recorder> recorder;
        const bool started = run.start<int>(
            [&](TrashRun::Recorder given) {
                recorder = given;
                return work.future();
            },
            [](const int&, const QList<TrashRun::Pair>& pairs) {
                return TrashRun::Tally { 10, pairs.size(), {} };
            },
            {}, [this](const int&, const TrashRun::Moves& moves) { ended = moves; });
        return started && recorder
            && recorder->moveThrough("/Users/tester/a",
                [](const QByteArray&) { return landsAt("/Users/tester/.Trash/a"); });
    }
    void finishWork()
    {
        work.addResult(1);
        work.finish();
    }
    // The files of cleans in progress, found by their prefix in the journal's folder. One is there
    // while a run's entry is not yet on disk.
    QStringList records() const
    {
        return QDir(journal.folder())
            .entryList({ CleanupInProgress::filePrefix() + u'*' }, QDir::Files);
    }
};

TEST(TrashRunTest, ARunEndsOnceItsEntryIsOnDisk)
{
    OneItemRun one;
    // Set up before the work ends, so that the save cannot slip past it.
    HeldSave held(one.journal);
    ASSERT_TRUE(one.startAndMove());
    one.finishWork();
    ASSERT_TRUE(QTest::qWaitFor([&held] { return held.reached(); }, 60'000));
    // The save has been reached and is held. Processing events here gives the run a chance to end
    // too early, which the next checks would catch.
    QCoreApplication::processEvents();
    EXPECT_TRUE(one.run.running()) << "the entry is not on disk yet";
    EXPECT_FALSE(one.ended);
    EXPECT_EQ(one.records().size(), 1);

    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&one] { return one.ended.has_value(); }, 60'000));
    EXPECT_FALSE(one.run.running());
    ASSERT_TRUE(one.ended->entry);
    EXPECT_FALSE(one.ended->notRecorded);
    EXPECT_TRUE(one.records().isEmpty());
    // The saved journal and the one in memory must agree once the run has ended.
    EXPECT_EQ(CleanupJournal(one.journal.folder()).entries(), one.journal.entries());
}

// What a forked child found wrong, one word for each check that failed.
struct Faults {
    // A failure noted by the test framework inside the child would stay in the child's memory, so
    // the checks are gathered as words and returned. Empty text means that each check held.
    QByteArray found;
    void check(bool holds, const char* what)
    {
        if (!holds)
            found += QByteArray(what) + ' ';
    }
};

// Gives up after a minute without saying so; the caller has to check the condition again
// afterwards.
void waitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer bound(60'000);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Files may grow no further, as on a full disk: the screen is told the clean could not be
// written down, the entry can still be undone, and its record waits for the next start.
TEST(TrashRunTest, AnEntryThatCannotBeSavedIsToldAsNotRecordedAndKeepsItsRecord)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const auto found = ForkedChild::run([] { return true; },
        [] {
            Faults faults;
            OneItemRun one;
            faults.check(one.startAndMove(), "moved");
            ::signal(SIGXFSZ, SIG_IGN);
            // A write past this limit raises SIGXFSZ, which would end the process; with the signal
            // ignored, the write fails with EFBIG instead. The limit comes after startAndMove(),
            // so the record of the clean is already on disk, and it binds the whole process, hence
            // the child.
            const rlimit none { 0, 0 };
            faults.check(::setrlimit(RLIMIT_FSIZE, &none) == 0, "limited");
            one.finishWork();
            waitFor([&one] { return one.ended.has_value(); });
            faults.check(one.ended && one.ended->notRecorded == Platform::systemErrorText(EFBIG),
                "told-why");
            faults.check(one.ended && one.ended->entry, "entry-handed");
            faults.check(one.journal.entries().size() == 1, "entry-kept");
            faults.check(one.records().size() == 1, "record-kept");
            one.dir.remove();
            return faults.found;
        });
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, QByteArray());
}

// The wind-down of a quit waits for a save under way (in a child: it winds its process down).
TEST(TrashRunTest, AWindDownWaitsForTheJournalsSaveUnderWay)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const auto found = ForkedChild::run([] { return true; },
        [] {
            Faults faults;
            OneItemRun one;
            HeldSave held(one.journal);
            faults.check(one.startAndMove(), "moved");
            one.finishWork();
            waitFor([&held] { return held.reached(); });
            bool quit = false;
            TrashRun::windDownThen([&quit] { quit = true; });
            // Gives a wind-down that does not wait the chance to call back; the save is still
            // held, so the flag must stay false.
            QCoreApplication::processEvents();
            faults.check(!quit, "waited");
            held.letGo();
            waitFor([&quit] { return quit; });
            faults.check(quit && one.ended && one.ended->entry, "ended");
            faults.check(CleanupJournal(one.journal.folder()).entries().size() == 1, "on-disk");
            one.dir.remove();
            return faults.found;
        });
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, QByteArray());
}

} // namespace
