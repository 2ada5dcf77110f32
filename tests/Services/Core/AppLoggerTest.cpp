/*
 * Follows log entries from write() and error() through redaction and escaping into the log file
 * and the system log, and checks rotation, tail reading and the diagnostics text built on them.
 * Each fixture test has a logger on a temporary folder and a fake system log that keeps what it
 * receives. The file is read after flush(), and time stamps are either matched by shape or
 * stripped before comparing. A derived fixture adds a known machine and bundle for the
 * diagnostics, while the shared logger has a test of its own.
 */
#include "Services/Core/AppLogger.h"
#include "support/FakeBundleInfo.h"
#include "support/FakeSystemInfo.h"
#include "support/FakeSystemLog.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/UnwrittenFifo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace
{

// A logger on a folder of its own, with the system log caught.
class AppLoggerTest : public ::testing::Test
{
protected:
    // Qt replaces the X's with characters that make the name unique, and removes the folder
    // together with this object.
    QTemporaryDir dir { TestEnvironment::root() + QStringLiteral("/log-XXXXXX") };
    std::shared_ptr<FakeSystemLog> systemLog = std::make_shared<FakeSystemLog>();
    // Declared before the logger, so the fake is in place while the logger is built and until
    // after it is destroyed.
    Platform::ScopedSeam<Platform::SystemLog> systemLogSeam { systemLog };
    AppLogger logger { dir.filePath(QStringLiteral("Orvelune")) };

    // Reads the whole file after flush(); without it, entries still on their way could be missing.
    QByteArray logged()
    {
        logger.flush();
        return TestFiles::read(logger.logPath());
    }
};

// Builds the expected line as it looks after withoutTimes(). The three values go in with one arg()
// call, so a "%1" inside a message would stay as it is.
QByteArray lineOf(const QString& level, const QString& category, const QString& message)
{
    return QStringLiteral("[%1] [%2] %3").arg(level, category, message).toUtf8();
}

// The file's lines without their time stamps, which the tests cannot know.
QList<QByteArray> withoutTimes(const QByteArray& text)
{
    // Matches just the first bracketed part and the space after it: "[2026-01-01T00:00:00Z] [INFO]
    // [nav] x" becomes "[INFO] [nav] x". A line written without a stamp would lose its level
    // instead, and the comparison would fail.
    static const QRegularExpression stamp(QStringLiteral("^\\[[^]]+\\] "));
    QList<QByteArray> lines;
    for (const QByteArray& line : text.split('\n')) {
        // The line feed at the end of the text leaves an empty last piece when split.
        if (!line.isEmpty())
            lines << QString::fromUtf8(line).remove(stamp).toUtf8();
    }
    return lines;
}

} // namespace

TEST_F(AppLoggerTest, WritesOneStampedLinePerEntryIntoAPrivateFile)
{
    // The stamp holds whole seconds, so an entry written at 10:00:05.7 may read 10:00:05, before
    // the moment it was written. A second of slack on both sides allows for that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    logger.write(QStringLiteral("INFO"), QStringLiteral("nav"), QStringLiteral("Ekran: Śmieci"));
    const QByteArray text = logged();
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(1);

    const QRegularExpression shape(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ)"
                                                  "\\] \\[INFO\\] \\[nav\\] Ekran: Śmieci\\n$"));
    const auto match = shape.match(QString::fromUtf8(text));
    ASSERT_TRUE(match.hasMatch()) << text.constData();
    // UTC, not the test's Warsaw time.
    const QDateTime stamped = QDateTime::fromString(match.captured(1), Qt::ISODate);
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after);
    // Reading and writing for the owner, nothing for anyone else.
    EXPECT_EQ(TestFiles::permissions(logger.logPath()), 0600);

    const auto mirrored = systemLog->entries();
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(mirrored[0].subsystem, Platform::bundleInfo().bundleIdentifier());
    // The system log files the entry under "app"; the entry's own category, "nav", stays inside
    // the text.
    EXPECT_EQ(mirrored[0].category, QStringLiteral("app"));
    // Both logs carry the same line, stamp included; the file adds the line feed.
    EXPECT_EQ(mirrored[0].line.toUtf8() + '\n', text);
}

