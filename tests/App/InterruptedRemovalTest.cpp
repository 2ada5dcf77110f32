#include "Platform/Paths.h"
#include "Platform/Seam.h"
#include "Services/Core/CleanupJournal.h"
#include "support/BuildFolders.h"
#include "support/MacHomeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// What lies below a folder, by each path's bytes: a file's contents, a link's target.
using Tree = std::map<QByteArray, QByteArray>;

void readTree(const QByteArray& folder, Tree& tree)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat facts {
        };
        if (::lstat(path.constData(), &facts) != 0)
            continue;
        if (S_ISDIR(facts.st_mode)) {
            tree[path + '/'] = {};
            readTree(path, tree);
        } else if (S_ISLNK(facts.st_mode)) {
            char target[4096];
            const ssize_t length = ::readlink(path.constData(), target, sizeof target);
            tree[path] = "link:" + QByteArray(target, int(std::max<ssize_t>(length, 0)));
        } else {
            QFile file(QFile::decodeName(path));
            tree[path] = file.open(QIODevice::ReadOnly) ? "file:" + file.readAll() : "unreadable";
        }
    }
    ::closedir(dir);
}

struct Run {
    const char* module;
    int signal;
    // Held just after a move, before the run heard of it, rather than before the next move.
    bool heldWhenMoved = false;
};

std::string runName(const ::testing::TestParamInfo<Run>& info)
{
    return std::string(info.param.module) + (info.param.signal == SIGKILL ? "Killed" : "Quit")
        + (info.param.heldWhenMoved ? "JustAfterAMove" : "");
}

