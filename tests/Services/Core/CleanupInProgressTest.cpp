#include "Services/Core/CleanupInProgress.h"

#include "Platform/Paths.h"
#include "Platform/Seam.h"
#include "Services/Core/CleanupJournal.h"
#include "support/ForkedChild.h"
#include "support/JournalSaves.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Runs that record their moves beside the journal, ended before they could write their
// entry, and the journal that takes them in at its next start.
class CleanupInProgressTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    QString folder = mac.root() + QStringLiteral("/journal");
    QDateTime date = QDateTime::fromSecsSinceEpoch(1'750'000'000, QTimeZone::utc());

    CleanupInProgressTest() { QDir().mkpath(folder); }

    // Moves a file made below the home into its Trash by rename, as the Trash does.
    std::pair<QByteArray, QByteArray> moved(const QByteArray& relative, const QByteArray& contents)
    {
        const QByteArray from = QFile::encodeName(mac.home()) + '/' + relative;
        QDir().mkpath(QFileInfo(QFile::decodeName(from)).absolutePath());
        const int fd = ::open(from.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
        ::close(fd);
        const QByteArray to = QFile::encodeName(mac.folder(QStringLiteral(".Trash"))) + '/'
            + relative.mid(relative.lastIndexOf('/') + 1) + " 2";
        EXPECT_EQ(::rename(from.constData(), to.constData()), 0);
        return { from, to };
    }

    QStringList records() const
    {
        return QDir(folder).entryList({ CleanupInProgress::filePrefix() + u'*' }, QDir::Files);
    }
};

TEST_F(CleanupInProgressTest, ARunEndedBeforeItsEntryBecomesItsEntryAtTheNextStartOnce)
{
    const QUuid id = QUuid::createUuid();
    const auto [first, firstTrashed] = moved("Library/Caches/a.db", "aaaa");
    const auto [raw, rawTrashed] = moved("Library/Caches/\xff-raw", "bb");
    {
        CleanupInProgress run(folder, id, date, QStringLiteral("large"));
        run.add(first, firstTrashed);
        run.aboutToMove(raw);
        run.add(raw, rawTrashed);
        // A failed move leaves its announcement behind and nothing else.
        run.aboutToMove(QFile::encodeName(mac.inHome(QStringLiteral("Movies/missing"))));
        // The process ends here: the record is never discarded.
    }
    ASSERT_EQ(records().size(), 1);
    // The last line was cut short by the end of the process.
    {
        QFile file(QDir(folder).filePath(records().first()));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"original\":\"/Users/cut");
    }

    const CleanupJournal journal(folder);
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry& entry = journal.entries().first();
    EXPECT_EQ(entry.id, id);
    EXPECT_EQ(entry.module, QStringLiteral("large"));
    EXPECT_EQ(entry.date, date);
    EXPECT_FALSE(entry.undone);
    ASSERT_EQ(entry.moved.size(), 2);
    EXPECT_EQ(entry.moved[0].originalPath(), first);
    EXPECT_EQ(entry.moved[1].originalPath(), raw);
    EXPECT_EQ(entry.moved[1].trashedPath(), rawTrashed);
    EXPECT_EQ(entry.count, 2);
    EXPECT_EQ(entry.bytes, TestFiles::occupied(firstTrashed) + TestFiles::occupied(rawTrashed));
    EXPECT_TRUE(records().isEmpty()) << "the record goes once its entry is saved";
    EXPECT_EQ(CleanupJournal(folder).entries().size(), 1) << "and is not taken in twice";
}

TEST_F(CleanupInProgressTest, AMoveAnnouncedWhoseLineNeverCameIsFoundInTheTrashByItsFileNumber)
{
    const QByteArray original = QFile::encodeName(mac.file(QStringLiteral("Movies/film.mov"), "x"));
    const QByteArray other = QFile::encodeName(mac.file(QStringLiteral(".Trash/film.mov"), "y"));
    const QByteArray numbered = QFile::encodeName(mac.inHome(QStringLiteral(".Trash/film 2.mov")));
    {
        CleanupInProgress run(folder, QUuid::createUuid(), date, QStringLiteral("dup"));
        run.aboutToMove(original);
        // Moved under the name the Trash gives it beside one of the same name, and the
        // process ended before the move's own line.
        ASSERT_EQ(::rename(original.constData(), numbered.constData()), 0);
    }
    CleanupJournal journal(folder);
    ASSERT_EQ(journal.entries().size(), 1);
    ASSERT_EQ(journal.entries().first().moved.size(), 1);
    EXPECT_EQ(journal.entries().first().moved.first().trashedPath(), numbered)
        << "the item with its number, not the one of the same name";
    EXPECT_EQ(journal.undo(journal.entries().first().id), 1);
    EXPECT_EQ(TestFiles::read(QFile::decodeName(original)), "x");
    EXPECT_EQ(TestFiles::read(QFile::decodeName(other)), "y");
}

