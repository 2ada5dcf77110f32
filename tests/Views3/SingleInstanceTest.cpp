// A start while the running copy is on its way out: handed to that copy it would be lost
// with it, so it waits for the copy to end and then runs.
#include "support/BuildFolders.h"
#include "support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

TEST(SingleInstanceTest, AStartWhileTheRunningCopyQuitsWaitsForItsEndAndThenRuns)
{
    const QString helper = BuildFolders::build() + QStringLiteral("/tests/single-instance-helper");
    ASSERT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();
    TemporaryFolder folder;
    const QString runtime = folder.filePath(QStringLiteral("run"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    QProcess quitting;
    quitting.setProcessEnvironment(environment);
    quitting.start(helper, { QStringLiteral("quitting") });
    ASSERT_TRUE(quitting.waitForStarted());
    ASSERT_TRUE(quitting.waitForReadyRead(30000));
    ASSERT_EQ(quitting.readLine(), QByteArray("quitting\n"));

    QProcess next;
    next.setProcessEnvironment(environment);
    next.start(helper, { QStringLiteral("start") });
    ASSERT_TRUE(next.waitForStarted());
    // Its first word: that it waits, or what its claim gave.
    next.setReadChannel(QProcess::StandardError);
    while (next.canReadLine() == false && next.state() == QProcess::Running)
        next.waitForReadyRead(30000);
    const QByteArray first = next.readAllStandardError() + next.readAllStandardOutput();
    EXPECT_TRUE(first.contains("poprzednia kopia się zamyka")) << first.toStdString();

    // The quitting copy ends; the start that waited runs in its place.
    quitting.closeWriteChannel();
    ASSERT_TRUE(quitting.waitForFinished(30000));
    EXPECT_EQ(quitting.exitCode(), 0);
    ASSERT_TRUE(next.waitForFinished(60000));
    const QByteArray said = first + next.readAllStandardOutput();
    EXPECT_TRUE(said.contains("claimed\n")) << said.toStdString();
    EXPECT_FALSE(said.contains("refused")) << said.toStdString();
    EXPECT_FALSE(quitting.readAllStandardOutput().contains("shown"))
        << "the quitting copy took the start's request";
}

} // namespace