QStringList trashNow(const QString& trash)
{
    return QDir(trash).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A removal run in a real child process, stopped in the middle and ended there by a quit or
// a kill; a journal made afresh afterwards, as at the next start, must undo every move the
// run made, whatever moved, whatever stayed.
class InterruptedRemovalTest : public ::testing::TestWithParam<Run>
{
protected:
    // The run is held before this move: three have been tried, the second after a folder
    // the run has still to reach was swapped for a link.
    static constexpr int kHoldAfter = 3;
    static constexpr int kSwapBefore = 2;

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    QString journalFolder = mac.root() + QStringLiteral("/journal");
    // The roots the run may touch, and what they held before it.
    QStringList roots;
    Tree before;
    // The folder swapped for a link mid-run, and the look-alike it then points to.
    QString swapped;
    QString elsewhere;

    QByteArray raw(const QString& relative) const
    {
        return QFile::encodeName(mac.inHome(relative));
    }

    // A file whose name is not valid UTF-8, made by its bytes.
    QByteArray rawFile(const QString& folder, const QByteArray& name, const QByteArray& contents)
    {
        const QByteArray path = QFile::encodeName(mac.folder(folder)) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, contents.constData(), size_t(contents.size())), contents.size());
        ::close(fd);
        return path;
    }

    Tree treeNow() const
    {
        Tree tree;
        for (const QString& root : roots)
            readTree(QFile::encodeName(mac.inHome(root)), tree);
        return tree;
    }

    // Items the run asks for (for the duplicates run: kept copy, then the copy to move).
    QList<QByteArray> layOut(const QByteArray& module)
    {
        elsewhere = mac.folder(QStringLiteral("Elsewhere"));
        QList<QByteArray> items;
        if (module == "junk") {
            roots = { "Library/Caches", ".npm", "Elsewhere" };
            // Each cache folder is an item of several files, and the entry counts the files
            // however the run ended.
            for (const char* bundle : { "com.example.a", "com.example.b", "com.example.c" }) {
                mac.cacheFile(QString::fromLatin1(bundle), QStringLiteral("data/blob"), 3000);
                mac.cacheFile(QString::fromLatin1(bundle), QStringLiteral("data/more"), 2000);
            }
            rawFile(QStringLiteral("Library/Caches"), "\xff\xfe-cache.bin", "not text");
            mac.symlink(QStringLiteral("Library/Caches/link-out"), elsewhere + "/kept.txt");
            mac.file(QStringLiteral("Library/Caches/com.example.d/index"), "index");
            mac.file(QStringLiteral("Library/Caches/com.example.d/more"), "more");
            for (const char* name : { "content-v2/one", "content-v2/two", "index-v5/three" })
                mac.file(QStringLiteral(".npm/_cacache/") + QString::fromLatin1(name), name);
            swapped = mac.inHome(QStringLiteral(".npm/_cacache"));
            for (const char* name : { "content-v2/one", "content-v2/two", "index-v5/three" })
                mac.file(QStringLiteral("Elsewhere/") + QString::fromLatin1(name), "someone's");
            mac.file(QStringLiteral("Elsewhere/kept.txt"), "pointed at");
        } else if (module == "dup") {
            roots = { "Documents", "Downloads", "Elsewhere" };
            const auto pair
                = [&](const QString& keep, const QByteArray& copy, const QByteArray& contents) {
                      items << QFile::encodeName(mac.file(keep, contents)) << copy;
                  };
            for (int i = 1; i <= 3; ++i) {
                const QByteArray contents = "copy " + QByteArray::number(i);
                pair(QStringLiteral("Documents/keep/%1.txt").arg(i),
                    QFile::encodeName(
                        mac.file(QStringLiteral("Documents/copies/%1.txt").arg(i), contents)),
                    contents);
            }
            pair(QStringLiteral("Documents/keep/raw.bin"),
                rawFile(QStringLiteral("Documents/copies"), "\xff-raw.bin", "raw copy"),
                "raw copy");
            for (int i = 1; i <= 2; ++i) {
                const QByteArray contents = "later " + QByteArray::number(i);
                pair(QStringLiteral("Documents/keep/later%1.txt").arg(i),
                    QFile::encodeName(
                        mac.file(QStringLiteral("Downloads/later/%1.txt").arg(i), contents)),
                    contents);
                mac.file(QStringLiteral("Elsewhere/%1.txt").arg(i), contents);
            }
            const QString linked = mac.file(QStringLiteral("Documents/keep/linked.txt"), "linked");
            items << QFile::encodeName(linked)
                  << QFile::encodeName(
                         mac.symlink(QStringLiteral("Documents/copies/link"), linked));
            swapped = mac.inHome(QStringLiteral("Downloads/later"));
        } else {
            roots = { "Movies", "Downloads", "Elsewhere" };
            for (int i = 1; i <= 3; ++i)
                items << QFile::encodeName(
                    mac.fileOfSize(QStringLiteral("Movies/big%1.mov").arg(i), 40'000 + i));
            items << rawFile(QStringLiteral("Movies"), "\xfe\xff-big.mov", "raw large");
            items << QFile::encodeName(mac.symlink(
                QStringLiteral("Movies/link.mov"), mac.inHome(QStringLiteral("Movies/big1.mov"))));
            for (int i = 1; i <= 2; ++i) {
                items << QFile::encodeName(
                    mac.file(QStringLiteral("Downloads/later/%1.iso").arg(i), "later"));
                mac.file(QStringLiteral("Elsewhere/%1.iso").arg(i), "someone's");
            }
            swapped = mac.inHome(QStringLiteral("Downloads/later"));
        }
        return items;
    }

    // The user's session as the helper sees it: this fake Mac's home and system.
    QProcessEnvironment helperEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), mac.home());
        environment.insert(QStringLiteral("ZORBELIN_SYSTEM_ROOT"), mac.root());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), mac.root() + QStringLiteral("/data"));
        return environment;
    }

    // The helper, started on these items with this hold, as the user's session would run it.
    void startHelper(QProcess& process, const QByteArray& module, const QString& hold,
        const QList<QByteArray>& items, const QStringList& wrapper = {})
    {
        QStringList arguments { QString::fromLatin1(module), journalFolder, hold,
            QString::number(swapped.isEmpty() ? 0 : kSwapBefore), swapped, elsewhere };
        // As the hex of their bytes: a name that is not text would not pass through a
        // QString intact, and the helper would be handed a file that does not exist.
        for (const QByteArray& item : items)
            arguments << QString::fromLatin1(item.toHex());
        startHelper(process, arguments, wrapper);
    }

    // The helper, started with these arguments as they stand.
    void startHelper(
        QProcess& process, const QStringList& arguments, const QStringList& wrapper = {})
    {
        const QString helper = BuildFolders::build() + QStringLiteral("/tests/removal-run-helper");
        ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
        process.setProcessEnvironment(helperEnvironment());
        if (wrapper.isEmpty()) {
            process.start(helper, arguments);
        } else {
            process.start(wrapper.first(), wrapper.mid(1) + QStringList { helper } + arguments);
        }
        ASSERT_TRUE(process.waitForStarted());
    }

    QString trash() const { return mac.inHome(QStringLiteral(".Trash")); }

    // The folder the run swapped goes back, so every item has its old place to return to.
    void putTheSwapBack() const
    {
        const QByteArray link = QFile::encodeName(swapped);
        ASSERT_EQ(::unlink(link.constData()), 0) << "the folder was swapped for a link mid-run";
        ASSERT_EQ(::rename((link + ".real").constData(), link.constData()), 0);
    }
};

