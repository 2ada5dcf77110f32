#include "Services/Core/CleanupInProgress.h"

#include "Platform/Paths.h"
#include "Platform/Seam.h"
#include "Services/Core/CleanupJournal.h"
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

#include <fcntl.h>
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
