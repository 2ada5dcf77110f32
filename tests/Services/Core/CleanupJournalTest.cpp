/*
 * Exercises a journal of cleanups kept as one JSON file, from its stored form to undoing, totals,
 * date labels and sharing between processes. A typical test builds a throwaway home, moves files
 * into its Trash, appends an entry naming the pairs, then compares the journal in memory with a
 * second journal opened on the same folder. Saving happens off the calling thread, so a test waits
 * for the saves before it reads the file. Later tests stop a save or an undo halfway, with held
 * saves, pipes and forked children, and check what the list, the file and the records beside it
 * show at that moment.
 */
#include "Services/Core/CleanupJournal.h"

#include "Platform/Paths.h"
#include "Platform/Seam.h"
#include "Services/Core/AppLogger.h"
#include "Services/Core/CleanupInProgress.h"
#include "support/ForkedChild.h"
#include "support/JournalSaves.h"
#include "support/MacHomeBuilder.h"
#include "support/Sanitizers.h"
#include "support/TestFiles.h"
#include "support/UnwrittenFifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The zone is named rather than taken from the machine, so the summer-time cases below fall on the
// same days wherever the tests run. Leaving out the time gives noon, well away from both ends of
// the day.
QDateTime warsaw(int y, int m, int d, int h = 12, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone("Europe/Warsaw"));
}

// GoogleTest builds a new fixture for each test, so each starts with its own home and no journal.
// The journals here are handed the data folder directly; tests that also need the platform's paths
// to point into this home install them through a seam themselves.
class CleanupJournalTest : public ::testing::Test
{
protected:
    QString journalFile() const { return mac.dataFolder() + "/cleanup-journal.json"; }
    QString trash(const QString& name) const { return mac.inHome(".Trash/" + name); }

    // Puts a file at `original` (below the home) and moves it into the Trash as a cleanup
    // would, returning the pair the journal records.
    CleanupEntry::Moved trashed(const QString& original, const QByteArray& contents = "data")
    {
        const QString from = mac.file(original, contents);
        // Only the last part of the path is kept, so Library/Caches/app/cache.db lands at
        // .Trash/cache.db. Two items of the same name in one test would collide: QFile::rename
        // does not replace an existing file, and the expectation below would fail.
        const QString to = trash(QFileInfo(from).fileName());
        QDir().mkpath(QFileInfo(to).absolutePath());
        EXPECT_TRUE(QFile::rename(from, to));
        return { from, to };
    }

    // Each call makes a new random id, so two entries with equal bytes and date still differ. The
    // count is 1 however many pairs are passed; a test that depends on the count sets it
    // afterwards.
    static CleanupEntry entry(
        qint64 bytes, const QDateTime& date, QList<CleanupEntry::Moved> moved = {})
    {
        return { QUuid::createUuid(), date, QStringLiteral("junk"), bytes, std::move(moved), 1,
            false };
    }

    MacHomeBuilder mac;
};

} // namespace

TEST_F(CleanupJournalTest, WritesExactlyTheSevenMembersWithDatesSince2001)
{
    CleanupJournal journal(mac.dataFolder());
    // Given in lower case and with braces, while the file is expected to hold it in upper case and
    // without them.
    const QUuid id("{6f1c2e0a-9b3d-4c5e-8f7a-1b2c3d4e5f60}");
    // 978,307,200 seconds after 1970 is the start of 2001 in UTC, so this moment lies 1.5 seconds
    // into 2001 and must be stored as 1.5. The half second shows that milliseconds survive.
    journal.append({ id, QDateTime::fromMSecsSinceEpoch(978'307'201'500, Qt::UTC), "dup", 4096,
        { { "/Users/tester/a.bin", "/Users/tester/.Trash/a.bin" } }, 2, false });
    // The size does not fit in 32 bits. The date is 8,829 days, 8 hours and 5 minutes after the
    // start of 2001: 762,825,600 + 29,100 = 762,854,700 seconds.
    journal.append({ QUuid::createUuid(), QDateTime(QDate(2025, 3, 5), QTime(8, 5), Qt::UTC),
        "large", 9'000'000'000, {}, 0, false });

    // Without this wait the file could still be absent, or hold the first entry alone.
    journal.waitForSaves();
    const QByteArray data = TestFiles::read(journalFile());
    EXPECT_FALSE(data.contains('\n') || data.contains(": ")) << "written compactly";
    const QJsonArray array = QJsonDocument::fromJson(data).array();
    ASSERT_EQ(array.size(), 2);

    const QJsonObject first = array[0].toObject();
    // QJsonObject::keys() returns the names sorted, so this compares which members exist and says
    // nothing of their order in the file.
    EXPECT_EQ(
        first.keys(), QStringList({ "bytes", "count", "date", "id", "module", "moved", "undone" }));
    EXPECT_EQ(first["id"].toString(), "6F1C2E0A-9B3D-4C5E-8F7A-1B2C3D4E5F60");
    EXPECT_DOUBLE_EQ(first["date"].toDouble(), 1.5);
    EXPECT_EQ(first["module"].toString(), "dup");
    EXPECT_EQ(first["bytes"].toInteger(), 4096);
    EXPECT_EQ(first["count"].toInteger(), 2);
    EXPECT_TRUE(first["undone"].isBool());
    const QJsonObject moved = first["moved"].toArray().at(0).toObject();
    EXPECT_EQ(moved.keys(), QStringList({ "original", "trashed" }));
    EXPECT_EQ(moved["trashed"].toString(), "/Users/tester/.Trash/a.bin");

    EXPECT_DOUBLE_EQ(array[1].toObject()["date"].toDouble(), 762'854'700.0);
    EXPECT_EQ(array[1].toObject()["bytes"].toInteger(), 9'000'000'000);

    // What one journal writes, the next one reads back unchanged.
    CleanupJournal reopened(mac.dataFolder());
    EXPECT_EQ(reopened.entries(), journal.entries());
}

TEST_F(CleanupJournalTest, ReadsAFileAsStoredWithoutRewritingIt)
{
    // Differs from what the journal writes in several harmless ways: line breaks and spaces,
    // another order of members, an extra member, a null id and a date before 2001. All of it must
    // load, since one entry refused would make the whole file unreadable.
    const QByteArray file = R"([
        {"undone": true, "count": 3, "moved": [{"trashed": "/t/x", "original": "/o/x"}],
         "bytes": 1200, "module": "junk", "date": -86400.25,
         "id": "00000000-0000-0000-0000-000000000000", "comment": "ignored"}
    ])";
    TestFiles::write(journalFile(), file);

    CleanupJournal journal(mac.dataFolder());
    ASSERT_EQ(journal.entries().size(), 1);
    const CleanupEntry& read = journal.entries()[0];
    EXPECT_TRUE(read.id.isNull());
    // One day and a quarter of a second before 2001 is 30 December 2000, 23:59:59.750 UTC.
    // Handling the whole seconds and the fraction with different signs would end up half a second
    // late.
    EXPECT_EQ(read.date, QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC).addMSecs(-250));
    EXPECT_EQ(read.module, "junk");
    EXPECT_EQ(read.bytes, 1200);
    EXPECT_EQ(read.moved, (QList<CleanupEntry::Moved> { { "/o/x", "/t/x" } }));
    EXPECT_EQ(read.count, 3);
    EXPECT_TRUE(read.undone);
    // Compared byte for byte: a save made on load would replace this spacing with the compact form
    // and drop the extra member.
    EXPECT_EQ(TestFiles::read(journalFile()), file);
}

TEST_F(CleanupJournalTest, AnyFaultyEntryMakesTheWholeFileUnreadable)
{
    const QByteArray good = R"({"id":"6F1C2E0A-9B3D-4C5E-8F7A-1B2C3D4E5F60","date":1,)"
                            R"("module":"junk","bytes":1,"moved":[],"count":1,"undone":false})";
    const auto list = [](const QByteArray& entries) { return "[" + entries + "]"; };
    // Each fault below is one change to an entry that reads well.
    const auto with = [&](const char* from, const char* to) {
        // Works on a copy, since QByteArray::replace changes the array in place. A search text
        // that matched nothing would leave the good entry as it was, which then loads and fails
        // the test, so a mistyped fault does not pass unnoticed.
        return list(QByteArray(good).replace(from, to));
    };
    // The unchanged entry has to load first; otherwise the cases below could all be refused for a
    // reason they share rather than for the fault each one names.
    TestFiles::write(journalFile(), list(good));
    ASSERT_EQ(CleanupJournal(mac.dataFolder()).entries().size(), 1);

    // Faults of three kinds: a member missing or of the wrong type, a value of the right type that
    // does not parse, and a file that is not a complete list. In "good and bad" the sound entry is
    // refused along with its neighbour, and "an object" is a sound entry without the brackets
    // around it.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        { "no undone", with(R"(,"undone":false)", "") },
        { "no id", with(R"("id":"6F1C2E0A-9B3D-4C5E-8F7A-1B2C3D4E5F60",)", "") },
        { "bytes as text", with(R"("bytes":1)", R"("bytes":"1")") },
        { "fractional count", with(R"("count":1)", R"("count":1.5)") },
        { "date as text", with(R"("date":1)", R"("date":"2025-03-05")") },
        { "undone as number", with(R"("undone":false)", R"("undone":0)") },
        { "id not a UUID", with("6F1C2E0A-", "6F1C2E0A_") },
        { "moved pair short", with(R"("moved":[])", R"("moved":[{"original":"/a"}])") },
        { "moved not a list", with(R"("moved":[])", R"("moved":{})") },
        { "bytes not base64",
            with(R"("moved":[])",
                R"("moved":[{"original":"/a","trashed":"/b","originalBytes":"*"}])") },
        { "bytes not text",
            with(R"("moved":[])",
                R"("moved":[{"original":"/a","trashed":"/b","trashedBytes":7}])") },
        { "good and bad", list(good + "," + QByteArray(good).replace(R"(,"count":1)", "")) },
        { "an object", good },
        { "empty", "" },
        { "cut short", list(good).left(40) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFiles::write(journalFile(), c.data);
        CleanupJournal journal(mac.dataFolder());
        EXPECT_TRUE(journal.entries().isEmpty());
        EXPECT_EQ(TestFiles::read(journalFile()), c.data)
            << "an unreadable file is left alone on load";
    }
}

TEST_F(CleanupJournalTest, UnreadableFileIsKeptAsidePrivatelyBeforeTheFirstSave)
{
    // The first copy takes this plain name and later ones add a number, beginning with 2.
    const QString aside = journalFile() + ".corrupt";
    const struct {
        QByteArray garbage;
        QString kept;
        QString next;
    } runs[] = {
        { "[{\"id\":", aside, aside + ".2" },
        // A copy kept earlier is never overwritten: the next one gets a number.
        { "not json at all", aside + ".2", aside + ".3" },
    };
    // Both runs share one folder. The second writes new garbage over the journal the first one
    // saved, while the first copy is still in place, so its own copy has to go to ".corrupt.2".
    for (const auto& run : runs) {
        SCOPED_TRACE(run.garbage.constData());
        TestFiles::write(journalFile(), run.garbage);

        CleanupJournal journal(mac.dataFolder());
        journal.append(entry(10, QDateTime::currentDateTimeUtc()));
        // The second append saves over a file this journal has already made readable, so it must
        // not set another copy aside; the check of the next name below would find one.
        journal.append(entry(20, QDateTime::currentDateTimeUtc()));

        journal.waitForSaves();
        EXPECT_EQ(TestFiles::read(run.kept), run.garbage);
        EXPECT_EQ(TestFiles::permissions(run.kept), 0600);
        EXPECT_FALSE(QFile::exists(run.next)) << "only the first save keeps a copy";
        EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries(), journal.entries());
    }
    // Read again after the second run, since only then could the second copy have replaced the
    // first.
    EXPECT_EQ(TestFiles::read(aside), runs[0].garbage);
}

