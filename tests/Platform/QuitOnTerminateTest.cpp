#include "support/BuildFolders.h"
#include "support/TemporaryFolder.h"

#include <QProcess>
#include <QSettings>

#include <csignal>

#include <gtest/gtest.h>

namespace
{

TEST(QuitOnTerminateTest, SigtermEndsTheEventLoopAndTheSettingsReachTheFile)
{
    const QString helper
        = BuildFolders::build() + QStringLiteral("/tests/quit-on-terminate-helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
    TemporaryFolder folder;
    const QString ini = folder.path() + QStringLiteral("/settings.ini");
    QProcess process;
    process.start(helper, { ini });
    ASSERT_TRUE(process.waitForStarted());
    ASSERT_TRUE(process.waitForReadyRead(20000));
    ASSERT_EQ(process.readLine(), QByteArray("ready\n"));

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("written")).toString(),
        QStringLiteral("before the signal"));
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