TEST_P(InterruptedRemovalTest, UndoAfterTheNextStartBringsBackEveryItemTheRunMoved)
{
    const QByteArray module = GetParam().module;
    const QList<QByteArray> items = layOut(module);
    before = treeNow();

    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startHelper(process, module,
        QString::number(kHoldAfter) + (GetParam().heldWhenMoved ? ":moved" : ""), items));
    ASSERT_TRUE(process.waitForReadyRead(60'000))
        << "the run never reached its hold; it ended with " << process.exitCode() << ": "
        << process.readAllStandardOutput().toStdString()
        << process.readAllStandardError().toStdString();
    ASSERT_EQ(process.readLine(), QByteArray("held\n"));
    const Tree held = treeNow();
    const qsizetype inTrashWhenHeld = trashNow(trash()).size();
    if (GetParam().signal == SIGKILL)
        process.kill();
    else
        process.terminate();
    ASSERT_TRUE(process.waitForFinished(60'000));
    if (GetParam().signal == SIGKILL) {
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    } else {
        // Asked to end, the run made the move it held and no other, and wrote its own entry
        // before the process let go.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_LE(trashNow(trash()).size(), inTrashWhenHeld + 1)
            << "nothing moved after the item under way";
        EXPECT_TRUE(QFileInfo::exists(journalFolder + QStringLiteral("/cleanup-journal.json")));
        EXPECT_TRUE(QDir(journalFolder)
                        .entryList({ QStringLiteral("cleanup-journal.running-*") }, QDir::Files)
                        .isEmpty())
            << "the run's record went once its entry was saved";
    }

    const Tree after = treeNow();
    qsizetype goneWhenHeld = 0;
    qsizetype goneAtTheEnd = 0;
    for (const auto& [path, what] : before) {
        goneWhenHeld += held.count(path) ? 0 : 1;
        goneAtTheEnd += after.count(path) ? 0 : 1;
    }
    EXPECT_GT(goneWhenHeld, 0) << "items had moved when the run was ended";
    if (GetParam().signal == SIGKILL) {
        EXPECT_EQ(after, held) << "the kill ended the run where it was held";
    }
    ASSERT_NO_FATAL_FAILURE(putTheSwapBack());
    const Tree restored = treeNow();
    qsizetype filesGone = 0;
    for (const auto& [path, what] : before)
        filesGone += path.endsWith('/') || restored.count(path) ? 0 : 1;

    CleanupJournal restarted(journalFolder);
    ASSERT_EQ(restarted.entries().size(), 1) << "the interrupted run's moves are in the journal";
    const CleanupEntry entry = restarted.entries().first();
    EXPECT_EQ(entry.module, QString::fromLatin1(module));
    // Counted as a run that finished counts: the files it moved, not the items.
    EXPECT_EQ(entry.count, filesGone);
    EXPECT_FALSE(entry.undone);
    restarted.undo(entry.id);

    EXPECT_EQ(treeNow(), before) << "every item is back, byte for byte; the link's look-alike "
                                    "folder was never touched";
    EXPECT_TRUE(
        QDir(mac.inHome(QStringLiteral(".Trash")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .isEmpty())
        << "nothing the run moved was left out of the journal";
    EXPECT_GT(goneAtTheEnd, 0);
    // The record of the run is gone once its entry is in the journal, so the next start does
    // not take it in twice.
    EXPECT_EQ(CleanupJournal(journalFolder).entries().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Runs, InterruptedRemovalTest,
    ::testing::Values(Run { "junk", SIGTERM }, Run { "junk", SIGKILL }, Run { "dup", SIGTERM },
        Run { "dup", SIGKILL }, Run { "large", SIGTERM }, Run { "large", SIGKILL },
        Run { "junk", SIGKILL, true }, Run { "dup", SIGKILL, true },
        Run { "large", SIGKILL, true }),
    runName);

} // namespace

namespace
{

// Runs of the same helper laid out for one fault each.
class InterruptedRunTest : public InterruptedRemovalTest
{
protected:
    static QByteArray allOutput(QProcess& process)
    {
        QByteArray output;
        while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
            if (process.bytesAvailable() == 0 && !process.waitForReadyRead(60'000))
                break;
            output += process.readAll();
        }
        return output;
    }

    // Three caches a junk clean moved to the Trash, and the journal's entry for that clean.
    void cleanedToTheTrash(QList<CleanupEntry::Moved>& moved)
    {
        for (const char* name : { "a.db", "b.db", "c.db" }) {
            const QString from = mac.file(QStringLiteral("Library/Caches/") + name, name);
            const QString to = mac.folder(QStringLiteral(".Trash")) + u'/' + name;
            ASSERT_TRUE(QFile::rename(from, to));
            moved.append({ from, to });
        }
        CleanupJournal(journalFolder)
            .append({ QUuid::createUuid(), QDateTime::currentDateTimeUtc(), QStringLiteral("junk"),
                300, moved, 3, false });
    }
};

TEST_F(InterruptedRunTest, TwoNamesOfOneFileKilledBeforeTheSecondsRecordComeBackEachToItsOwnPlace)
{
    roots = { "Movies", "Downloads" };
    const QByteArray first
        = QFile::encodeName(mac.file(QStringLiteral("Movies/a.mov"), "one file"));
    mac.folder(QStringLiteral("Downloads"));
    const QByteArray second = QFile::encodeName(mac.inHome(QStringLiteral("Downloads/b.mov")));
    ASSERT_EQ(::link(first.constData(), second.constData()), 0);
    before = treeNow();

    QProcess process;
    ASSERT_NO_FATAL_FAILURE(
        startHelper(process, "large", QStringLiteral("2:moved"), { first, second }));
    ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the run never made its second move";
    ASSERT_EQ(process.readLine(), QByteArray("held\n"));
    process.kill();
    ASSERT_TRUE(process.waitForFinished(60'000));
    ASSERT_EQ(trashNow(trash()).size(), 2) << "both names were in the Trash when the run ended";

    CleanupJournal restarted(journalFolder);
    ASSERT_EQ(restarted.entries().size(), 1);
    const CleanupEntry entry = restarted.entries().first();
    ASSERT_EQ(entry.moved.size(), 2);
    EXPECT_NE(entry.moved[0].trashedPath(), entry.moved[1].trashedPath())
        << "each name is taken in under its own place in the Trash";
    restarted.undo(entry.id);
    EXPECT_EQ(treeNow(), before);
    EXPECT_TRUE(trashNow(trash()).isEmpty()) << "no name of the file was stranded";
}

// The entry of a removal killed after its moves counts the space the run counts as freed,
// the copies' own sizes, not what each moved name takes up where it lies now.
TEST_F(InterruptedRunTest, ADuplicateRemovalKilledAfterItsMovesCountsWhatTheyFreed)
{
    QList<QByteArray> items;
    qint64 sizes = 0;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray contents(100 * i, char('a' + i));
        items << QFile::encodeName(
            mac.file(QStringLiteral("Documents/keep/%1.txt").arg(i), contents))
              << QFile::encodeName(mac.file(QStringLiteral("Downloads/%1.txt").arg(i), contents));
        sizes += contents.size();
    }
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startHelper(process, "dup", QStringLiteral("3:moved"), items));
    ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the run never made its last move";
    ASSERT_EQ(process.readLine(), QByteArray("held\n"));
    process.kill();
    ASSERT_TRUE(process.waitForFinished(60'000));
    ASSERT_EQ(trashNow(trash()).size(), 3);

    const CleanupJournal restarted(journalFolder);
    ASSERT_EQ(restarted.entries().size(), 1);
    EXPECT_EQ(restarted.entries().first().moved.size(), 3);
    EXPECT_EQ(restarted.entries().first().bytes, sizes);
    EXPECT_EQ(restarted.totalReclaimed(), sizes);
}

TEST_F(InterruptedRunTest, AJunkCleanOnAFullDiskStopsWhereItsRecordEndedAndSaysWhy)
{
    // The journal's folder on a volume of its own with a page or two left: room for the
    // record of some of the moves, not of all; or for the record of all, not for the journal.
    struct Case {
        const char* what;
        int bundles;
        int pagesLeft;
        bool allMove;
    };
    for (const Case c : { Case { "the record runs out", 60, 2, false },
             Case { "the journal runs out", 4, 1, true } }) {
        SCOPED_TRACE(c.what);
        // The Trash is empty after each case's undo.
        QDir(journalFolder).removeRecursively();
        QDir(mac.inHome(QStringLiteral("Library/Caches"))).removeRecursively();
        QDir(mac.inHome(QStringLiteral("kept-journal"))).removeRecursively();
        roots = { "Library/Caches" };
        for (int i = 0; i < c.bundles; ++i)
            mac.cacheFile(QStringLiteral("com.example.bundle%1").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("data/blob"), 100);
        before = treeNow();
        const QString kept = mac.folder(QStringLiteral("kept-journal"));
        QDir().mkpath(journalFolder);
        const QString script = QStringLiteral(
            "keep=$1; shift; journal=$3; "
            "mount -t tmpfs -o size=256k tmpfs \"$journal\" || exit 90; "
            "dd if=/dev/zero of=\"$journal/.fill\" bs=4096 2>/dev/null; "
            "truncate -s -%1 \"$journal/.fill\" || exit 91; "
            "\"$@\"; status=$?; rm -f \"$journal/.fill\"; cp -a \"$journal/.\" \"$keep/\"; "
            "exit $status")
                                   .arg(c.pagesLeft * 4096);
        QProcess process;
        ASSERT_NO_FATAL_FAILURE(startHelper(process, "junk", QStringLiteral("100000"), {},
            { QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"),
                QStringLiteral("-c"), script, QStringLiteral("sh"), kept }));
        const QByteArray output = allOutput(process);
        ASSERT_EQ(process.state(), QProcess::NotRunning) << "the clean ended by itself";
        const QByteArray errors = process.readAllStandardError();
        if (process.exitCode() == 90 || errors.startsWith("unshare:"))
            GTEST_SKIP() << "no private mount namespace here: " << errors.toStdString();
        ASSERT_EQ(process.exitCode(), 0) << errors.toStdString();
        EXPECT_TRUE(output.contains("not recorded: Na dysku zabrakło miejsca."))
            << output.toStdString();

        const qsizetype inTrash = trashNow(trash()).size();
        EXPECT_GT(inTrash, 0) << "what could be recorded moved";
        if (c.allMove)
            EXPECT_EQ(inTrash, c.bundles) << "every move was recorded";
        else
            EXPECT_LT(inTrash, c.bundles)
                << "the clean stopped once its record could not be written";

        CleanupJournal restarted(kept);
        ASSERT_EQ(restarted.entries().size(), 1) << "what was recorded became the entry";
        const CleanupEntry entry = restarted.entries().first();
        EXPECT_EQ(entry.moved.size(), inTrash);
        restarted.undo(entry.id);
        EXPECT_EQ(treeNow(), before);
        EXPECT_TRUE(trashNow(trash()).isEmpty()) << "nothing moved without its record";
    }
}

} // namespace

namespace
{

// An undo killed once its moves were made, before its end was saved; the next start reads
// the entry as what is true: undone when every item is back, else holding what is left.
TEST_F(InterruptedRunTest, AnUndoKilledBeforeItsSaveReadsAsWhatItDidAtTheNextStart)
{
    struct Case {
        const char* what;
        bool placeTaken;
    };
    for (const Case c : { Case { "every item back", false }, Case { "one place taken", true } }) {
        SCOPED_TRACE(c.what);
        QDir(journalFolder).removeRecursively();
        QDir(trash()).removeRecursively();
        QDir(mac.inHome(QStringLiteral("Library/Caches"))).removeRecursively();
        QList<CleanupEntry::Moved> moved;
        ASSERT_NO_FATAL_FAILURE(cleanedToTheTrash(moved));
        if (c.placeTaken)
            mac.file(QStringLiteral("Library/Caches/c.db"), "made again");

        QProcess process;
        ASSERT_NO_FATAL_FAILURE(startHelper(process, { QStringLiteral("undo"), journalFolder }));
        ASSERT_TRUE(process.waitForReadyRead(60'000)) << "the undo never made its moves";
        ASSERT_EQ(process.readLine(), QByteArray("held\n"));
        process.kill();
        ASSERT_TRUE(process.waitForFinished(60'000));

        CleanupJournal restarted(journalFolder);
        ASSERT_EQ(restarted.entries().size(), 1);
        const CleanupEntry entry = restarted.entries().first();
        if (!c.placeTaken) {
            EXPECT_TRUE(entry.undone) << "every item it recorded is back in its place";
            EXPECT_EQ(restarted.totalReclaimed(), 0);
        } else {
            EXPECT_FALSE(entry.undone);
            EXPECT_TRUE(entry.canUndo());
            EXPECT_EQ(entry.moved, QList<CleanupEntry::Moved>({ moved[2] }))
                << "the row shows what is still in the Trash";
            EXPECT_EQ(entry.count, 1);
        }
        EXPECT_EQ(CleanupJournal(journalFolder).entries().first(), entry) << "as saved";
    }
}

} // namespace

namespace
{

// SIGTERM while an undo has still to move its items: the process waits for the undo to end,
// and the entry it saves keeps every item still in the Trash, so the next start shows what
// is left and can undo it then.
TEST_F(InterruptedRunTest, AnUndoUnderWayAtSigtermEndsAndSavesWhatIsLeftBeforeTheQuit)
{
    QList<CleanupEntry::Moved> moved;
    ASSERT_NO_FATAL_FAILURE(cleanedToTheTrash(moved));

    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startHelper(process, { QStringLiteral("undo-quit"), journalFolder }));
    ASSERT_TRUE(process.waitForReadyRead(60'000));
    ASSERT_EQ(process.readLine(), QByteArray("held\n"));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    // Read as the file stands: no mark of an undo cut short is left to finish it.
    QDir journal(journalFolder);
    EXPECT_TRUE(journal
                    .entryList({ QStringLiteral("cleanup-journal.undoing-*") },
                        QDir::Files | QDir::Hidden | QDir::System)
                    .isEmpty())
        << journal.entryList(QDir::Files | QDir::Hidden | QDir::System).join(u' ').toStdString();
    CleanupJournal restarted(journalFolder);
    ASSERT_EQ(restarted.entries().size(), 1);
    const CleanupEntry entry = restarted.entries().first();
    EXPECT_FALSE(entry.undone);
    EXPECT_TRUE(entry.canUndo());
    EXPECT_EQ(entry.moved, moved) << "what is still in the Trash is what the entry holds";
    EXPECT_EQ(trashNow(trash()).size(), 3);
}

// SIGTERM while a shred is removing an item: that item goes, no further one is taken, and
// the run's summary line and what it left are written before the quit.
TEST_F(InterruptedRunTest, AShredUnderWayAtSigtermEndsItsItemAndWritesItsLinesBeforeTheQuit)
{
    QStringList paths;
    for (const char* name : { "one.bin", "two.bin", "three.bin", "four.bin" })
        paths << mac.file(QStringLiteral("Shred/") + name, name);
    const QString logFolder = mac.root() + QStringLiteral("/logs");

    QProcess process;
    // Held right before the second item is removed.
    ASSERT_NO_FATAL_FAILURE(startHelper(
        process, QStringList { QStringLiteral("shred"), logFolder, QStringLiteral("2") } + paths));
    ASSERT_TRUE(process.waitForReadyRead(60'000));
    ASSERT_EQ(process.readLine(), QByteArray("held\n"));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60'000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);

    EXPECT_FALSE(QFileInfo::exists(paths[0]));
    EXPECT_FALSE(QFileInfo::exists(paths[1])) << "the item under way was removed";
    EXPECT_TRUE(QFileInfo::exists(paths[2])) << "no item after it was taken";
    EXPECT_TRUE(QFileInfo::exists(paths[3]));
    QFile log(logFolder + QStringLiteral("/Orvelune.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("Niszczarka 3.0: zniszczono 2,")))
        << lines.toStdString();
    for (const QString& left : { paths[2], paths[3] })
        EXPECT_TRUE(lines.contains(left)) << "what was left is named: " << left.toStdString();
}

} // namespace