TEST_F(CleanupJournalTest, KeepsTheNewest200OnAppendButAllEntriesReadFromAnOlderFile)
{
    QJsonArray older;
    QList<CleanupEntry> written;
    // The dates rise by one second and the sizes by one byte, so each entry can be told from the
    // others and the file is already in order of date.
    for (int i = 0; i < 205; ++i) {
        written.append(entry(i, QDateTime::fromSecsSinceEpoch(1'700'000'000 + i, Qt::UTC)));
        older.append(written.last().toJson());
    }
    TestFiles::write(journalFile(), QJsonDocument(older).toJson());

    CleanupJournal journal(mac.dataFolder());
    ASSERT_EQ(journal.entries(), written);
    // This entry names no moved items, so nothing goes back, yet it is marked undone and saved. It
    // is also among those the append below drops, so the comparison with the untouched list still
    // holds.
    journal.undo(written[3].id);
    EXPECT_EQ(journal.entries().size(), 205) << "only an append trims";

    const CleanupEntry newest = entry(999, QDateTime::currentDateTimeUtc());
    journal.append(newest);
    ASSERT_EQ(journal.entries().size(), CleanupJournal::maxEntries);
    // 205 entries and one more make 206; keeping 200 drops the six oldest, numbers 0 to 5, and
    // number 6 comes to the front. The later append drops one more, which leaves number 7 there.
    EXPECT_EQ(journal.entries().front(), written[6]);
    EXPECT_EQ(journal.entries().back(), newest);
    journal.waitForSaves();
    EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries(), journal.entries());

    journal.append(entry(1000, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(journal.entries().size(), CleanupJournal::maxEntries);
    EXPECT_EQ(journal.entries().front(), written[7]);
}

TEST_F(CleanupJournalTest, UndoMovesItemsBackRecreatingMissingFolders)
{
    const CleanupEntry::Moved cache = trashed("Library/Caches/com.example/cache.db", "cache");
    const CleanupEntry::Moved log = trashed("Library/Logs/app.log", "log");
    // The cache's folder is gone when the undo runs, so it has to be made again before the file
    // can return. The log's folder is left standing, which covers both situations.
    QDir(mac.inHome("Library/Caches/com.example")).removeRecursively();
    // A folder moved whole is a single pair in the entry, whatever it contains, so the undo below
    // counts three items.
    mac.file("Projects/build/out/obj.o", "object");
    const QString project = mac.inHome("Projects/build");
    const CleanupEntry::Moved folder { project, trash("build") };
    // Relies on the Trash folder made by the trashed() calls above; a rename does not create the
    // folder it moves into.
    ASSERT_TRUE(QFile::rename(project, folder.trashed));

    CleanupJournal journal(mac.dataFolder());
    const CleanupEntry cleanup
        = entry(3000, QDateTime::currentDateTimeUtc(), { cache, log, folder });
    journal.append(cleanup);
    EXPECT_TRUE(journal.entries()[0].canUndo());
    // Connected after the append, so the one signal counted below is the undo's own.
    QSignalSpy changed(&journal, &CleanupJournal::entriesChanged);

    EXPECT_EQ(journal.undo(cleanup.id), 3);
    EXPECT_EQ(TestFiles::read(cache.original), "cache");
    EXPECT_EQ(TestFiles::read(log.original), "log");
    EXPECT_EQ(TestFiles::read(project + "/out/obj.o"), "object");
    for (const auto& item : { cache, log, folder })
        EXPECT_FALSE(QFileInfo::exists(item.trashed)) << item.trashed.toStdString();

    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(journal.entries()[0].undone);
    EXPECT_FALSE(journal.entries()[0].canUndo());
    journal.waitForSaves();
    EXPECT_TRUE(CleanupJournal(mac.dataFolder()).entries()[0].undone) << "undo is saved";

    // The logger has to put out what it still holds before its file is read. The pattern looks for
    // one line anywhere in the log, with any entry id but with exactly three items restored.
    AppLogger::shared().flush();
    const QString logText = QString::fromUtf8(TestFiles::read(AppLogger::shared().logPath()));
    EXPECT_TRUE(logText.contains(
        QRegularExpression(R"(\[INFO\] \[trash\] cleanup undo entry=\S+ restored=3\n)")));
}

TEST_F(CleanupJournalTest, UndoBringsBackNamesThatAreNotTextByTheirBytesAfterAReload)
{
    // Paths are handled as bytes and passed straight to the system calls, because a QString cannot
    // carry a name that is not valid UTF-8 and give the same bytes back.
    const QByteArray home = QFile::encodeName(mac.home());
    const QByteArray trashFolder = QFile::encodeName(mac.folder(".Trash"));
    mac.folder("Library/Caches");
    struct Name {
        QByteArray bytes;
        // The first name begins with bytes that do not occur in UTF-8. The second ends in the
        // first byte of a two-byte character whose other byte is missing. The third holds such a
        // character complete, so its text converts back to the same bytes.
        bool keptBeside; // the text alone would not give the bytes back
    } const names[] = {
        { "\xff\xfe-not-utf8.cache", true },
        { "cut-\xc4", true },
        { "plain-\xc4\x85.cache", false },
    };
    QList<CleanupEntry::Moved> moved;
    for (const Name& name : names) {
        const QByteArray original = home + "/Library/Caches/" + name.bytes;
        // Folders serve as the items, since one call creates an item with an arbitrary byte name.
        ASSERT_EQ(::mkdir(original.constData(), 0755), 0);
        const QByteArray inTrash = trashFolder + '/' + name.bytes;
        ASSERT_EQ(::rename(original.constData(), inTrash.constData()), 0);
        // The pair keeps its text and, only where that text would not convert back, the raw bytes
        // beside it. The path functions must return the exact bytes in either case, so callers
        // need not know which kind of name they hold.
        moved << CleanupEntry::Moved::fromNative(original, inTrash);
        EXPECT_EQ(moved.back().originalPath(), original);
        EXPECT_EQ(moved.back().trashedPath(), inTrash);
        EXPECT_EQ(moved.back().nativeOriginal.isEmpty(), !name.keptBeside);
    }
    const CleanupEntry cleanup = entry(100, QDateTime::currentDateTimeUtc(), moved);
    // The temporary journal ends with this statement, and the file is read right after it, so its
    // destruction must leave the save finished.
    CleanupJournal(mac.dataFolder()).append(cleanup);

    // Only the names whose text is not their bytes carry them in the file.
    const QJsonArray written = QJsonDocument::fromJson(TestFiles::read(journalFile()))
                                   .array()[0]
                                   .toObject()[QLatin1String("moved")]
                                   .toArray();
    ASSERT_EQ(written.size(), 3);
    for (qsizetype i = 0; i < written.size(); ++i)
        EXPECT_EQ(
            written[i].toObject().contains(QLatin1String("originalBytes")), names[i].keptBeside);

    // The undo works from what was read back, so the raw bytes must have come through the file and
    // not from the pairs still in memory here.
    CleanupJournal reloaded(mac.dataFolder());
    ASSERT_EQ(reloaded.entries().size(), 1);
    EXPECT_EQ(reloaded.entries()[0].moved, moved);
    EXPECT_TRUE(reloaded.entries()[0].canUndo());
    EXPECT_EQ(reloaded.undo(cleanup.id), 3);
    for (const Name& name : names) {
        SCOPED_TRACE(name.bytes.toHex().toStdString());
        // Checked by bytes as well: going through a QString would look for a differently encoded
        // name and miss the first two items.
        EXPECT_TRUE(TestFiles::existsRaw(home + "/Library/Caches/" + name.bytes));
        EXPECT_FALSE(TestFiles::existsRaw(trashFolder + '/' + name.bytes));
    }
}

TEST_F(CleanupJournalTest, UndoNeverReplacesAnItemAndSkipsWhatLeftTheTrash)
{
    // Four items, each in its own situation: gone from the Trash, its place taken by a new file,
    // its place taken by a link, and free to return. One undo meets all four, so a failure on one
    // must not stop the ones after it.
    const CleanupEntry::Moved emptied = trashed("Library/Caches/gone.tmp");
    QFile::remove(emptied.trashed);
    const CleanupEntry::Moved recreated = trashed("Library/Caches/again.tmp", "old");
    mac.file("Library/Caches/again.tmp", "new");
    const CleanupEntry::Moved linkInPlace = trashed("Library/Caches/link.tmp", "kept");
    // The link leads nowhere, so a plain existence check, which follows links, would report the
    // place as free and the undo would replace the link.
    mac.symlink("Library/Caches/link.tmp", "/nonexistent/target");
    const CleanupEntry::Moved free = trashed("Library/Caches/free.tmp", "free");

    CleanupJournal journal(mac.dataFolder());
    const CleanupEntry cleanup
        = entry(40, QDateTime::currentDateTimeUtc(), { emptied, recreated, linkInPlace, free });
    journal.append(cleanup);

    EXPECT_EQ(journal.undo(cleanup.id), 1);
    EXPECT_EQ(TestFiles::read(free.original), "free");
    EXPECT_EQ(TestFiles::read(recreated.original), "new");
    EXPECT_EQ(TestFiles::read(recreated.trashed), "old");
    EXPECT_TRUE(QFileInfo(linkInPlace.original).isSymLink()) << "a dangling link is an item too";
    EXPECT_EQ(TestFiles::read(linkInPlace.trashed), "kept");
    EXPECT_FALSE(QFileInfo::exists(emptied.original));
}

TEST_F(CleanupJournalTest, UndoNeverFollowsAFolderSwappedForALink)
{
    // Kept until the test ends, so that code asking for the platform's paths is given those of the
    // built home.
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    // Moves the real folder aside and puts a link under its name. An assertion that fails in here
    // returns from the lambda alone, not from the test, which then goes on to the checks of the
    // undo.
    const auto swapForLink = [this](const QString& folder, const QString& target) {
        const QString absolute = mac.inHome(folder);
        ASSERT_TRUE(QDir().rename(absolute, absolute + ".moved"));
        ASSERT_TRUE(QFile::link(mac.folder(target), absolute));
    };
    struct Case {
        const char* what;
        QString original;
        std::function<void()> swap;
    };
    // The first two cases redirect where the item would go, the last where it comes from. There
    // the decoy bears the item's name, so an undo that followed the link would move a stranger's
    // file into Downloads.
    const Case cases[] = {
        { "the item's own folder", "Library/Caches/app/cache.db",
            [&] { swapForLink("Library/Caches/app", "/Library/LaunchDaemons"); } },
        { "a folder higher up", "Library/Logs/app/run.log",
            [&] { swapForLink("Library/Logs", "/Library/LaunchAgents"); } },
        { "the Trash", "Downloads/setup.pkg",
            [&] {
                mac.file("Documents/decoy/setup.pkg", "decoy");
                swapForLink(".Trash", "Documents/decoy");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(mac.inHome(".Trash")); // a link left by the case before
        // Run after the link is removed, so that it clears a real Trash and does not reach through
        // a link into the folder behind it. For a real folder the removal above simply fails, and
        // this line does the work.
        QDir(mac.inHome(".Trash")).removeRecursively();
        const CleanupEntry::Moved moved = trashed(c.original, "mine");
        mac.folder(QFileInfo(c.original).path());
        // The swap comes after the item was trashed, so the entry holds paths that were right when
        // recorded and now lead elsewhere.
        c.swap();

        CleanupJournal journal(mac.dataFolder());
        const CleanupEntry cleanup = entry(4, QDateTime::currentDateTimeUtc(), { moved });
        journal.append(cleanup);
        EXPECT_EQ(journal.undo(cleanup.id), 0);
        // This check follows links, so it would also find an item that had been moved through the
        // link into the other folder.
        EXPECT_FALSE(QFileInfo::exists(moved.original));
        for (const char* target : { "/Library/LaunchDaemons", "/Library/LaunchAgents" })
            EXPECT_EQ(QDir(mac.system(target)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                QStringList());
        // The decoy appears only with the last case. Before that there is nothing to read, and the
        // expected content is empty too.
        EXPECT_EQ(TestFiles::read(mac.inHome("Documents/decoy/setup.pkg")),
            QFileInfo::exists(mac.inHome("Documents/decoy")) ? QByteArray("decoy") : QByteArray());
    }
}

TEST_F(CleanupJournalTest, UndoOfAnEmptiedTrashStillMarksTheEntryUndoneOnce)
{
    const CleanupEntry::Moved a = trashed("Downloads/a.dmg");
    const CleanupEntry::Moved b = trashed("Downloads/b.dmg");
    QDir(mac.inHome(".Trash")).removeRecursively();

    CleanupJournal journal(mac.dataFolder());
    const CleanupEntry cleanup = entry(500, QDateTime::currentDateTimeUtc(), { a, b });
    journal.append(cleanup);
    // With nothing left in the Trash there is nothing to offer, although the entry is not yet
    // marked undone.
    EXPECT_FALSE(journal.entries()[0].canUndo());

    // No item comes back, but none is left to bring back either, so the entry is closed. That
    // differs from an undo that leaves items in the Trash, after which the entry stays open.
    EXPECT_EQ(journal.undo(cleanup.id), 0);
    EXPECT_TRUE(journal.entries()[0].undone);
    EXPECT_FALSE(journal.entries()[0].canUndo());
    journal.waitForSaves();
    EXPECT_TRUE(CleanupJournal(mac.dataFolder()).entries()[0].undone);

    // Neither a second undo nor an unknown identifier changes anything.
    const QByteArray saved = TestFiles::read(journalFile());
    QSignalSpy changed(&journal, &CleanupJournal::entriesChanged);
    EXPECT_EQ(journal.undo(cleanup.id), 0);
    EXPECT_EQ(journal.undo(QUuid::createUuid()), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(TestFiles::read(journalFile()), saved);
}

TEST_F(CleanupJournalTest, CanUndoWhileAnyItemIsStillInTheTrash)
{
    const CleanupEntry::Moved gone = trashed("a.txt");
    const CleanupEntry::Moved there = trashed("b.txt");
    QFile::remove(gone.trashed);
    // No journal is involved: the entry itself looks at the disk, and one of its two files still
    // in the Trash is enough.
    CleanupEntry cleanup = entry(1, QDateTime::currentDateTimeUtc(), { gone, there });
    EXPECT_TRUE(cleanup.canUndo());
    // The mark decides before the disk does: b.txt is still in the Trash, yet an undone entry
    // cannot be undone again.
    cleanup.undone = true;
    EXPECT_FALSE(cleanup.canUndo());
    EXPECT_FALSE(entry(1, QDateTime::currentDateTimeUtc()).canUndo()) << "nothing was moved";
}

TEST_F(CleanupJournalTest, TotalsAndLastCleanupLeaveUndoneEntriesOut)
{
    CleanupJournal journal(mac.dataFolder());
    // A journal without entries gives a total of zero and no last cleanup, the same answers as
    // when all its entries are undone, checked at the end.
    EXPECT_EQ(journal.totalReclaimed(), 0);
    EXPECT_FALSE(journal.lastCleanup());

    const CleanupEntry early = entry(100, warsaw(2025, 3, 1));
    // Newest by date and appended in the middle, so a last cleanup that ignored the undone mark,
    // or simply took the end of the list, would be wrong.
    const CleanupEntry latestButUndone = entry(50, warsaw(2025, 3, 9));
    const CleanupEntry tiedFirst = entry(30, warsaw(2025, 3, 5));
    const CleanupEntry tiedSecond = entry(20, warsaw(2025, 3, 5));
    for (const auto& e : { early, latestButUndone, tiedFirst, tiedSecond })
        journal.append(e);
    journal.undo(latestButUndone.id);

    // 100 + 30 + 20, without the 50 that was undone. Of the two entries with the same date, the
    // one appended first is returned.
    EXPECT_EQ(journal.totalReclaimed(), 150);
    EXPECT_EQ(journal.lastCleanup(), tiedFirst);

    for (const auto& e : { early, tiedFirst, tiedSecond })
        journal.undo(e.id);
    EXPECT_EQ(journal.totalReclaimed(), 0);
    EXPECT_FALSE(journal.lastCleanup());
}

TEST_F(CleanupJournalTest, TheTotalStopsAtTheLargestNumberInsteadOfWrapping)
{
    // The largest value is 2^63 - 1. Half of it, rounded down, plus one is 2^62, and two of those
    // make 2^63, one byte too many. The last case adds up to the limit exactly, so it must come
    // out right without being cut.
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    struct Case {
        const char* what;
        std::vector<qint64> entries;
        qint64 total;
    };
    const Case cases[] = {
        { "two halves and one byte more", { most / 2 + 1, most / 2 + 1 }, most },
        { "the largest and one byte", { most, 1 }, most },
        { "the largest twice", { most, most }, most },
        { "just below the largest", { most - 1, 1 }, most },
    };
    for (const Case& c : cases) {
        CleanupJournal journal(mac.dataFolder());
        for (const qint64 bytes : c.entries)
            journal.append(entry(bytes, warsaw(2025, 3, 1)));
        EXPECT_EQ(journal.totalReclaimed(), c.total) << c.what;
        // The next case starts from the same file.
        const QList<CleanupEntry> appended = journal.entries();
        // Walks a copy, since each undo changes the journal's own list. Undoing takes the entries
        // out of the next case's total though they stay in the file; those undone in earlier cases
        // are passed over again without effect.
        for (const CleanupEntry& e : appended)
            journal.undo(e.id);
    }
}

TEST_F(CleanupJournalTest, RelativeLabelCountsLocalCalendarDaysBeforeNow)
{
    const QDateTime now = warsaw(2025, 3, 12, 10, 0);
    // Whole calendar days decide, not hours. 6 March at 0:00 and 5 March at 23:59 are a minute
    // apart, but the first lies six days back and still gets a count, while the second lies seven
    // back and gets its date. A time later today than now still reads as today, and hours and days
    // carry no leading zero.
    const struct {
        QDateTime date;
        QDateTime now;
        const char* label;
    } cases[] = {
        { warsaw(2025, 3, 12, 9, 5), now, "dziś o 9:05" },
        { warsaw(2025, 3, 12, 0, 0), now, "dziś o 0:00" },
        { warsaw(2025, 3, 12, 23, 59), now, "dziś o 23:59" },
        { warsaw(2025, 3, 11, 23, 59), now, "wczoraj" },
        { warsaw(2025, 3, 11, 0, 0), now, "wczoraj" },
        { warsaw(2025, 3, 10, 23, 59), now, "2 dni temu" },
        { warsaw(2025, 3, 6, 0, 0), now, "6 dni temu" },
        { warsaw(2025, 3, 5, 23, 59), now, "5.03.2025" },
        { warsaw(2024, 12, 31, 8, 0), now, "31.12.2024" },
        // Days are the user's local ones: in UTC both of these lie on the 12th.
        { QDateTime(QDate(2025, 3, 12), QTime(22, 0), Qt::UTC),
            QDateTime(QDate(2025, 3, 12), QTime(23, 30), Qt::UTC), "wczoraj" },
        // Across the change to summer time a day has 23 hours and still counts as one.
        { warsaw(2025, 3, 29, 12, 0), warsaw(2025, 3, 31, 11, 0), "2 dni temu" },
        { warsaw(2025, 10, 20, 23, 0), warsaw(2025, 10, 27, 0, 30), "20.10.2025" },
        // Entries written before the clock was set back lie in the future.
        { warsaw(2025, 3, 13, 8, 0), now, "13.03.2025" },
    };
    // In the summer-time cases elapsed hours mislead. From 29 March 12:00 to 31 March 11:00 only
    // 46 hours pass, less than two full days, yet two dates change. From 20 October 23:00 to 27
    // October 0:30 there are six days and two and a half hours, yet seven dates change, so the
    // date is shown. The two UTC times read 23:00 on the 12th and 0:30 on the 13th in a zone one
    // hour ahead.
    for (const auto& c : cases)
        EXPECT_EQ(CleanupJournal::relativeLabel(c.date, c.now), QString::fromUtf8(c.label))
            << c.date.toString(Qt::ISODate).toStdString() << " vs "
            << c.now.toString(Qt::ISODate).toStdString();
}

// Needs no fixture, since the journal is built without a folder and has to find its own through
// the platform's paths. The second round reports no support folder, and the same path must then be
// worked out from the home.
TEST(CleanupJournalFolder, LivesInOrveluneBelowTheApplicationSupportFolder)
{
    for (const bool reportsSupportFolder : { true, false }) {
        SCOPED_TRACE(reportsSupportFolder);
        MacHomeBuilder mac;
        auto paths = mac.paths();
        if (!reportsSupportFolder)
            paths->applicationSupportFolder.clear();
        Platform::ScopedSeam<Platform::Paths> seam(paths);

        CleanupJournal journal;
        EXPECT_EQ(journal.filePath(),
            mac.home() + "/Library/Application Support/Orvelune/cleanup-journal.json");
        // Checked right after construction, with nothing appended: the folder must already be
        // there before the first save.
        EXPECT_TRUE(QFileInfo(QFileInfo(journal.filePath()).absolutePath()).isDir());
    }
}

TEST_F(CleanupJournalTest, AnUndoInTheBackgroundReadsAsRunningAtOnceAndRunsOnlyOnce)
{
    QList<CleanupEntry::Moved> moved;
    for (int i = 0; i < 200; ++i)
        moved << trashed("Library/Caches/many/f" + QString::number(i), "x");
    CleanupJournal journal(mac.dataFolder());
    const CleanupEntry cleanup = entry(200, QDateTime::currentDateTimeUtc(), moved);
    journal.append(cleanup);
    QSignalSpy changed(&journal, &CleanupJournal::entriesChanged);

    std::vector<QList<CleanupEntry::Moved>> answers;
    const auto done
        = [&answers](const QList<CleanupEntry::Moved>& back) { answers.push_back(back); };
    // The checks up to the wait rely on the undo's end being delivered through the event loop,
    // which does not run until then. However quickly the files move, the entry reads as running
    // and not yet undone in between.
    ASSERT_TRUE(journal.undoInBackground(cleanup.id, done));
    EXPECT_TRUE(journal.isUndoing(cleanup.id));
    EXPECT_EQ(changed.count(), 1) << "the views hear of it before any item moves back";
    EXPECT_FALSE(journal.entries()[0].undone);
    EXPECT_FALSE(journal.undoInBackground(cleanup.id, done)) << "a second press starts nothing";
    EXPECT_EQ(journal.undo(cleanup.id), 0) << "nor does the immediate undo meanwhile";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 60'000));
    EXPECT_FALSE(journal.isUndoing(cleanup.id));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], moved);
    for (const CleanupEntry::Moved& item : moved)
        EXPECT_TRUE(QFileInfo::exists(item.original)) << item.original.toStdString();
    EXPECT_TRUE(journal.entries()[0].undone);
    journal.waitForSaves();
    EXPECT_TRUE(CleanupJournal(mac.dataFolder()).entries()[0].undone) << "undo is saved";
    // One signal when the undo began and one when it ended; the refused calls in between added
    // none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(journal.undoInBackground(cleanup.id, done)) << "an undone entry stays undone";
    EXPECT_FALSE(journal.undoInBackground(QUuid::createUuid(), done));
    // Gives a callback wrongly queued by the refused calls a chance to arrive before the answers
    // are counted again.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(CleanupJournalTest, TwoCopiesSharingTheFileLoseNoEntryOfEither)
{
    // A second copy of the program in another process, which the single-instance lock did
    // not see: it reads the file, is held while this copy appends, then appends its own.
    const QDateTime start = warsaw(2025, 3, 5);
    CleanupJournal mine(mac.dataFolder());
    const CleanupEntry first = entry(1, start);
    // On disk before the fork, because the child expects to find exactly this one entry when it
    // loads.
    ASSERT_TRUE(appendSaved(mine, first));
    // Made before the fork so that both processes know the same random id; made in the child, it
    // could not be compared here.
    const CleanupEntry theirs = entry(2, start.addSecs(20));
    // Two pipes set the order: the child writes to the first once it has loaded the file, and
    // reads from the second until this process has saved its own entry.
    int loaded[2];
    int go[2];
    ASSERT_EQ(::pipe2(loaded, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        CleanupJournal copy(mac.dataFolder());
        char signal = 'l';
        bool ok = copy.entries().size() == 1 && ::write(loaded[1], &signal, 1) == 1
            && ::read(go[0], &signal, 1) == 1;
        // By now the file holds two entries while this copy's list still has one. Writing out that
        // list plus its own entry would lose the other process's, so the save has to take in what
        // is on disk.
        ok = ok && appendSaved(copy, theirs);
        ::_exit(ok ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    ::close(loaded[1]);
    ::close(go[0]);
    char signal = 0;
    // This process has closed its own writing end, so if the child dies before loading, the read
    // returns 0 and the assertion fails instead of blocking.
    ASSERT_EQ(::read(loaded[0], &signal, 1), 1);
    const CleanupEntry second = entry(3, start.addSecs(10));
    EXPECT_TRUE(appendSaved(mine, second));
    ASSERT_EQ(::write(go[1], &signal, 1), 1);
    int status = 0;
    // The child answers through its exit status, since an expectation failing there would not be
    // counted in this process. It leaves by _exit, which skips the exit handlers and static
    // destructors inherited from the parent.
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ::close(loaded[0]);
    ::close(go[1]);

    // This copy's next save keeps the other's entry, in the order of their dates.
    const CleanupEntry third = entry(4, start.addSecs(30));
    EXPECT_TRUE(appendSaved(mine, third));
    // Sorted by date, 0, 10, 20 and 30 seconds after the start, although the entry at 20 was
    // written by the other copy. The journal in memory must show the merged list as well, not only
    // the file.
    const QList<CleanupEntry> expected { first, second, theirs, third };
    EXPECT_EQ(mine.entries(), expected);
    EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries(), expected);
}

// FIFOs placed under the journal's names: opened as files they held the start for ever.
TEST_F(CleanupJournalTest, AFifoInPlaceOfTheJournalOrARunsRecordIsNotWaitedFor)
{
    // The folder has to exist before a FIFO can be made in it.
    ASSERT_TRUE(QDir().mkpath(mac.dataFolder()));
    UnwrittenFifo journalFifo(journalFile());
    // Named as the record of a run would be, so the journal comes across it when it looks for
    // records on loading. Opening a FIFO to read normally blocks until something opens it to
    // write, and here nothing does.
    UnwrittenFifo recordFifo(mac.dataFolder() + "/" + CleanupInProgress::filePrefix()
        + QUuid::createUuid().toString(QUuid::WithoutBraces));
    ASSERT_TRUE(journalFifo.made());
    ASSERT_TRUE(recordFifo.made());

    CleanupJournal journal(mac.dataFolder());
    EXPECT_TRUE(journal.entries().isEmpty());
    EXPECT_FALSE(journalFifo.wasWaitedOn());
    EXPECT_FALSE(recordFifo.wasWaitedOn());

    // The FIFO is kept aside like any unreadable journal, and the journal is written anew.
    EXPECT_TRUE(appendSaved(journal, entry(10, QDateTime::currentDateTimeUtc())));
    // A FIFO does not count as a file here, so this shows that a regular file has taken its place.
    EXPECT_TRUE(QFileInfo(journalFile()).isFile());
    EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries(), journal.entries());
}

// A link placed under the journal's name, to a file that reads as a journal: a save refuses
// it rather than writing through it, and the file it leads to stays as it was.
TEST_F(CleanupJournalTest, ALinkInPlaceOfTheJournalIsNeverWrittenThrough)
{
    ASSERT_TRUE(QDir().mkpath(mac.dataFolder()));
    // An empty list is a readable journal, so the refusal below is due to the link and not to the
    // content behind it.
    const QString elsewhere = mac.file("Documents/important.json", "[]");
    ASSERT_TRUE(QFile::link(elsewhere, journalFile()));

    CleanupJournal journal(mac.dataFolder());
    EXPECT_FALSE(appendSaved(journal, entry(10, QDateTime::currentDateTimeUtc())));
    EXPECT_EQ(TestFiles::read(elsewhere), "[]");
    // The link itself stays too: the save did not replace it with a file of its own.
    EXPECT_TRUE(QFileInfo(journalFile()).isSymLink());
}

// The mark an undo leaves while it runs, under a name a link or a FIFO already holds: the
// undo neither waits on the FIFO nor makes a file where the link leads, and still undoes.
TEST_F(CleanupJournalTest, AnUndosMarkIsNeverMadeThroughALinkNorWaitedForAtAFifo)
{
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    ASSERT_TRUE(QDir().mkpath(mac.dataFolder()));
    // Nothing exists at this path, so the link to it dangles, and creating a file through the link
    // would make one appear here.
    const QString made = mac.folder("Documents") + "/made-through-a-link";
    for (const bool fifo : { false, true }) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link");
        CleanupJournal journal(mac.dataFolder());
        const CleanupEntry::Moved moved
            = trashed(fifo ? "Library/Logs/b.log" : "Library/Logs/a.log");
        CleanupEntry cleanup = entry(4, QDateTime::currentDateTimeUtc(), { moved });
        journal.append(cleanup);
        // The mark's name is built from the entry's id in upper case without braces. It has to
        // match the journal's own naming exactly, or the obstacle would stand where no mark is
        // made and the test would prove nothing.
        const QString mark = mac.dataFolder() + "/cleanup-journal.undoing-"
            + cleanup.id.toString(QUuid::WithoutBraces).toUpper();
        // Filled only in the FIFO round; the link round leaves it empty and skips the check of the
        // waiting.
        std::optional<UnwrittenFifo> waiting;
        if (fifo) {
            waiting.emplace(mark);
            ASSERT_TRUE(waiting->made());
        } else {
            ASSERT_TRUE(QFile::link(made, mark));
        }
        // The mark's name is taken, yet the item returns: failing to leave a mark does not stop
        // the undo.
        EXPECT_EQ(journal.undo(cleanup.id), 1);
        EXPECT_EQ(TestFiles::read(moved.original), "data");
        if (waiting) {
            EXPECT_FALSE(waiting->wasWaitedOn());
        }
        EXPECT_FALSE(QFileInfo::exists(made));
    }
}

TEST_F(CleanupJournalTest, AnUndoThatLeftItemsInTheTrashKeepsThemUndoableAndSaysWhy)
{
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    const CleanupEntry::Moved blocked = trashed("Library/Caches/app/cache.db", "mine");
    const CleanupEntry::Moved taken = trashed("Library/Logs/run.log", "old log");
    const CleanupEntry::Moved free = trashed("Library/Logs/free.log", "free");
    // The item's folder swapped for a link while the undo runs, another's place taken.
    const QString folder = mac.inHome("Library/Caches/app");
    ASSERT_TRUE(QDir().rename(folder, folder + ".moved"));
    ASSERT_TRUE(QFile::link(mac.folder("Documents/elsewhere"), folder));
    mac.file("Library/Logs/run.log", "new log");

    CleanupJournal journal(mac.dataFolder());
    CleanupEntry cleanup = entry(30, QDateTime::currentDateTimeUtc(), { blocked, taken, free });
    // The helper sets 1; three files were moved, and the count is compared after part of them went
    // back.
    cleanup.count = 3;
    journal.append(cleanup);
    EXPECT_EQ(journal.undo(cleanup.id), 1);
    EXPECT_EQ(TestFiles::read(free.original), "free");
    // A copy, so that it still shows the state after the first undo when the entry changes later.
    CleanupEntry now = journal.entries()[0];
    EXPECT_FALSE(now.undone) << "two items are still in the Trash";
    EXPECT_TRUE(now.canUndo());
    EXPECT_EQ(now.moved, QList<CleanupEntry::Moved>({ blocked, taken }))
        << "what is left in the Trash";
    EXPECT_EQ(now.count, 2);
    // Measured anew from the two files still in the Trash. The 30 given to the entry is not
    // divided among its items.
    EXPECT_EQ(now.bytes, TestFiles::occupied(blocked.trashed) + TestFiles::occupied(taken.trashed));
    // Two items stayed behind for different reasons, the link and the taken place; the one
    // reported is the link.
    EXPECT_EQ(journal.undoProblem(cleanup.id),
        "Folder w drodze został zamieniony na dowiązanie, więc nic nie zostało tam przeniesione.");
    journal.waitForSaves();
    EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries()[0], now) << "as saved";

    // The causes gone, the undo is still there to be made.
    ASSERT_TRUE(QFile::remove(folder));
    // The link was removed just above, which frees the name for the real folder to return to.
    ASSERT_TRUE(QDir().rename(folder + ".moved", folder));
    ASSERT_TRUE(QFile::remove(taken.original));
    EXPECT_EQ(journal.undo(cleanup.id), 2);
    EXPECT_EQ(TestFiles::read(blocked.original), "mine");
    EXPECT_EQ(TestFiles::read(taken.original), "old log");
    EXPECT_TRUE(journal.entries()[0].undone);
    // The earlier reason is dropped once an undo leaves nothing behind.
    EXPECT_TRUE(journal.undoProblem(cleanup.id).isEmpty());
}

namespace
{

// Records are found by the prefix of their names. Only regular files are listed, so a FIFO or a
// folder under such a name would not be counted.
QStringList runRecords(const QString& folder)
{
    return QDir(folder).entryList({ CleanupInProgress::filePrefix() + u'*' }, QDir::Files);
}

// The file is written off the main thread: while the write is held, the main thread has the
// entry, its views have heard of it, and the run's record stays until the entry is on disk.
TEST_F(CleanupJournalTest, AnAppendHeldOnItsWayToDiskLeavesTheMainThreadGoingAndTheRecordInPlace)
{
    const QString folder = mac.dataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const CleanupEntry::Moved item = trashed("Library/Caches/app/cache.db");
    CleanupJournal journal(folder);
    // Set up before anything is saved, so that the first write is the one stopped.
    HeldSave held(journal);
    QSignalSpy changed(&journal, &CleanupJournal::entriesChanged);
    const auto run = std::make_shared<CleanupInProgress>(
        folder, QUuid::createUuid(), QDateTime::currentDateTimeUtc(), QStringLiteral("junk"));
    // The pair goes into the run's record before the run is finished. The entry is given no list
    // of items below, so the pair checked at the end comes from here.
    ASSERT_TRUE(run->add(item.originalPath(), item.trashedPath()));
    ASSERT_EQ(runRecords(folder).size(), 1);

    std::optional<CleanupJournal::Finished> finished;
    journal.appendFinished(
        run, 4, 1, {}, [&finished](const CleanupJournal::Finished& f) { finished = f; });
    held.waitUntilHeld();
    ASSERT_EQ(journal.entries().size(), 1);
    // The entry takes over the run's id, so a record and the entry made from it can be recognised
    // as the same run.
    EXPECT_EQ(journal.entries()[0].id, run->id());
    EXPECT_EQ(changed.count(), 1) << "the views hear of the entry before it is on disk";
    // Lets a callback queued too early arrive, so that the check below tests more than an event
    // loop that has not run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished) << "the run is not told before its entry is on disk";
    EXPECT_EQ(runRecords(folder).size(), 1) << "nor does its record go";
    EXPECT_FALSE(QFile::exists(journalFile()));

    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&finished] { return finished.has_value(); }, 60'000));
    ASSERT_TRUE(finished->entry);
    EXPECT_EQ(finished->entry->moved, QList { item });
    EXPECT_FALSE(finished->notSaved);
    EXPECT_TRUE(runRecords(folder).isEmpty()) << "the record goes once the entry is on disk";
    EXPECT_EQ(CleanupJournal(folder).entries(), journal.entries());
}

// Saves asked for while one is written wait for it, and are written as one, the newest.
TEST_F(CleanupJournalTest, SavesAskedForDuringAWriteEndAfterItInTheirOrder)
{
    CleanupJournal journal(mac.dataFolder());
    HeldSave held(journal);
    const QDateTime start = warsaw(2025, 3, 5);
    const QList<CleanupEntry> appended { entry(1, start), entry(2, start.addSecs(10)),
        entry(3, start.addSecs(20)) };
    std::vector<std::pair<qint64, bool>> told;
    // Makes one callback for each save, carrying its number. It receives an error code only when
    // the save failed, so an empty value is stored as true.
    const auto tell = [&told](qint64 which) {
        return [&told, which](std::optional<int> failure) { told.push_back({ which, !failure }); };
    };
    journal.append(appended[0], tell(1));
    // The first write must be under way before the others are asked for. If it had not begun, all
    // three could go out together and the count of writes below would not be 2.
    held.waitUntilHeld();
    journal.append(appended[1], tell(2));
    journal.append(appended[2], tell(3));
    held.letGo();

    ASSERT_TRUE(QTest::qWaitFor([&told] { return told.size() == 3; }, 60'000));
    const std::vector<std::pair<qint64, bool>> inOrder { { 1, true }, { 2, true }, { 3, true } };
    EXPECT_EQ(told, inOrder);
    // One write for the first entry and one for the other two, yet each of the three callbacks was
    // called, and in the order of asking.
    EXPECT_EQ(held.writes(), 2) << "the two asked for meanwhile were written once, together";
    EXPECT_EQ(CleanupJournal(mac.dataFolder()).entries(), appended);
}

// A write that fails (files may grow no further, as on a full disk) is told to the run; the
// entry stays in the list and its record beside the journal, and the next start takes it in.
TEST_F(CleanupJournalTest, ASaveThatCannotBeWrittenIsToldAndTheNextStartTakesTheRunIn)
{
    if constexpr (!Sanitizers::threadsInAForkedChild)
        GTEST_SKIP()
            << "its forked child starts threads, which ThreadSanitizer cannot follow there";
    const QString folder = mac.dataFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const CleanupEntry::Moved item = trashed("Library/Caches/app/cache.db");
    const QUuid id = QUuid::createUuid();
    // Runs in a child because the limit holds for a whole process. With the hard limit at zero as
    // well, an ordinary process could not raise it again, and later tests could write no files.
    const auto told = ForkedChild::run([] { return true; },
        [&folder, &item, &id] {
            CleanupJournal journal(folder);
            const auto run = std::make_shared<CleanupInProgress>(
                folder, id, QDateTime::currentDateTimeUtc(), QStringLiteral("junk"));
            // Added before the limit is set, as the record is a file too and could not grow
            // afterwards.
            if (!run->add(item.originalPath(), item.trashedPath()))
                return QByteArray("no record");
            ::signal(SIGXFSZ, SIG_IGN);
            // Going past this limit raises SIGXFSZ, which ends the process by default. With the
            // signal ignored, the write fails with EFBIG instead, and that is the number expected
            // back from the child.
            const rlimit none { 0, 0 };
            if (::setrlimit(RLIMIT_FSIZE, &none) != 0)
                return QByteArray("no limit");
            const CleanupJournal::Finished finished = finishSaved(journal, run, 4, 1);
            const bool kept = finished.entry && finished.entry->id == id
                && journal.entries().size() == 1 && journal.entries()[0].id == id
                && runRecords(folder).size() == 1;
            // A save that succeeded would answer "0 kept" here, so the text shows both the error
            // and whether anything was lost.
            return QByteArray::number(finished.notSaved.value_or(0)) + (kept ? " kept" : " lost");
        });
    ASSERT_TRUE(told);
    EXPECT_EQ(*told, QByteArray::number(EFBIG) + " kept")
        << "the failure is told, and the entry and its record kept";
    EXPECT_FALSE(QFile::exists(journalFile()));

    // The child's list ended with the child and no journal file was written, so the entry found
    // here can only come from the record. The record goes once it has been taken in.
    CleanupJournal restarted(folder);
    ASSERT_EQ(restarted.entries().size(), 1);
    EXPECT_EQ(restarted.entries()[0].id, id);
    EXPECT_EQ(restarted.entries()[0].moved, QList { item });
    EXPECT_TRUE(runRecords(folder).isEmpty());
}

// An undo's end is told at once; its mark stays beside the journal until that end is on
// disk, and a quit waits for it.
TEST_F(CleanupJournalTest, AnUndoIsToldAtOnceWhileItsSaveIsHeldAndAQuitWaitsForThatSave)
{
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    const CleanupEntry::Moved item = trashed("Library/Caches/app/cache.db", "cache");
    CleanupJournal journal(mac.dataFolder());
    const CleanupEntry cleanup = entry(10, QDateTime::currentDateTimeUtc(), { item });
    // Saved before the hold is set up, so that the write stopped below is the one for the undo's
    // end.
    ASSERT_TRUE(appendSaved(journal, cleanup));
    HeldSave held(journal);
    const QString mark = mac.dataFolder() + "/cleanup-journal.undoing-"
        + cleanup.id.toString(QUuid::WithoutBraces).toUpper();

    std::optional<QList<CleanupEntry::Moved>> back;
    ASSERT_TRUE(journal.undoInBackground(
        cleanup.id, [&back](const QList<CleanupEntry::Moved>& restored) { back = restored; }));
    ASSERT_TRUE(QTest::qWaitFor([&back] { return back.has_value(); }, 60'000));
    // The callback has already come by this point while the save has not finished, which is the
    // order this test is about.
    held.waitUntilHeld();
    EXPECT_EQ(*back, QList { item });
    EXPECT_TRUE(journal.entries()[0].undone);
    EXPECT_TRUE(QFile::exists(mark)) << "the undo's end is not on disk yet";
    bool quitGoesOn = false;
    // Asked for while the save is held, so the callback has to wait for it. Were it called at
    // once, the flag would be set before or during the next round of events.
    CleanupJournal::thenWhenSaved([&quitGoesOn] { quitGoesOn = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(quitGoesOn) << "a quit waits for the save under way";

    held.letGo();
    ASSERT_TRUE(QTest::qWaitFor([&quitGoesOn] { return quitGoesOn; }, 60'000));
    // The mark is gone by the time the quit may go on, so the next start finds no undo to finish.
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_TRUE(CleanupJournal(mac.dataFolder()).entries()[0].undone);
}

} // namespace

namespace
{

// An entry counts files, not items: what is left of it after an undo that brought part of it
// back, or was killed midway, counts the files of what is still in the Trash.
TEST_F(CleanupJournalTest, WhatAnUndoLeftCountsTheFilesStillInTheTrash)
{
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    for (const bool killed : { false, true }) {
        SCOPED_TRACE(killed ? "killed midway" : "a place taken");
        // The round's number, 0 or 1, goes into the folder here and into the names in the Trash.
        // What the first round leaves in the Trash therefore does not collide with the second
        // round's items.
        const QString round = QStringLiteral("Library/Caches/round%1/").arg(killed);
        ASSERT_TRUE(QDir().mkpath(trash({})));
        // Two cache folders moved whole: three files, and two.
        const auto folderOf = [&](const QString& name, int files) {
            // Returns one pair for a folder of several files, which makes the number of items
            // differ from the number of files.
            for (int i = 0; i < files; ++i)
                mac.file(round + name + QStringLiteral("/f%1").arg(i), "data");
            const QString from = mac.inHome(round + name);
            const QString to = trash(QStringLiteral("r%1-").arg(killed) + name);
            EXPECT_TRUE(QDir().rename(from, to));
            return CleanupEntry::Moved { from, to };
        };
        const CleanupEntry::Moved back = folderOf(QStringLiteral("back"), 3);
        const CleanupEntry::Moved stays = folderOf(QStringLiteral("stays"), 2);
        CleanupEntry cleanup = entry(0, QDateTime::currentDateTimeUtc(), { back, stays });
        // Three files and two, in two items.
        cleanup.count = 5;
        {
            CleanupJournal journal(mac.dataFolder());
            ASSERT_TRUE(appendSaved(journal, cleanup));
            if (!killed) {
                // A file now stands where the second folder belongs, so only the first can go
                // back. The undo returns 1, counted in items, while the entry's count is in files.
                mac.file(round + QStringLiteral("stays"), "made again");
                EXPECT_EQ(journal.undo(cleanup.id), 1);
                journal.waitForSaves();
            }
        }
        if (killed) {
            // The undo's mark, and the one move it made before the process ended.
            TestFiles::write(mac.dataFolder() + "/cleanup-journal.undoing-"
                    + cleanup.id.toString(QUuid::WithoutBraces).toUpper(),
                "");
            // Made by hand, this is the state a killed undo leaves: the mark present, one item
            // back and one not, and the file still listing both. The next start has to work out
            // the rest from the disk.
            ASSERT_TRUE(QDir().rename(back.trashed, back.original));
        }
        const CleanupJournal restarted(mac.dataFolder());
        // Searched by id because the journal still holds the first round's entry during the
        // second.
        const auto now = std::ranges::find(restarted.entries(), cleanup.id, &CleanupEntry::id);
        ASSERT_NE(now, restarted.entries().end());
        EXPECT_EQ(now->moved, QList { stays });
        // Taking one item off the count would give 5 - 1 = 4; the folder that stayed holds 2
        // files.
        EXPECT_EQ(now->count, 2) << "the files of what is left, not five less one item";
    }
}

// Copy A undoes an entry; copy B starts while A's mark is there and A is under way: B leaves
// the entry and the mark to A. A killed before its end is saved, the next start finishes it.
TEST_F(CleanupJournalTest, AnUndoUnderWayInAnotherCopyIsLeftToItAndFinishedOnceItIsKilled)
{
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    QList<CleanupEntry::Moved> moved;
    for (const char* name : { "a.db", "b.db", "c.db" })
        moved.append(trashed(QStringLiteral("Library/Caches/app/") + name, name));
    CleanupEntry cleanup = entry(300, QDateTime::currentDateTimeUtc(), moved);
    cleanup.count = 3;
    {
        // Closed at the end of this block, before the fork, so the child opens the saved file
        // itself and inherits no journal in use.
        CleanupJournal journal(mac.dataFolder());
        ASSERT_TRUE(appendSaved(journal, cleanup));
    }
    const QString mark = mac.dataFolder() + "/cleanup-journal.undoing-"
        + cleanup.id.toString(QUuid::WithoutBraces).toUpper();
    // The child writes to the first pipe once the undo is marked and to the third once it asks to
    // save, with the items moved back. It reads from the second until it may go on.
    int marked[2];
    int go[2];
    int movedBack[2];
    for (int* ends : { marked, go, movedBack })
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const pid_t undoing = ::fork();
    if (undoing == 0) {
        CleanupJournal copy(mac.dataFolder());
        char signal = 'm';
        // Stops the undo between leaving its mark and moving the first item, the moment at which
        // the other copy starts.
        copy.holdUndoWhenMarkedWith([&] {
            if (::write(marked[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1)
                ::_exit(2);
        });
        // Its end never reaches the file: the process is killed first.
        copy.holdSavesWith([&] {
            signal = 's';
            if (::write(movedBack[1], &signal, 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        });
        // Its result does not matter: the child must stay alive with its end unsaved until it is
        // killed, so it pauses for ever and does not leave this block.
        copy.undo(cleanup.id);
        for (;;)
            ::pause();
    }
    ASSERT_GT(undoing, 0);
    for (const int end : { marked[1], go[0], movedBack[1] })
        ::close(end);
    char signal = 0;
    ASSERT_EQ(::read(marked[0], &signal, 1), 1) << "the undo never marked itself";
    {
        // The mark alone must not be taken for an undo that died. While its process still runs,
        // this copy neither finishes the undo nor changes the entry.
        const CleanupJournal meanwhile(mac.dataFolder());
        EXPECT_EQ(meanwhile.entries(), QList { cleanup }) << "the undo is left to its copy";
    }
    EXPECT_TRUE(QFile::exists(mark));
    ASSERT_EQ(::write(go[1], &signal, 1), 1);
    // A save is asked for only after the moves, so the kill below falls between the last item's
    // return and the saving of that fact.
    ASSERT_EQ(::read(movedBack[0], &signal, 1), 1) << "the undo never asked to save its end";
    // SIGKILL cannot be caught, so the child gets no chance to save or to remove its mark.
    ASSERT_EQ(::kill(undoing, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(undoing, &status, 0), undoing);
    for (const int end : { marked[0], go[1], movedBack[0] })
        ::close(end);
    for (const CleanupEntry::Moved& item : moved)
        EXPECT_TRUE(QFileInfo::exists(item.original)) << item.original.toStdString();

    const CleanupJournal restarted(mac.dataFolder());
    ASSERT_EQ(restarted.entries().size(), 1);
    // The file still had the entry as not undone. The mark, with no process behind it, and a Trash
    // holding none of the items are what lead the new start to close the entry and remove the
    // mark.
    EXPECT_TRUE(restarted.entries()[0].undone) << "every item it recorded is back";
    EXPECT_FALSE(QFile::exists(mark));
}

} // namespace