TEST_F(AppLoggerTest, RotatesOnlyPastTwoMebibytesAndKeepsOneGeneration)
{
    struct Case {
        qint64 size;
        bool rotates;
    };
    // The size that counts is the one before the new entry. A file of exactly the threshold grows
    // past it with this entry and still stays; one byte more beforehand makes it rotate.
    for (const Case c : { Case { AppLogger::rotationThreshold, false },
             Case { AppLogger::rotationThreshold + 1, true } }) {
        SCOPED_TRACE(c.size);
        const QByteArray old(c.size, 'x');
        TestFiles::write(logger.logPath(), old);
        // An older generation is already there, so a rotation has to replace it rather than find
        // the name free.
        TestFiles::write(logger.previousLogPath(), "older generation\n");

        logger.write(QStringLiteral("INFO"), QStringLiteral("space"), QStringLiteral("po"));
        const QByteArray current = logged();
        const QByteArray previous = TestFiles::read(logger.previousLogPath());

        if (c.rotates) {
            // The entry that caused the rotation opens the new file, and the full old file is now
            // the previous generation.
            EXPECT_EQ(withoutTimes(current), QList<QByteArray> { lineOf("INFO", "space", "po") });
            EXPECT_EQ(previous, old);
            EXPECT_EQ(TestFiles::permissions(logger.logPath()), 0600);
        } else {
            EXPECT_TRUE(current.startsWith(old));
            // The old contents end without a line feed, so the entry follows the last "x" directly
            // and has to be cut out by offset.
            EXPECT_EQ(withoutTimes(current.mid(c.size)),
                QList<QByteArray> { lineOf("INFO", "space", "po") });
            EXPECT_EQ(previous, QByteArray("older generation\n"));
        }
    }
}

TEST(AppLoggerSanitize, ReplacesEveryTokenLikeRunAndNothingElse)
{
    struct Case {
        const char* message;
        const char* expected;
    };
    // The cases mark the limits: eight capitals or digits, a hyphen, then at least four more
    // characters, hyphens included. "A-B-C" has five and is redacted; "123" has three, and "12ab"
    // has two before the small letters. Seven characters before the hyphen are too few, and small
    // letters do not count. The run needs no word boundary, so the "x" and "y" around one survive.
    const Case cases[] = {
        { "Cofnięto wpis 3F2504E0-4F89-11D3-9A0C-0305E82C3301.",
            "Cofnięto wpis <redacted-token>." },
        { "klucz ABCDEFGH-1234 i ZZZZ9999-A-B-C", "klucz <redacted-token> i <redacted-token>" },
        { "xABCDEFGH-1234y", "x<redacted-token>y" },
        { "abcdefgh-1234 3f2504e0-4f89-11d3", "abcdefgh-1234 3f2504e0-4f89-11d3" },
        { "ABCDEFG-1234", "ABCDEFG-1234" },
        { "ABCDEFGH-123", "ABCDEFGH-123" },
        { "ABCDEFGH-12ab", "ABCDEFGH-12ab" },
        { "Usunięto 12 345 plików", "Usunięto 12 345 plików" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppLogger::sanitize(QString::fromUtf8(c.message)), QString::fromUtf8(c.expected))
            << c.message;
}

TEST_F(AppLoggerTest, RedactsAndEscapesMessagesBeforeTheyReachEitherLog)
{
    // Attached before the error is logged, so the announcement cannot be missed; wait() further
    // down runs the event loop that delivers it.
    QSignalSpy announced(&logger, &AppLogger::didLogError);
    // The message carries a line break followed by what looks like a complete entry. Written raw,
    // it would read as a second line of the log.
    const QString forged = QStringLiteral(
        "Nie można przenieść \"a\r\n[2026-01-01T00:00:00Z] [INFO] [trash] ok\" (ABCDEFGH-1234)");
    // error() takes the message first and the category second, the other way round from write().
    logger.error(forged, QStringLiteral("trash"));

    // The doubled backslashes stand for the visible characters \r\n, so the entry stays on one
    // line. The quotation mark and the brackets are not escaped.
    const QByteArray expected = lineOf("ERROR", "trash",
        "Nie można przenieść \"a\\r\\n[2026-01-01T00:00:00Z] [INFO] [trash] ok\" "
        "(<redacted-token>)");
    EXPECT_EQ(withoutTimes(logged()), QList<QByteArray> { expected });
    const auto mirrored = systemLog->entries();
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(withoutTimes(mirrored[0].line.toUtf8()), QList<QByteArray> { expected });

    // The announcement is for people and reports, not for a line-oriented file.
    ASSERT_TRUE(announced.wait(5000));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced[0][0].toString(),
        QStringLiteral("Nie można przenieść \"a\r\n[2026-01-01T00:00:00Z] [INFO] [trash] ok\" "
                       "(<redacted-token>)"));
    EXPECT_EQ(announced[0][1].toString(), QStringLiteral("trash"));
}

