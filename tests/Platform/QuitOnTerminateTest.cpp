/*
 * Runs a helper program as a child process and checks how it ends when it is told to stop. Each
 * test waits for the helper's "ready" line, sends the signal and looks at the exit status: a
 * normal exit with code 0 when the event loop runs, death by the signal when the main thread is
 * busy.
 */
#include "support/BuildFolders.h"
#include "support/TemporaryFolder.h"

#include <QProcess>
#include <QSettings>

#include <csignal>
#include <cstring>

#include <signal.h>

#include <gtest/gtest.h>

namespace
{

// A hang-up (the terminal or the session going) ends the program as SIGTERM does.
TEST(QuitOnTerminateTest, SigtermAndSighupEndTheEventLoopAndTheSettingsReachTheFile)
{
    const QString helper
        = BuildFolders::build() + QStringLiteral("/tests/quit-on-terminate-helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
    for (const int signal : { SIGTERM, SIGHUP }) {
        SCOPED_TRACE(::strsignal(signal));
        TemporaryFolder folder;
        const QString ini = folder.path() + QStringLiteral("/settings.ini");
        QProcess process;
        process.start(helper, { ini });
        ASSERT_TRUE(process.waitForStarted());
        ASSERT_TRUE(process.waitForReadyRead(20000));
        // The signal must not be sent before this line arrives, or it could hit a helper that is
        // still starting.
        ASSERT_EQ(process.readLine(), QByteArray("ready\n"));

        // QProcess::terminate() sends only SIGTERM, so kill() is used to cover SIGHUP as well.
        ASSERT_EQ(::kill(pid_t(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        // Read only after the process has ended, so the value must have reached the file by then.
        EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("written")).toString(),
            QStringLiteral("before the signal"));
    }
}

TEST(QuitOnTerminateTest, SigtermEndsTheProgramWhileItsMainThreadNeverReturnsToTheEventLoop)
{
    const QString helper
        = BuildFolders::build() + QStringLiteral("/tests/quit-on-terminate-helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
    TemporaryFolder folder;
    QProcess process;
    process.start(
        helper, { folder.path() + QStringLiteral("/settings.ini"), QStringLiteral("busy") });
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(20000));
    ASSERT_EQ(process.readLine(), QByteArray("ready\n"));

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(60000)) << "the busy main thread never hears the quit";
    // Ended by the signal itself, as SIGTERM ends a program that does not handle it.
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
}

} // namespace
