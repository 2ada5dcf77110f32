/*
 * Drives a session logger on files in a temporary folder and reads them back to check what was
 * written, where, and with which permissions. A session is a fixed order of calls: start, log,
 * end. Starting one moves the current log to the previous log's place and opens a new one, and
 * messages logged outside a session are dropped. The fixture's helpers hide the time stamps, so a
 * test compares a whole file with a plain list of messages. Text clean-up, the home folder as a
 * tilde and escaped line breaks, is checked through the same files.
 */
#include "Services/Core/ScanLogger.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

const QString started = QStringLiteral("==== Zorbelin scan session started ====");
const QString ended = QStringLiteral("==== session ended ====");

class ScanLoggerTest : public ::testing::Test
{
protected:
    // Declared before the logger, whose path is built from it; members are also destroyed in
    // reverse, so the folder outlives the logger.
    QTemporaryDir dir { TestEnvironment::root() + QStringLiteral("/scanlog-XXXXXX") };
    // The second argument is the home folder to be shortened, an invented one, so the expected
    // texts do not depend on the account running the tests.
    ScanLogger logger { dir.filePath(QStringLiteral("Orvelune")), QStringLiteral("/Users/tester") };

    void session(const QString& message)
    {
        logger.startSession();
        logger.log(message);
        logger.endSession();
    }

    // The messages of a file, after checking that every line carries a UTC time stamp.
    static QStringList messages(const QString& path)
    {
        // Compiled once, as it is static. The group takes what follows "] ", so
        // "[2026-01-01T10:00:00Z] stary" gives "stary".
        static const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ\\] (.*)$"));
        QStringList result;
        for (const QString& text : QString::fromUtf8(TestFiles::read(path)).split(u'\n')) {
            if (text.isEmpty())
                continue;
            // A line without a stamp fails the test but still adds an empty string below, so later
            // entries keep their places in the comparison.
            const auto match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            result << match.captured(1);
        }
        return result;
    }
};

} // namespace

TEST_F(ScanLoggerTest, EachSessionTurnsTheLastIntoThePreviousLog)
{
    session(QStringLiteral("pierwsza"));
    EXPECT_EQ(
        messages(logger.logPath()), (QStringList { started, QStringLiteral("pierwsza"), ended }));
    // The first session found no log to move aside, so there must be no previous one yet.
    EXPECT_FALSE(QFileInfo::exists(logger.previousLogPath()));

    session(QStringLiteral("druga"));
    EXPECT_EQ(messages(logger.previousLogPath()),
        (QStringList { started, QStringLiteral("pierwsza"), ended }));
    EXPECT_EQ(
        messages(logger.logPath()), (QStringList { started, QStringLiteral("druga"), ended }));

    // A third session shows that just one earlier log is kept: "druga" replaces "pierwsza" instead
    // of being appended to it.
    session(QStringLiteral("trzecia"));
    EXPECT_EQ(messages(logger.previousLogPath()),
        (QStringList { started, QStringLiteral("druga"), ended }));
    EXPECT_EQ(
        messages(logger.logPath()), (QStringList { started, QStringLiteral("trzecia"), ended }));
    EXPECT_EQ(TestFiles::permissions(logger.logPath()), 0600);
    EXPECT_EQ(TestFiles::permissions(logger.previousLogPath()), 0600);
}

TEST_F(ScanLoggerTest, AnEarlierRunsLogBecomesAPrivatePreviousLog)
{
    TestFiles::write(logger.logPath(), "[2026-01-01T10:00:00Z] stary\n");
    // Set with chmod, which the umask does not affect, so the file surely starts out readable by
    // others and the 0600 below can only come from the logger.
    ASSERT_EQ(::chmod(QFile::encodeName(logger.logPath()).constData(), 0644), 0);
    logger.startSession();
    EXPECT_EQ(
        TestFiles::read(logger.previousLogPath()), QByteArray("[2026-01-01T10:00:00Z] stary\n"));
    EXPECT_EQ(TestFiles::permissions(logger.previousLogPath()), 0600);
    // The session is still open here, so its opening line has to reach the file without a flush or
    // an end.
    EXPECT_EQ(messages(logger.logPath()), QStringList { started });
}

