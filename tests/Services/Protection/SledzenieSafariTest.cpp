/*
 * Checks the report on trackers that Safari's own statistics database yields, using real SQLite
 * files built in a made-up home. Most tests create a database at one of the candidate places, call
 * raport and compare the whole result, then look whether the temporary folder is empty again. A
 * runner that wraps the real one records each sqlite3 call, which shows that a private copy is
 * queried and not the live file. The remaining tests cover the parser, rows that exist only in the
 * write-ahead log, and queries that have to be cut off by a deadline or a stop.
 */
#include "Services/Protection/SledzenieSafari.h"

#include "support/FakeToolPaths.h"

#include "Platform/ProcessRunner.h"
#include "support/MacHomeBuilder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

using Platform::ScopedSeam;

namespace
{

// The three places are relative to the home and stand in the order in which they are tried, the
// container first.
const QString containerPlace
    = QStringLiteral("Library/Containers/com.apple.Safari/Data/Library/"
                     "WebKit/WebsiteData/ResourceLoadStatistics/observations.db");
const QString webKitPlace
    = QStringLiteral("Library/WebKit/WebsiteData/ResourceLoadStatistics/observations.db");
const QString safariPlace = QStringLiteral("Library/Safari/ResourceLoadStatistics/observations.db");

// Kept apart from the rows so that cases can fill the same tables differently. It has to stay
// above observations, which is built from it: constants of one file are initialised in the order
// they are defined.
const QString schema = QStringLiteral(
    "CREATE TABLE ObservedDomains (domainID INTEGER PRIMARY KEY, registrableDomain TEXT, "
    "isPrevalent INTEGER);"
    "CREATE TABLE SubframeUnderTopFrameDomains (subFrameDomainID INTEGER, topFrameDomainID "
    "INTEGER);");

// Three prevalent trackers among six sites: one seen under three sites (once twice), one
// under one, one under none.
const QString observations = schema
    + QStringLiteral("INSERT INTO ObservedDomains VALUES (1, 'tracker.example', 1), "
                     "(2, 'ads.example', 1), (3, 'news.example', 0), (4, 'shop.example', 0), "
                     "(5, 'blog.example', 0), (6, 'quiet.example', 1);"
                     "INSERT INTO SubframeUnderTopFrameDomains VALUES (1, 3), (1, 4), (1, 5), "
                     "(1, 3), (2, 3), (3, 4);");

// Builds a database with the real tool through QProcess, past any process runner a test has put
// in, so these calls are never among the recorded ones. The folder comes first because SQLite does
// not create missing folders. A failed ASSERT leaves only this helper, and the test goes on.
void runSqlite(const QString& database, const QString& sql)
{
    QDir().mkpath(QFileInfo(database).absolutePath());
    QProcess sqlite;
    // The empty start-up file keeps the settings of whoever runs the tests, which could change the
    // tool's behaviour, out of the way.
    sqlite.start(QStringLiteral("/usr/bin/sqlite3"),
        { QStringLiteral("-init"), QStringLiteral("/dev/null"), database, sql });
    ASSERT_TRUE(sqlite.waitForFinished());
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
}

RaportSledzenia available(qint64 companies, qint64 sites, QList<FirmaSledzaca> top)
{
    return { true, companies, sites, std::move(top), std::nullopt };
}

RaportSledzenia unavailable(const char* reason)
{
    return { false, 0, 0, {}, QString::fromUtf8(reason) };
}

// Domains 1, 2 and 6 are prevalent, which makes 3 companies among 6 sites. The pair (1, 3) is
// stored twice but counts once, so tracker.example has sites 3, 4 and 5. quiet.example is part of
// the 3 but was seen under no site and is not listed; news.example appears in a subframe but is
// not prevalent.
const RaportSledzenia fullReport = available(
    3, 6, { { QStringLiteral("tracker.example"), 3 }, { QStringLiteral("ads.example"), 1 } });

// The real tool, watched: where the database it is given lies, and how private that is.
class WatchedSqlite : public Platform::ProcessRunner
{
public:
    struct Seen {
        QStringList arguments;
        int folderPermissions;
        int filePermissions;
        // What the copy takes of the disk.
        qint64 allocated;
    };