TEST_F(AppLoggerTest, AnnouncesErrorsOnTheMainThreadLaterWhoeverLogsThem)
{
    QThread* receivedOn = nullptr;
    QObject::connect(
        &logger, &AppLogger::didLogError, &logger, [&] { receivedOn = QThread::currentThread(); });
    // Joined at once, so the worker's error is fully logged before the main thread logs its own.
    std::thread([this] { logger.error(QStringLiteral("z wątku"), QStringLiteral("hub")); }).join();
    logger.error(QStringLiteral("z głównego"), QStringLiteral("hub"));
    // The error from the main thread is the telling one: a signal sent directly there would have
    // run the lambda already, whereas Qt would queue the call for one sent from the worker.
    EXPECT_EQ(receivedOn, nullptr) << "the announcement is posted, never sent at once";

    // Created after both errors, so it counts just what is emitted from here on. A signal already
    // emitted on the worker's thread would be missing, and the count would not reach 2.
    QSignalSpy announced(&logger, &AppLogger::didLogError);
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.size(), 2);
    EXPECT_EQ(receivedOn, QCoreApplication::instance()->thread());
}

TEST_F(AppLoggerTest, KeepsEachThreadsLinesWholeAndInOrder)
{
    constexpr int perThread = 200;
    auto writer = [this](QChar who) {
        for (int i = 0; i < perThread; ++i)
            logger.write(QStringLiteral("INFO"), QString(who), QString::number(i));
    };
    std::thread a(writer, u'a'), b(writer, u'b');
    a.join();
    b.join();

    // The next number due from each thread: index 0 for "a", index 1 for "b". The two may
    // interleave freely, but neither may skip, repeat or swap its own numbers.
    int next[2] = { 0, 0 };
    for (const QByteArray& line : withoutTimes(logged())) {
        const QString text = QString::fromUtf8(line);
        ASSERT_TRUE(text.startsWith(QStringLiteral("[INFO] [a] "))
            || text.startsWith(QStringLiteral("[INFO] [b] ")))
            << line.constData();
        // In "[INFO] [a] 17" the letter stands at index 8 and the number starts at index 11. The
        // comparison gives 0 or 1, which picks the counter.
        int& expected = next[text[8] == u'b'];
        EXPECT_EQ(text.mid(11).toInt(), expected);
        ++expected;
    }
    // Lines lost from the end would leave no gap in the numbering, so the totals are checked too.
    EXPECT_EQ(next[0], perThread);
    EXPECT_EQ(next[1], perThread);
}

TEST_F(AppLoggerTest, TheSystemLogKeepsLinesTheFileCannotTake)
{
    // A lone surrogate cannot become UTF-8 without loss, so the file skips that line.
    logger.write(QStringLiteral("INFO"), QStringLiteral("space"), QString(QChar(0xD800)));
    // An ordinary entry after the skipped one shows that the file goes on taking lines.
    logger.write(QStringLiteral("INFO"), QStringLiteral("space"), QStringLiteral("dalej"));
    EXPECT_EQ(withoutTimes(logged()), QList<QByteArray> { lineOf("INFO", "space", "dalej") });
    EXPECT_EQ(systemLog->entries().size(), 2u);

    // A folder that cannot exist (a file stands in its way) loses the file line only.
    TestFiles::write(dir.filePath(QStringLiteral("blocked")), "plik");
    // This second logger writes to the same fake system log, which is why the count below goes
    // from 2 to 3.
    AppLogger blocked(dir.filePath(QStringLiteral("blocked/Orvelune")));
    blocked.write(QStringLiteral("INFO"), QStringLiteral("space"), QStringLiteral("bez pliku"));
    blocked.flush();
    EXPECT_FALSE(QFileInfo::exists(blocked.logPath()));
    EXPECT_EQ(systemLog->entries().size(), 3u);
}