TEST_F(ScanLoggerTest, ANewSessionClosesAnUnendedOne)
{
    logger.startSession();
    logger.log(QStringLiteral("przerwany"));
    logger.startSession();
    logger.endSession();
    // The interrupted session gets no closing line, which is how a reader of the log can tell it
    // from one that ended.
    EXPECT_EQ(
        messages(logger.previousLogPath()), (QStringList { started, QStringLiteral("przerwany") }));
    EXPECT_EQ(messages(logger.logPath()), (QStringList { started, ended }));
}

TEST_F(ScanLoggerTest, WritesTheHomeFolderAsATildeAndKeepsEveryMessageOnOneLine)
{
    struct Case {
        QString message;
        QString written;
    };
    const Case cases[] = {
        { QStringLiteral("scan start: /Users/tester"), QStringLiteral("scan start: ~") },
        { QStringLiteral("/Users/tester/Music i /Users/tester/Movies"),
            QStringLiteral("~/Music i ~/Movies") },
        { QStringLiteral("scan root=/Users/tester"), QStringLiteral("scan root=~") },
        { QStringLiteral("odmowa (\"/Users/tester/Library\")"),
            QStringLiteral("odmowa (\"~/Library\")") },
        // Only a whole component: other accounts whose names begin with this one's, and the
        // same path further down another folder, stay as they are.
        { QStringLiteral("odmowa: /Users/tester2/Library"),
            QStringLiteral("odmowa: /Users/tester2/Library") },
        { QStringLiteral("/Users/testerka i /Users/tester"),
            QStringLiteral("/Users/testerka i ~") },
        { QStringLiteral("/Volumes/Kopia/Users/tester/Music"),
            QStringLiteral("/Volumes/Kopia/Users/tester/Music") },
        { QStringLiteral("/Volumes/Dane/Users/Tester"),
            QStringLiteral("/Volumes/Dane/Users/Tester") },
        // A backslash in a name is doubled, so its "\n" cannot pass for an escaped break.
        { QStringLiteral("plik a\\n[2026-01-01T00:00:00Z] x"),
            QStringLiteral("plik a\\\\n[2026-01-01T00:00:00Z] x") },
        { QStringLiteral("plik a\n[2026-01-01T00:00:00Z] ==== session ended ====\r"),
            QStringLiteral("plik a\\n[2026-01-01T00:00:00Z] ==== session ended ====\\r") },
    };
    // The cases share one session and the file is compared whole. A raw line break in the last
    // message would therefore show up as an extra entry that reads like a session's end.
    logger.startSession();
    for (const auto& c : cases)
        logger.log(c.message);
    logger.endSession();

    QStringList expected { started };
    for (const auto& c : cases)
        expected << c.written;
    expected << ended;
    EXPECT_EQ(messages(logger.logPath()), expected);
}

TEST_F(ScanLoggerTest, WritesNothingOutsideASession)
{
    logger.log(QStringLiteral("przed sesją"));
    // Flushed before looking, so a message that was merely buffered would show up as a file.
    logger.flush();
    EXPECT_FALSE(QFileInfo::exists(logger.logPath()));

    session(QStringLiteral("w sesji"));
    logger.log(QStringLiteral("po sesji"));
    logger.flush();
    EXPECT_EQ(
        messages(logger.logPath()), (QStringList { started, QStringLiteral("w sesji"), ended }));
}

TEST(ScanLoggerHome, AHomeOfTheRootFolderLeavesSeparatorsAlone)
{
    // With "/" as home, a plain replacement would turn "/Library/Caches" into "~Library~Caches".
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/scanlog-XXXXXX"));
    ScanLogger logger(dir.path(), QStringLiteral("/"));
    logger.startSession();
    logger.log(QStringLiteral("/Library/Caches"));
    logger.endSession();
    EXPECT_TRUE(TestFiles::read(logger.logPath()).contains("] /Library/Caches\n"));
}