// A run counts the files inside a folder it moves whole: an entry taken in after the
// process ended counts them as the finished run would have, the item whose own line never
// came among them, and a line that says nothing counts its item once.
TEST_F(CleanupInProgressTest, ARunTakenInCountsWhatTheRunCountedOfEachItem)
{
    const auto [folder3, folder3Trashed] = moved("Library/Caches/three", "ccc");
    const auto [single, singleTrashed] = moved("Library/Caches/one", "a");
    const QByteArray announced = QFile::encodeName(mac.file(QStringLiteral("Movies/five"), "x"));
    {
        CleanupInProgress run(folder, QUuid::createUuid(), date, QStringLiteral("junk"));
        ASSERT_TRUE(run.aboutToMove(folder3, 3));
        ASSERT_TRUE(run.add(folder3, folder3Trashed, 3));
        ASSERT_TRUE(run.aboutToMove(single));
        ASSERT_TRUE(run.add(single, singleTrashed));
        ASSERT_TRUE(run.aboutToMove(announced, 5));
        const QByteArray trashed = QFile::encodeName(mac.inHome(QStringLiteral(".Trash/five")));
        ASSERT_EQ(::rename(announced.constData(), trashed.constData()), 0);
        // The process ends before the last move's line.
    }
    const CleanupJournal journal(folder);
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().moved.size(), 3);
    EXPECT_EQ(journal.entries().first().count, 3 + 1 + 5);
}