TEST(AppLoggerTail, ReadsTheEndOfAFileFromAWholeLine)
{
    QTemporaryDir dir(TestEnvironment::root() + QStringLiteral("/tail-XXXXXX"));
    struct Case {
        const char* name;
        std::optional<QByteArray> contents;
        qint64 maxBytes;
        QString expected;
    };
    // The limit counts bytes, not letters. The last 12 bytes of "pierwsza\ndruga\ntrzecia\n" are
    // "uga\ntrzecia\n"; the broken "uga" goes and the mark "(…)" takes its place. In the last case
    // 11 of 19 bytes start at the second byte of "ż". Where the kept part has no line feed,
    // nothing is dropped and no mark is added.
    const Case cases[] = {
        { "missing file", std::nullopt, 100, QStringLiteral("(brak pliku)") },
        { "empty file", QByteArray(), 100, QStringLiteral("(pusty)") },
        { "shorter than the limit", "jeden\ndwa\n", 100, QStringLiteral("jeden\ndwa\n") },
        { "exactly the limit", "jeden\ndwa\n", 10, QStringLiteral("jeden\ndwa\n") },
        { "cut inside a line", "pierwsza\ndruga\ntrzecia\n", 12, QStringLiteral("(…)\ntrzecia\n") },
        { "cut without a line feed", "aaaaaaaaaa", 4, QStringLiteral("aaaa") },
        // A cut through a multi-byte letter is repaired, then dropped with its partial line.
        { "cut through a letter", "źźź\nżółw\nkot\n", 11, QStringLiteral("(…)\nkot\n") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        // Without contents no file is made, while an empty array makes an empty file; the two give
        // different texts.
        if (c.contents)
            TestFiles::write(path, *c.contents);
        EXPECT_EQ(AppLogger::tail(path, c.maxBytes), c.expected);
    }
    // A folder is reported like a missing file.
    EXPECT_EQ(AppLogger::tail(dir.path(), 100), QStringLiteral("(brak pliku)"));
}

TEST(AppLoggerMachine, NamesTheProcessorFamilyFromTheMachineField)
{
    // A name that starts with "arm64" gives Apple Silicon and the other two give Intel, "aarch64"
    // among them. The raw name stays visible in brackets.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("arm64"), QStringLiteral("Apple Silicon (arm64)") },
        { QStringLiteral("arm64e"), QStringLiteral("Apple Silicon (arm64e)") },
        { QStringLiteral("x86_64"), QStringLiteral("Intel (x86_64)") },
        { QStringLiteral("aarch64"), QStringLiteral("Intel (aarch64)") },
    };
    for (const auto& [machine, expected] : cases) {
        auto info = std::make_shared<FakeSystemInfo>();
        info->machineName = machine;
        // Lives for one round of the loop, so the next machine starts without this one's fake.
        Platform::ScopedSeam<Platform::SystemInfo> seam(info);
        EXPECT_EQ(AppLogger::machineArchitecture(), expected);
    }
}

namespace
{

// Diagnostics over a known machine and build.
class AppLoggerDiagnosticsTest : public AppLoggerTest
{
protected:
    std::shared_ptr<FakeSystemInfo> info = std::make_shared<FakeSystemInfo>();
    std::shared_ptr<FakeBundleInfo> bundle = std::make_shared<FakeBundleInfo>();
    Platform::ScopedSeam<Platform::SystemInfo> infoSeam { info };
    Platform::ScopedSeam<Platform::BundleInfo> bundleSeam { bundle };