    // Looks at the copy before handing the call on, because by the time raport returns the copy
    // and its folder are gone.
    Platform::ProcessResult run(const QString& program, const QStringList& arguments,
        const Platform::ProcessOptions& options) override
    {
        // The arguments are expected as -init, /dev/null, -readonly, the database and then the
        // query, so the database has index 3.
        const QString database = arguments.value(3);
        struct stat facts {
        };
        // st_blocks counts units of 512 bytes whatever the file system's block size, and leaves
        // holes out, unlike the file's length. A failed stat gives -1, which no real file can
        // have.
        const qint64 allocated = ::stat(QFile::encodeName(database).constData(), &facts) == 0
            ? facts.st_blocks * 512
            : -1;
        {
            // The inner block releases the lock before the tool starts, so a long query does not
            // hold up another thread that wants to record or read.
            std::lock_guard lock(mutex_);
            seen_.append({ arguments, TestFiles::permissions(QFileInfo(database).absolutePath()),
                TestFiles::permissions(database), allocated });
        }
        return Platform::LinuxProcessRunner().run(program, arguments, options);
    }

    QList<Seen> seen() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    mutable std::mutex mutex_;
    QList<Seen> seen_;
};

class SledzenieSafariTest : public ::testing::Test
{
protected:
    SledzenieSafariTest()
    {
        // Lies inside the made-up home, so whatever a report leaves behind can be listed without
        // other programs' temporary files getting in between.
        mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
    }

