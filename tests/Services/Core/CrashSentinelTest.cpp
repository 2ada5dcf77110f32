/*
 * Follows the crash marker through its life: how its text is built, where it is kept, what a dying
 * process leaves in it and how the next start consumes it. Real crashes happen in a helper
 * process, because the signal has to end the process that installed the sentinel. The marker's
 * path is shared by the helper and the tests, so a test removes what may be left there before it
 * relies on the content.
 */
#include "Services/Core/CrashSentinel.h"

#include "Services/Core/AppLogger.h"
#include "support/BuildFolders.h"
#include "support/ChildProcess.h"
#include "support/FakePaths.h"
#include "support/TestEnvironment.h"
#include "support/UnwrittenFifo.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/stat.h>

namespace
{

// Takes as many bytes as the call reports and does not look for a terminator, so a wrong length
// shows up as a wrong string.
QString signalLine(int signalNumber)
{
    char buffer[256];
    const std::size_t length = CrashSentinel::signalLine(signalNumber, buffer, sizeof buffer);
    return QString::fromUtf8(buffer, static_cast<qsizetype>(length));
}

// A missing marker and an empty one both come back as empty bytes, so a caller can only draw
// conclusions from text it expects to find.
QByteArray readMarker()
{
    QFile marker(CrashSentinel::markerURL());
    return marker.open(QIODevice::ReadOnly) ? marker.readAll() : QByteArray();
}

// Runs crash-sentinel-helper, which installs the sentinel and crashes as mode says; the signal
// that ended it, 0 when it exited.
std::optional<int> crashInSentinelHelper(const QByteArray& mode)
{
    // Without this, a helper that wrote nothing would be judged by the marker of an earlier run.
    QFile::remove(CrashSentinel::markerURL());
    ChildProcess helper(
        QFile::encodeName(BuildFolders::build() + QStringLiteral("/tests/crash-sentinel-helper")),
        { mode });
    return helper.reap();
}

TEST(CrashSentinel, SignalLinesAreKeyedBySignalConstant)
{
    struct Case {
        int signal;
        QString line;
    };
    const Case cases[] = {
        { SIGSEGV, "Awaria: SIGSEGV (błąd pamięci)\n" },
        { SIGABRT, "Awaria: SIGABRT (przerwanie)\n" },
        // SIGBUS is 7 here and 10 on the Mac: the label follows the signal, not the number.
        { SIGBUS, "Awaria: SIGBUS\n" },
        { SIGILL, "Awaria: SIGILL\n" },
        { SIGFPE, "Awaria: SIGFPE\n" },
        { SIGUSR1, "Awaria: sygnał " + QString::number(SIGUSR1) + "\n" },
        { 64, "Awaria: sygnał 64\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(signalLine(c.signal), c.line) << c.signal;

    // Only the frame of the SIGTRAP line is fixed here; the words between the parentheses are left
    // open.
    const QString trap = signalLine(SIGTRAP);
    EXPECT_TRUE(trap.startsWith("Awaria: SIGTRAP (")) << trap.toStdString();
    EXPECT_TRUE(trap.endsWith(")\n")) << trap.toStdString();
}

TEST(CrashSentinel, SignalLineNeverRunsPastItsBuffer)
{
    // The buffer has 12 bytes but the call is told 10. "Awaria: SI" fills those ten, and the two
    // '#' left over show that nothing, not even a terminator, lands beyond the stated size.
    char buffer[12];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(CrashSentinel::signalLine(SIGSEGV, buffer, 10), 10u);
    EXPECT_EQ(QByteArray(buffer, 12), QByteArray("Awaria: SI##"));
}

TEST(CrashSentinel, ExceptionTextKeepsTheFirst25CallStackLines)
{
    QStringList stack;
    // Thirty numbered frames go in. The 26 lines that come out are the heading and frames 0 to 24,
    // with no newline after the last one, since that would split into a 27th, empty line.
    for (int i = 0; i < 30; ++i)
        stack.append(QStringLiteral("%1 Zorbelin 0x%2").arg(i).arg(i * 16, 0, 16));
    const QString text = CrashSentinel::exceptionText("std::out_of_range", "vector", stack);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 26);
    EXPECT_EQ(lines.first(), "Wyjątek: std::out_of_range - vector");
    EXPECT_EQ(lines.last(), stack.at(24));

    // With no reason and no stack the separator and the newline after the heading still stand.
    EXPECT_EQ(CrashSentinel::exceptionText("Oops", "", {}), "Wyjątek: Oops - \n");
}

TEST(CrashSentinel, MarkerLivesInTheDataFolderOrTheHome)
{
    EXPECT_EQ(CrashSentinel::markerURL(), TestEnvironment::dataFolder() + "/crash.marker");
    // Only the home folder is filled in on this fake, which leads the marker to the Orvelune
    // folder under the home.
    auto paths = std::make_shared<FakePaths>();
    paths->homeFolder = TestEnvironment::home();
    Platform::ScopedSeam<Platform::Paths> seam(paths);
    EXPECT_EQ(CrashSentinel::markerURL(), TestEnvironment::home() + "/Orvelune/crash.marker");
}

TEST(CrashSentinel, AMemoryFaultLeavesTheSignalLine)
{
    ASSERT_EQ(crashInSentinelHelper("fault"), SIGSEGV)
        << "the default action still ends the process";
    EXPECT_EQ(readMarker(), QByteArray("Awaria: SIGSEGV (błąd pamięci)\n"));
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(CrashSentinel::markerURL()).constData(), &info), 0);
    // The mask keeps the permission bits alone: the owner may read and write the marker, and
    // nobody else has access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(CrashSentinel, AnUncaughtExceptionIsRecordedThenReplacedByTheAbort)
{
    // With abort() left to its default, the exception's own text stays in the marker.
    ASSERT_EQ(crashInSentinelHelper("exception-default-abort"), SIGABRT);
    const QStringList lines = QString::fromUtf8(readMarker()).split(u'\n');
    EXPECT_EQ(lines.first(), "Wyjątek: std::runtime_error - zły stan dziennika");
    EXPECT_GT(lines.size(), 1) << "the call stack follows";

    // With the sentinel's own handler, the abort that ends the exception truncates the marker.
    ASSERT_EQ(crashInSentinelHelper("exception"), SIGABRT);
    EXPECT_EQ(readMarker(), QByteArray("Awaria: SIGABRT (przerwanie)\n"));
}

TEST(CrashSentinel, ConsumingReturnsTheTrimmedTextOnceAndDeletesTheMarker)
{
    AppLogger::shared(); // makes the data folder the marker lives in
    QFile::remove(CrashSentinel::markerURL());
    EXPECT_EQ(CrashSentinel::consumePreviousCrash(), std::nullopt);

    // The first pair loses its whitespace at both ends. The second shows that an empty marker
    // still means a crash: the result is an empty string, which differs from the nullopt of a
    // marker that is not there.
    for (const auto& [contents, expected] :
        { std::pair<QByteArray, QString> { " \nAwaria: SIGBUS\n\n", "Awaria: SIGBUS" },
            { "", "" } }) {
        QFile marker(CrashSentinel::markerURL());
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(contents);
        // Closing writes out what QFile still buffers, so the text is on disk before the marker is
        // consumed.
        marker.close();
        EXPECT_EQ(CrashSentinel::consumePreviousCrash(), std::optional<QString>(expected));
        EXPECT_FALSE(QFile::exists(CrashSentinel::markerURL()));
        EXPECT_EQ(CrashSentinel::consumePreviousCrash(), std::nullopt);
    }
}

// A FIFO in place of the marker: opened as a file it held the start for ever.
TEST(CrashSentinel, AFifoInPlaceOfTheMarkerIsNoCrashAndIsNotWaitedFor)
{
    AppLogger::shared();
    QFile::remove(CrashSentinel::markerURL());
    UnwrittenFifo fifo(CrashSentinel::markerURL());
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(CrashSentinel::consumePreviousCrash(), std::nullopt);
    EXPECT_FALSE(fifo.wasWaitedOn());
    // Clears the path, so that a FIFO left there does not meet a later test that uses the marker.
    QFile::remove(CrashSentinel::markerURL());
}

} // namespace