    // The logger already exists when these values are set, so the diagnostics have to look them up
    // when asked, not when the logger is built.
    void SetUp() override
    {
        bundle->values.insert(
            QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.2.0"));
        bundle->values.insert(QStringLiteral("CFBundleVersion"), QStringLiteral("220"));
        // This is 16.5 GiB, and the tests expect "RAM: 16 GB": the half is not rounded up.
        info->memory = (16ull << 30) + (512ull << 20);
    }

    // The text without its "Wygenerowano" line, whose time the test cannot know.
    QStringList diagnostics(const QStringList& extra = {})
    {
        // Taking out the line at index 1 moves the rest up by one, so in the tests index 1 is the
        // application's version, 2 the system and 3 the processor and model.
        QStringList lines = logger.diagnosticsBundle(extra).split(u'\n');
        EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("Wygenerowano: ")));
        lines.removeAt(1);
        return lines;
    }

    // The scan log lies in the logger's own folder, where the diagnostics look for it.
    QString scanLogPath() const
    {
        return logger.logFolder() + QStringLiteral("/Orvelune_scan.log");
    }
};

} // namespace

TEST_F(AppLoggerDiagnosticsTest, DescribesTheMachineTheCallerAndTheApplicationLog)
{
    logger.write(QStringLiteral("INFO"), QStringLiteral("trash"), QStringLiteral("przeniesiono"));
    logger.flush();
    // The caller's lines come after the language line and are redacted like log messages, as the
    // session number shows.
    const QStringList lines = diagnostics(
        { QStringLiteral("Opis: nie działa"), QStringLiteral("Sesja 3F2504E0-4F89-11D3") });
    // Nine fixed lines, the one log entry, and the empty piece after its line feed.
    ASSERT_EQ(lines.size(), 11) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.mid(0, 9),
        (QStringList { QStringLiteral("=== Zorbelin - pakiet diagnostyczny ==="),
            QStringLiteral("Wersja aplikacji: v2.2.0 (build 220)"), QStringLiteral("macOS: 14.5.0"),
            QStringLiteral("Architektura: Apple Silicon (arm64) · model: Mac14,2"),
            QStringLiteral("RAM: 16 GB · rdzenie: 8"), QStringLiteral("Język: pl_PL"),
            QStringLiteral("Opis: nie działa"), QStringLiteral("Sesja <redacted-token>"),
            QStringLiteral("=== Dziennik aplikacji (koniec pliku) ===") }));
    EXPECT_TRUE(lines[9].endsWith(QStringLiteral("[INFO] [trash] przeniesiono")));
    // The tail keeps the file's last line feed; there is no scan section after it.
    EXPECT_EQ(lines[10], QString());
}

// On the system the program really runs on, the kernel's version is not called macOS.
TEST_F(AppLoggerDiagnosticsTest, NamesTheSystemItRunsOnAsItIs)
{
    // Lies over the fixture's fake system until the test ends; the bundle stays the fake one.
    Platform::ScopedSeam<Platform::SystemInfo> onLinux(
        std::make_shared<Platform::LinuxSystemInfo>());
    const QStringList lines = diagnostics();
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("macOS"))) << lines[2].toStdString();
    EXPECT_EQ(lines[2], Platform::LinuxSystemInfo().systemLine());
    EXPECT_TRUE(lines[2].contains(QSysInfo::kernelVersion()));
}

TEST_F(AppLoggerDiagnosticsTest, AddsTheScanLogOnlyWhenItExists)
{
    EXPECT_FALSE(diagnostics().join(u'\n').contains(QStringLiteral("Dziennik skanów")));

    TestFiles::write(scanLogPath(), "[2026-01-01T10:00:00Z] scan start: ~\n");
    const QStringList lines = diagnostics();
    const qsizetype section
        = lines.indexOf(QStringLiteral("=== Dziennik skanów (koniec pliku) ==="));
    ASSERT_GT(section, 0);
    // The line just before the scan section is the end of the application log's section, where the
    // missing file is named.
    EXPECT_EQ(lines[section - 1], QStringLiteral("(brak pliku)")) << "no application log yet";
    EXPECT_EQ(lines[section + 1], QStringLiteral("[2026-01-01T10:00:00Z] scan start: ~"));
}