    // Hidden and system entries are included, so that a leftover with a leading dot, a broken link
    // or a FIFO is not overlooked.
    QStringList leftInTemporary() const
    {
        return QDir(mac.paths()->temporaryFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    MacHomeBuilder mac;
    ScopedSeam<Platform::Paths> paths { mac.paths() };
};

} // namespace

TEST(SledzenieSafari, TheCandidatesFollowTheHomeWithOrWithoutItsSlash)
{
    // The slash is added only where it is missing; both spellings of the home must give the same
    // paths without a double slash.
    const QStringList expected { QStringLiteral("/Users/al/") + containerPlace,
        QStringLiteral("/Users/al/") + webKitPlace, QStringLiteral("/Users/al/") + safariPlace };
    EXPECT_EQ(SledzenieSafari::mozliweSciezki(QStringLiteral("/Users/al")), expected);
    EXPECT_EQ(SledzenieSafari::mozliweSciezki(QStringLiteral("/Users/al/")), expected);
}

TEST(SledzenieSafari, OnlyLinesOfADomainAndAPositiveCountAreTrackers)
{
    // A line counts when it has a name with a dot, one bar and a whole number above zero. Line
    // breaks may be CR LF or missing at the end, empty lines are skipped, and +3 is read as 3. A
    // space before the number, a third field or a doubled bar drops the line. So does
    // 99999999999999999999, which is beyond the largest qint64, 9223372036854775807.
    struct Case {
        const char* output;
        QList<FirmaSledzaca> expected;
    } const cases[] = {
        { "", {} },
        { "tracker.example|12\nads.example|3\n",
            { { "tracker.example", 12 }, { "ads.example", 3 } } },
        { "tracker.example|12\r\n\r\nads.example|+3",
            { { "tracker.example", 12 }, { "ads.example", 3 } } },
        { "||tracker.example|4", { { "tracker.example", 4 } } },
        { " spaced.example |4", { { " spaced.example ", 4 } } },
        { "zero.example|0", {} },
        { "negative.example|-2", {} },
        { "nodot|5", {} },
        { "-dash.example|5", {} },
        { "three.example|5|x", {} },
        { "double.example||5", {} },
        { "gap.example| 5", {} },
        { "alone.example|", {} },
        { "|5", {} },
        { "huge.example|99999999999999999999", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(SledzenieSafari::sparsuj(QString::fromUtf8(c.output)), c.expected);
    }
}

TEST_F(SledzenieSafariTest, ACopyInAPrivateFolderIsQueriedAndGoesWithTheReport)
{
    const QString database = mac.inHome(containerPlace);
    runSqlite(database, observations);
    auto sqlite = std::make_shared<WatchedSqlite>();
    const ScopedSeam<Platform::ProcessRunner> runner { sqlite };

    EXPECT_EQ(SledzenieSafari::raport(), fullReport);
    EXPECT_EQ(leftInTemporary(), QStringList()) << "no copy outlives the report";

    const QList<WatchedSqlite::Seen> seen = sqlite->seen();
    // One report takes three queries, and the third is the one for the most frequent trackers, as
    // the check of seen[2] below relies on.
    ASSERT_EQ(seen.size(), 3);
    for (const WatchedSqlite::Seen& run : seen) {
        // An empty start-up file first: the tool reads the user's own settings file from the
        // account's home, which no test may write, so the arguments are what shows it.
        EXPECT_EQ(run.arguments.mid(0, 3),
            (QStringList { QStringLiteral("-init"), QStringLiteral("/dev/null"),
                QStringLiteral("-readonly") }));
        const QFileInfo copy(run.arguments.value(3));
        EXPECT_NE(copy.absoluteFilePath(), database) << "the live file is never queried";
        // Cutting the last part off the copy's folder must leave the temporary folder, so the copy
        // lies in a folder of its own directly below it.
        EXPECT_EQ(
            copy.absoluteDir().absolutePath().section(u'/', 0, -2), mac.paths()->temporaryFolder);
        EXPECT_TRUE(copy.fileName().startsWith(QStringLiteral("zorbelin-sledzenie-")));
        EXPECT_TRUE(copy.fileName().endsWith(QStringLiteral(".db")));
        // The source is 0644, so these modes cannot simply have been carried over with the copy:
        // nobody but the owner may enter the folder or read the file.
        EXPECT_EQ(run.folderPermissions, 0700);
        EXPECT_EQ(run.filePermissions, 0600);
    }
    EXPECT_EQ(seen[2].arguments.value(4), SledzenieSafari::zapytanieNajczestsze);
    EXPECT_EQ(TestFiles::permissions(database), 0644) << "the source is left as it was";
}

// A database with a long hole (a file grown by a seek) takes no more room as a copy.
TEST_F(SledzenieSafariTest, ASparseDatabaseIsCopiedSparse)
{
    const QString database = mac.inHome(containerPlace);
    runSqlite(database, observations);
    // Growing the file to 64 MiB this way adds a hole and no data, and the database still answers
    // as before.
    ASSERT_EQ(::truncate(QFile::encodeName(database).constData(), off_t(64LL * 1024 * 1024)), 0);
    auto sqlite = std::make_shared<WatchedSqlite>();
    const ScopedSeam<Platform::ProcessRunner> runner { sqlite };

    EXPECT_EQ(SledzenieSafari::raport(), fullReport);
    const QList<WatchedSqlite::Seen> seen = sqlite->seen();
    ASSERT_FALSE(seen.isEmpty());
    // A failed stat was recorded as -1 and would pass the upper bound below, so it is ruled out
    // first. A copy that wrote out the zeros would take about 64 MiB, far above the 8 allowed.
    EXPECT_GE(seen[0].allocated, 0);
    EXPECT_LT(seen[0].allocated, 8LL * 1024 * 1024);
}

TEST_F(SledzenieSafariTest, TheFirstReadableCandidateIsTheSource)
{
    // The first candidate is missing, the second is good and the third is garbage. Had the third
    // been taken, the report would be unavailable.
    runSqlite(mac.inHome(webKitPlace), observations);
    mac.file(safariPlace, "not a database");
    EXPECT_EQ(SledzenieSafari::raport(), fullReport);
    EXPECT_EQ(SledzenieSafari::raport(mac.home() + u'/'), fullReport);
    EXPECT_EQ(leftInTemporary(), QStringList());
}

TEST_F(SledzenieSafariTest, WhatCannotBeReadIsAnUnavailableReportAndLeavesNoCopy)
{
    // The three sentences mark how far the report got: nothing at any candidate place, something
    // there that was not copied, or a copy whose queries gave no sites.
    const char* noAccess = "Zorbelin nie ma jeszcze dostępu do danych Safari albo ta przeglądarka "
                           "nie była tu używana.";
    const char* notCopied = "Nie udało się odczytać danych Safari.";
    const char* noData = "Safari nie zebrała jeszcze danych o śledzeniu.";
    // Each make builds one state in a fresh home. The row with sites but no trackers is the
    // boundary: a single site is enough for an available report with 0 companies, whereas no sites
    // at all make it unavailable.
    struct Case {
        const char* what;
        std::function<void(MacHomeBuilder&)> make;
        RaportSledzenia expected;
    } const cases[] = {
        { "no database", [](MacHomeBuilder&) {}, unavailable(noAccess) },
        { "a folder in its place", [](MacHomeBuilder& m) { m.folder(containerPlace); },
            unavailable(notCopied) },
        { "a link in its place",
            [](MacHomeBuilder& m) {
                // The link leads to a good database, so the refusal can only come from its being a
                // link.
                runSqlite(m.inHome(QStringLiteral("elsewhere.db")), observations);
                m.symlink(containerPlace, m.inHome(QStringLiteral("elsewhere.db")));
            },
            unavailable(notCopied) },
        { "not a database", [](MacHomeBuilder& m) { m.file(containerPlace, "garbage"); },
            unavailable(noData) },
        { "larger than any such database (sparse, so the test takes no disk)",
            [](MacHomeBuilder& m) {
                // A valid database first, then one byte more than 256 MiB, so that size alone is
                // what the copy fails on.
                runSqlite(m.inHome(containerPlace), observations);
                ::truncate(QFile::encodeName(m.inHome(containerPlace)).constData(),
                    off_t(256LL * 1024 * 1024 + 1));
            },
            unavailable(notCopied) },
        { "no tables",
            [](MacHomeBuilder& m) {
                // Setting user_version makes SQLite write a real database file that has no tables,
                // which an empty command would not.
                runSqlite(m.inHome(containerPlace), "PRAGMA user_version = 1;");
            },
            unavailable(noData) },
        { "no sites yet",
            [](MacHomeBuilder& m) {
                // A tracker row in the subframe table does not make up for no sites.
                runSqlite(m.inHome(containerPlace),
                    schema
                        + QStringLiteral(
                            "INSERT INTO SubframeUnderTopFrameDomains VALUES (1, 2);"));
            },
            unavailable(noData) },
        { "sites but no trackers",
            [](MacHomeBuilder& m) {
                runSqlite(m.inHome(containerPlace),
                    schema
                        + QStringLiteral(
                            "INSERT INTO ObservedDomains VALUES (1, 'news.example', 0);"));
            },
            available(0, 1, {}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MacHomeBuilder home;
        home.paths()->temporaryFolder = home.folder(QStringLiteral("/private/tmp"));
        // Takes the place of the fixture's paths for one round. It is declared after home, so it
        // is gone before the home it points into.
        const ScopedSeam<Platform::Paths> homePaths { home.paths() };
        c.make(home);
        EXPECT_EQ(SledzenieSafari::raport(), c.expected);
        EXPECT_TRUE(QDir(home.paths()->temporaryFolder).isEmpty()) << "no copy left";
    }
}

TEST_F(SledzenieSafariTest, WithoutTheToolThereIsNoData)
{
    runSqlite(mac.inHome(containerPlace), observations);
    // An empty lookup knows no tool. The database itself is good, so the answer shows that a
    // missing sqlite3 reads like missing data.
    const ScopedSeam<Platform::ToolPaths> noTools { std::make_shared<FakeToolPaths>() };
    EXPECT_EQ(
        SledzenieSafari::raport(), unavailable("Safari nie zebrała jeszcze danych o śledzeniu."));
    EXPECT_EQ(leftInTemporary(), QStringList());
}

TEST_F(SledzenieSafariTest, RowsStillInTheWriteAheadLogAreCounted)
{
    // A writer that stays open keeps its rows in the log: the database file alone holds none.
    const QString writerFolder = mac.folder(QStringLiteral("writer"));
    const QString live = writerFolder + QStringLiteral("/observations.db");
    QProcess writer;
    writer.start(QStringLiteral("/usr/bin/sqlite3"),
        { QStringLiteral("-init"), QStringLiteral("/dev/null"), live });
    ASSERT_TRUE(writer.waitForStarted());
    // The printed word comes after the statements, so once it arrives the rows have been written.
    writer.write(("PRAGMA journal_mode=WAL;" + observations + "\n.print written\n").toUtf8());
    // The state is checked too, so that a writer that dies early ends the loop instead of leaving
    // it waiting for a word that never comes.
    while (
        !writer.readAllStandardOutput().contains("written") && writer.state() == QProcess::Running)
        writer.waitForReadyRead(1000);
    const QString target = mac.inHome(containerPlace);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Copied while the writer is still open: when the last connection closes, SQLite moves the log
    // into the database and deletes it, and there would be nothing left to test.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        ASSERT_TRUE(QFile::copy(live + suffix, target + suffix)) << suffix.toStdString();
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished());

    EXPECT_EQ(SledzenieSafari::raport(), fullReport);
    EXPECT_EQ(leftInTemporary(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("-wal")));

    // Taking the log away from the same database is the counter-check: if the rows had been in the
    // main file all along, the first report would have proved nothing.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    EXPECT_EQ(
        SledzenieSafari::raport(), unavailable("Safari nie zebrała jeszcze danych o śledzeniu."))
        << "without the log the file holds no rows: the log was what was read";
}

// A database whose query never ends (the tool says it runs, then waits for good) is ended by
// the query's deadline or by the check's stop, the child with it, and the report says which.
TEST_F(SledzenieSafariTest, AQueryThatNeverEndsIsEndedByItsDeadlineOrTheStop)
{
    runSqlite(mac.inHome(containerPlace), observations);
    const QString pidFile = mac.inHome(QStringLiteral("sqlite.pid"));
    // The shell writes its own process number and is then replaced by sleep through exec, which
    // keeps the number. The file therefore names the very process that has to be gone afterwards,
    // not a parent of it.
    const QString tool = mac.file(QStringLiteral("bin/sqlite3"),
        "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nexec sleep 600\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto tools = std::make_shared<FakeToolPaths>();
    // Whoever asks for the usual sqlite3 gets the script instead. runSqlite above is not affected,
    // since it starts the real path directly.
    tools->tools.insert(QStringLiteral("/usr/bin/sqlite3"), tool);
    tools->executables.insert(tool);
    const ScopedSeam<Platform::ToolPaths> toolsSeam { tools };

    // Each case leaves only one way out: the first has no stop function and 50 ms, the second ten
    // minutes and a stop. That stop waits for content, not just for the file, because the shell
    // creates the file before echo has written the number.
    struct Case {
        const char* what;
        SledzenieSafari::Ograniczenia granice;
        RaportSledzenia expected;
    } const cases[] = {
        { "its deadline", { {}, std::chrono::milliseconds(50) },
            { false, 0, 0, {}, SledzenieSafari::zaDlugo } },
        // The stop comes once the tool has said it runs.
        { "the stop", { [pidFile] { return QFile(pidFile).size() > 0; }, std::chrono::minutes(10) },
            { false, 0, 0, {}, QStringLiteral("Przerwane") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A number left from the round before would trigger the stop at once, before the new tool
        // had started.
        QFile::remove(pidFile);
        EXPECT_EQ(SledzenieSafari::raport(std::nullopt, c.granice), c.expected);
        EXPECT_EQ(leftInTemporary(), QStringList());
        QFile started(pidFile);
        // With only 50 ms the tool may be ended before it has written its number, and then there
        // is no process to look for.
        if (started.open(QIODevice::ReadOnly)) {
            const pid_t child = started.readAll().trimmed().toInt();
            // Signal 0 is not delivered and only tests whether the process exists. A child that
            // has ended but not been waited for still exists in this sense, so the report must
            // have collected it as well.
            EXPECT_NE(::kill(child, 0), 0) << "the tool outlived the report";
        }
    }
    // The stop case ends only after the number was written, so the file must be there now. Without
    // this check both rounds could skip the test of the child unnoticed.
    EXPECT_TRUE(QFileInfo::exists(pidFile)) << "the tool never ran";
}