// A run counts the space each move frees as its module does: an entry taken in after the
// process ended counts the same, not what every moved name takes in the Trash (two names of
// one file free its bytes once, with the last). A line that says nothing of it, as a record
// of an older version, is measured where its item lies.
TEST_F(CleanupInProgressTest, ARunTakenInCountsTheBytesItsMovesFreedNotWhatItsNamesTakeInTheTrash)
{
    const QByteArray contents(20'000, 'x');
    const auto [first, firstTrashed] = moved("Documents/a/copy.bin", contents);
    const QByteArray second
        = QFile::encodeName(mac.folder(QStringLiteral("Documents/b"))) + "/copy.bin";
    const QByteArray secondTrashed = firstTrashed + "-b";
    ASSERT_EQ(::link(firstTrashed.constData(), second.constData()), 0);
    ASSERT_EQ(::rename(second.constData(), secondTrashed.constData()), 0);
    const auto [older, olderTrashed] = moved("Library/Logs/old.log", "old log");
    const QByteArray last = QFile::encodeName(mac.file(QStringLiteral("Movies/clip.mov"), "clip"));
    {
        CleanupInProgress run(folder, QUuid::createUuid(), date, QStringLiteral("dup"));
        ASSERT_TRUE(run.aboutToMove(first, 1, 0));
        ASSERT_TRUE(run.add(first, firstTrashed, 1, 0));
        ASSERT_TRUE(run.aboutToMove(second, 1, 20'000));
        ASSERT_TRUE(run.add(second, secondTrashed, 1, 20'000));
        ASSERT_TRUE(run.add(older, olderTrashed));
        ASSERT_TRUE(run.aboutToMove(last, 1, 4));
        const QByteArray trashed = QFile::encodeName(mac.inHome(QStringLiteral(".Trash/clip.mov")));
        ASSERT_EQ(::rename(last.constData(), trashed.constData()), 0);
        // The process ends before the last move's line.
    }
    const CleanupJournal journal(folder);
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().moved.size(), 4);
    EXPECT_EQ(journal.entries().first().bytes, 20'000 + TestFiles::occupied(olderTrashed) + 4);
}

// Made and locked in one step: a copy starting in the instant after the record is made, before
// its first line, takes it for neither a finished run nor an empty one, and the run's moves
// after that instant are in the journal once the run is killed.
TEST_F(CleanupInProgressTest, ARecordJustMadeIsLockedSoACopyStartingThenLeavesItToItsRun)
{
    const QByteArray original
        = QFile::encodeName(mac.file(QStringLiteral("Library/Caches/app/cache.db"), "cache"));
    const QByteArray trashed
        = QFile::encodeName(mac.folder(QStringLiteral(".Trash"))) + "/cache.db";
    const QUuid id = QUuid::createUuid();
    int named[2];
    int go[2];
    ASSERT_EQ(::pipe2(named, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t run = ::fork();
    if (run == 0) {
        CleanupInProgress record(folder, id, date, QStringLiteral("junk"));
        char signal = 'n';
        record.holdWhenNamedWith([&signal, &named, &go] {
            if (::write(named[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1)
                ::_exit(2);
        });
        const bool moved = record.aboutToMove(original, 1, 5)
            && ::rename(original.constData(), trashed.constData()) == 0
            && record.add(original, trashed, 1, 5);
        // Killed before its entry: its record is all that tells of the move.
        if (moved)
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    ASSERT_GT(run, 0);
    ::close(named[1]);
    ::close(go[0]);
    char signal = 0;
    ASSERT_EQ(::read(named[0], &signal, 1), 1) << "the run never made its record";
    ASSERT_EQ(records().size(), 1);
    EXPECT_TRUE(CleanupJournal(folder).entries().isEmpty());
    EXPECT_EQ(records().size(), 1) << "the record of a run under way stays where it is";
    ASSERT_EQ(::write(go[1], &signal, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run moved its item";
    ::close(named[0]);
    ::close(go[1]);

    const CleanupJournal restarted(folder);
    ASSERT_EQ(restarted.entries().size(), 1) << "the killed run's move is in the journal";
    EXPECT_EQ(restarted.entries().first().id, id);
    EXPECT_EQ(restarted.entries().first().moved,
        QList { CleanupEntry::Moved::fromNative(original, trashed) });
    EXPECT_TRUE(records().isEmpty());
}

// Two copies clean the same item at once: both announce it, one moves it, and the other,
// whose move failed, is killed before it hears so. Its record does not take the item from the
// Trash where the first copy's record or entry names it, whether that copy still runs when
// the record is taken in or has finished.
TEST_F(CleanupInProgressTest, AnItemAnotherCopyMovedIsNotTakenInByTheCopyWhoseMoveOfItFailed)
{
    for (const bool stillRuns : { true, false }) {
        SCOPED_TRACE(stillRuns ? "the other copy still runs" : "the other copy has finished");
        const QString name = QStringLiteral("shared-%1.db").arg(stillRuns);
        const QByteArray original
            = QFile::encodeName(mac.file(QStringLiteral("Library/Caches/app/") + name, "cache"));
        const QByteArray trashed
            = QFile::encodeName(mac.folder(QStringLiteral(".Trash")) + u'/' + name);
        CleanupJournal journal(folder);
        const auto failed = ForkedChild::run([] { return true; },
            [this, &original] {
                CleanupInProgress record(folder, QUuid::createUuid(), date, QStringLiteral("junk"));
                if (record.aboutToMove(original, 1, 5))
                    ::kill(::getpid(), SIGKILL);
                return QByteArray("not announced");
            });
        EXPECT_FALSE(failed) << "the copy whose move failed was killed";
        ASSERT_EQ(records().size(), 1);

        const auto mover = std::make_shared<CleanupInProgress>(
            folder, QUuid::createUuid(), date, QStringLiteral("junk"));
        ASSERT_TRUE(mover->aboutToMove(original, 1, 5));
        ASSERT_EQ(::rename(original.constData(), trashed.constData()), 0);
        ASSERT_TRUE(mover->add(original, trashed, 1, 5));
        if (!stillRuns) {
            ASSERT_TRUE(finishSaved(journal, mover, 5, 1).entry);
        }
        const auto naming = [&trashed](const CleanupJournal& journal) {
            qsizetype entries = 0;
            for (const CleanupEntry& entry : journal.entries())
                entries
                    += std::ranges::count(entry.moved, trashed, &CleanupEntry::Moved::trashedPath);
            return entries;
        };
        // A copy starts and takes in the killed copy's record.
        const auto started = ForkedChild::run([] { return true; },
            [this, &naming] { return QByteArray::number(naming(CleanupJournal(folder))); });
        ASSERT_TRUE(started);
        EXPECT_EQ(*started, stillRuns ? "0" : "1") << "the killed copy moved nothing";
        if (stillRuns) {
            ASSERT_TRUE(finishSaved(journal, mover, 5, 1).entry);
        }

        EXPECT_EQ(naming(CleanupJournal(folder)), 1) << "the item is in one entry";
        EXPECT_TRUE(records().isEmpty());
        EXPECT_EQ(journal.undo(mover->id()), 1);
        EXPECT_EQ(TestFiles::read(QFile::decodeName(original)), "cache");
    }
}

TEST_F(CleanupInProgressTest, ARunStillUnderWayOrAlreadyJournaledIsNotTakenIn)
{
    const auto [path, trashed] = moved("Library/Logs/x.log", "log");
    const auto live
        = std::make_shared<CleanupInProgress>(folder, QUuid::createUuid(), date, "junk");
    live->add(path, trashed);
    EXPECT_TRUE(CleanupJournal(folder).entries().isEmpty()) << "its own end writes its entry";
    EXPECT_EQ(records().size(), 1);

    // Saved, and ended before its record went: the entry is there once.
    CleanupJournal journal(folder);
    const auto entry = finishSaved(journal, live, 3, 1).entry;
    ASSERT_TRUE(entry);
    EXPECT_TRUE(records().isEmpty());
    const QUuid id = QUuid::createUuid();
    {
        CleanupInProgress ended(folder, id, date, QStringLiteral("junk"));
        ended.add(path, trashed);
        CleanupEntry same = *entry;
        same.id = id;
        EXPECT_TRUE(appendSaved(journal, same));
    }
    EXPECT_EQ(CleanupJournal(folder).entries().size(), 2);
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(CleanupInProgressTest, AFinishedRunWritesOneEntryOnlyWhenSomethingMoved)
{
    CleanupJournal journal(folder);
    const auto nothing
        = std::make_shared<CleanupInProgress>(folder, QUuid::createUuid(), date, "dup");
    EXPECT_FALSE(finishSaved(journal, nothing, 0, 0).entry);
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_TRUE(records().isEmpty()) << "a run that moved nothing leaves no file";

    const auto [path, trashed] = moved("Documents/copy.txt", "copy");
    const auto one = std::make_shared<CleanupInProgress>(folder, QUuid::createUuid(), date, "dup");
    one->add(path, trashed);
    const CleanupJournal::Finished finished = finishSaved(journal, one, 4, 1);
    const auto& entry = finished.entry;
    ASSERT_TRUE(entry);
    EXPECT_FALSE(finished.notSaved);
    EXPECT_EQ(entry->id, one->id());
    EXPECT_EQ(entry->bytes, 4);
    EXPECT_EQ(entry->count, 1);
    EXPECT_EQ(entry->moved, QList { CleanupEntry::Moved::fromNative(path, trashed) });
    EXPECT_EQ(CleanupJournal(folder).entries(), journal.entries()) << "saved as written";
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(CleanupInProgressTest, KeepsEveryPairOfConcurrentCleanersInTheirOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    std::optional<CleanupInProgress> run(
        std::in_place, folder, QUuid::createUuid(), date, QStringLiteral("junk"));
    std::vector<std::thread> cleaners;
    for (int t = 0; t < kThreads; ++t)
        cleaners.emplace_back([&run, t] {
            for (int i = 0; i < kEach; ++i)
                run->add(QStringLiteral("/Users/tester/%1/%2").arg(t).arg(i).toUtf8(),
                    QStringLiteral("/Users/tester/.Trash/%1-%2").arg(t).arg(i).toUtf8());
        });
    for (auto& cleaner : cleaners)
        cleaner.join();

    const auto pairs = run->pairs();
    ASSERT_EQ(pairs.size(), kThreads * kEach);
    std::vector<int> next(kThreads, 0);
    for (const auto& pair : pairs) {
        const QList<QByteArray> parts = pair.original.split('/');
        const int t = parts[3].toInt();
        const int i = parts[4].toInt();
        EXPECT_EQ(i, next[t]++);
        EXPECT_EQ(
            pair.trashed, QStringLiteral("/Users/tester/.Trash/%1-%2").arg(t).arg(i).toUtf8());
    }
    // Every line reached the record whole, in the same order.
    run.reset();
    const CleanupJournal journal(folder);
    ASSERT_EQ(journal.entries().size(), 1);
    const QList<CleanupEntry::Moved>& moved = journal.entries().first().moved;
    ASSERT_EQ(moved.size(), pairs.size());
    for (qsizetype i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(moved[i], CleanupEntry::Moved::fromNative(pairs[i].original, pairs[i].trashed));
}

} // namespace
