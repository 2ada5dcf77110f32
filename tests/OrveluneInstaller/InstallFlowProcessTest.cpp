/*
 * Runs a whole installation against live processes. Two copies of a sleeping program start from an
 * installed bundle, one of them ignoring SIGTERM; the flow has to end both, put the payload in
 * place and start it. Only the question to the user is a fake, so signals and pauses take actual
 * time and each wait polls with a limit.
 */
#include "InstallFlow.h"
#include "Pause.h"
#include "support/SealedBundles.h"

#include "support/ChildProcess.h"
#include "support/FakeInstallerWaits.h"

#include <QFileInfo>
#include <QTest>

#include <csignal>

#include <unistd.h>

namespace
{

// Never the application's own identifier: no real copy of it is ever signalled.
const QString kProcessIdentifier = QStringLiteral("com.example.installflow-process-test");

// Whether the workspace lists the child as an instance yet (its exec may still be under
// way).
bool listed(pid_t pid)
{
    for (const auto& application : Platform::LinuxWorkspace().runningApplications()) {
        if (application.pid == pid && application.bundleIdentifier == kProcessIdentifier)
            return true;
    }
    return false;
}

TEST(InstallFlowProcessTest, RunningInstancesQuitOrAreForcedAndTheNewCopyStarts)
{
    MacHomeBuilder mac;
    const QString helperBundle = mac.appBundle(
        QStringLiteral("Applications/Helper.app"), installerBundleInfo(kProcessIdentifier));
    const QString helper = helperBundle + QStringLiteral("/Contents/MacOS/Zorbelin");
    // The workspace has to find the children by their bundle's identifier, so they run a copy of
    // sleep placed inside the bundle.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), helper));
    ChildProcess obedient(QFile::encodeName(helper), { "60" });
    ChildProcess stubborn(QFile::encodeName(helper), { "60" }, { .ignoresTerminate = true });
    ASSERT_GT(obedient.pid(), 0);
    ASSERT_GT(stubborn.pid(), 0);
    // Starting before both are listed could let the flow miss one and leave it running.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return listed(obedient.pid()) && listed(stubborn.pid()); }, 10000));

    const QString marker = mac.inHome(QStringLiteral("started"));
    // The payload's program writes the marker, which proves that it ran and was not merely copied.
    sealedInstallerBundle(mac,
        QStringLiteral("Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/Zorbelin.app"),
        kProcessIdentifier, "echo started > '" + QFile::encodeName(marker) + "'\n");
    const QString applications = mac.inHome(QStringLiteral("Applications"));
    TimerPause pause;
    FakeQuitAlert alert;
    InstallFlow flow({ kProcessIdentifier,
        mac.inHome(QStringLiteral("Volumes/Zorbelin/Installer.app/Contents/Resources")),
        [&] { return applications; }, mac.inHome(QStringLiteral(".Trash")), &pause, &alert });
    flow.install();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow.state().busy; }, 30000));

    EXPECT_EQ(alert.asked, 1);
    // The signal that ended each child shows which step reached it.
    EXPECT_EQ(obedient.reap(), SIGTERM);
    EXPECT_EQ(stubborn.reap(), SIGKILL);
    EXPECT_EQ(flow.state(),
        (InstallerState {
            false, true, QString(), applications + QStringLiteral("/Zorbelin.app") }));
    // The shell creates the file before echo fills it, so the size is polled and not mere
    // existence.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(marker).size() > 0; }, 10000));
}

} // namespace
