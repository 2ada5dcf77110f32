// The real program as a child: how it ends on SIGTERM, and what a second start does while
// the first one runs.
#include "support/BuildFolders.h"
#include "support/Sanitizers.h"
#include "support/TemporaryFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <memory>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// Each test's copies share a home and a runtime folder of their own and reach no bus.
class ProgramLifetimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program_ = BuildFolders::program() + QStringLiteral("/Zorbelin");
        ASSERT_TRUE(QFileInfo(program_).isExecutable()) << program_.toStdString();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        ::chmod(QFile::encodeName(runtime()).constData(), 0700);
        ASSERT_TRUE(QDir().mkpath(folder_.filePath(QStringLiteral("home"))));
    }

    QString runtime() const { return folder_.filePath(QStringLiteral("run")); }

    std::unique_ptr<QProcess> start() const
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program_, {});
        return process;
    }

    // The first copy is ready for a second start once it listens for one.
    bool waitUntilListening(QProcess& process) const
    {
        const QString socket = runtime() + QStringLiteral("/pl.orvelune.zorbelin.socket");
        const QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(socket)) {
            if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
                return false;
            process.waitForFinished(20);
        }
        return true;
    }

    TemporaryFolder folder_;
    QString program_;
};

TEST_F(ProgramLifetimeTest, EveryFirstSigtermEndsTheProgramCleanly)
{
    if constexpr (Sanitizers::slowed)
        GTEST_SKIP() << "a sanitizer's build runs the start's longest stretch past the grace";
    // At different moments of its start: at once, and after its first events have run.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        const std::unique_ptr<QProcess> program = start();
        ASSERT_TRUE(program->waitForStarted(20000));
        ASSERT_TRUE(waitUntilListening(*program));
        if (round % 2 == 1)
            program->waitForFinished(300 * round);
        ASSERT_EQ(program->state(), QProcess::Running);

        program->terminate();
        const bool ended = program->waitForFinished(30000);
        if (!ended)
            program->kill();
        ASSERT_TRUE(ended) << "still running after SIGTERM";
        EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program->exitCode(), 0);
    }
}

TEST_F(ProgramLifetimeTest, ASecondStartHandsOverToTheRunningOneAndEnds)
{
    const std::unique_ptr<QProcess> first = start();
    ASSERT_TRUE(first->waitForStarted(20000));
    ASSERT_TRUE(waitUntilListening(*first));

    const std::unique_ptr<QProcess> second = start();
    ASSERT_TRUE(second->waitForStarted(20000));
    const bool secondEnded = second->waitForFinished(30000);
    if (!secondEnded)
        second->kill();
    EXPECT_TRUE(secondEnded) << "a second copy runs beside the first";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    // Once the first has ended, the next start is the running copy itself.
    first->terminate();
    ASSERT_TRUE(first->waitForFinished(30000));
    ASSERT_FALSE(QFileInfo::exists(runtime() + QStringLiteral("/pl.orvelune.zorbelin.socket")));
    const std::unique_ptr<QProcess> next = start();
    ASSERT_TRUE(next->waitForStarted(20000));
    EXPECT_TRUE(waitUntilListening(*next)) << "the next start ended as if a copy still ran";
    next->terminate();
    EXPECT_TRUE(next->waitForFinished(30000));
}

} // namespace