TEST_F(AppLoggerDiagnosticsTest, WritesAQuestionMarkForAnUnknownModelOrBuild)
{
    info->model.reset();
    info->machineName = QStringLiteral("x86_64");
    // Replaces the text "220" from SetUp() with a number. A build that is not text counts as
    // unknown.
    bundle->values.insert(QStringLiteral("CFBundleVersion"), 220);
    const QStringList lines = diagnostics();
    EXPECT_EQ(lines[1], QStringLiteral("Wersja aplikacji: v2.2.0 (build ?)"));
    EXPECT_EQ(lines[3], QStringLiteral("Architektura: Intel (x86_64) · model: ?"));
}

// A test that fakes a Mac, and so the data folder, is gone with its folder when it ends; the
// shared log must not have settled in it, or the tests after it would log into nothing.
TEST(AppLoggerShared, StaysInTheProgramsDataFolderWhateverMacATestFakes)
{
    // Optional, so that the fake Mac can be taken down halfway through the test.
    std::optional<MacHomeBuilder> mac;
    mac.emplace();
    Platform::ScopedSeam<Platform::Paths> paths(mac->paths());
    // Asked for while the fake paths are in place, when a log folder looked up through them would
    // lie inside the fake Mac.
    AppLogger& log = AppLogger::shared();
    EXPECT_EQ(QFileInfo(log.logPath()).absolutePath(), TestEnvironment::dataFolder());

    mac.reset();
    // Written once the fake Mac is gone: a log that had settled there would have no folder left to
    // write to.
    log.write(QStringLiteral("INFO"), QStringLiteral("test"), QStringLiteral("po sztucznym Macu"));
    log.flush();
    EXPECT_TRUE(TestFiles::read(log.logPath()).contains("[test] po sztucznym Macu\n"));
}

// FIFOs in place of both logs: opened as files they held the diagnostics (and each line
// written) for ever.
TEST_F(AppLoggerDiagnosticsTest, AFifoInPlaceOfALogIsNeitherWaitedForNorRead)
{
    // Opening a FIFO normally blocks until someone opens the other end, and here nobody does.
    UnwrittenFifo applicationLog(logger.logPath());
    UnwrittenFifo scanLog(scanLogPath());
    ASSERT_TRUE(applicationLog.made());
    ASSERT_TRUE(scanLog.made());

    logger.write(QStringLiteral("INFO"), QStringLiteral("trash"), QStringLiteral("przeniesiono"));
    logger.flush();
    const QStringList lines = diagnostics();
    EXPECT_FALSE(applicationLog.wasWaitedOn());
    EXPECT_FALSE(scanLog.wasWaitedOn());
    // Something does exist under the scan log's name, so its section appears, unlike with no scan
    // log at all; its contents are still given as a missing file.
    const qsizetype section
        = lines.indexOf(QStringLiteral("=== Dziennik skanów (koniec pliku) ==="));
    ASSERT_GT(section, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[section - 1], QStringLiteral("(brak pliku)"));
    EXPECT_EQ(lines.value(section + 1), QStringLiteral("(brak pliku)"));
    // The line still reached the system log.
    EXPECT_FALSE(systemLog->entries().empty());
}

// A link someone left at the log's name: the line is not appended to what it leads to.
TEST_F(AppLoggerTest, ALinkAtTheLogsNameIsNeverAppendedThrough)
{
    // Nothing has been logged yet, so the folder for the link may not exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(logger.logPath()).absolutePath()));
    const QString important = dir.filePath(QStringLiteral("important.txt"));
    TestFiles::write(important, "ważne");
    // The first argument is the file pointed to, the second the name of the link.
    ASSERT_TRUE(QFile::link(important, logger.logPath()));
    logger.write(QStringLiteral("INFO"), QStringLiteral("nav"), QStringLiteral("Ekran: Śmieci"));
    logger.flush();
    // Unchanged contents show that the entry did not follow the link; where it went instead is
    // left open here.
    EXPECT_EQ(TestFiles::read(important), QByteArray("ważne"));
}
