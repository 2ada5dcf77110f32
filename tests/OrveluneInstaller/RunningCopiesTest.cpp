/*
 * Starts a helper process, waits until the search by identifier reports its pid, then runs an
 * install for the same identifier and checks that the process was ended. The helper runs outside
 * any bundle, so its identifier has to come from the program file itself. The order matters: the
 * search must already find the helper, or the install would have nothing to ask about.
 */
#include "RunningCopies.h"
#include "InstallFlow.h"
#include "Pause.h"

#include "Platform/CompiledIdentity.h"
#include "support/BuildFolders.h"
#include "support/ChildProcess.h"
#include "support/FakeInstallerWaits.h"
#include "support/SealedBundles.h"

#include <QTest>

#include <algorithm>

#include <csignal>

namespace
{

// What the helper program carries; never the application's own identifier, so no real
// copy of it is ever signalled.
const QString kCompiledIdentifier = QStringLiteral("com.example.running-copy-test");

// Matches on the pid and not on the number found, so another process with the same identifier does
// not disturb the result.
bool foundAmong(const QString& identifier, pid_t pid)
{
    const auto copies = runningCopies(identifier);
    return std::any_of(
        copies.cbegin(), copies.cend(), [pid](const auto& copy) { return copy.pid == pid; });
}

TEST(RunningCopiesTest, ACopyStartedOutsideABundleIsFoundByItsCompiledIdentifierAndQuits)
{
    const QByteArray helper = QFile::encodeName(
        BuildFolders::build() + QStringLiteral("/tests/compiled-identity-helper"));
    ASSERT_EQ(Platform::compiledBundleIdentifier(helper), kCompiledIdentifier);
    EXPECT_EQ(Platform::compiledBundleIdentifier("/bin/sleep"), std::nullopt);
    ChildProcess copy(helper, {});
    ASSERT_GT(copy.pid(), 0);
    // Found once its exec is done.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return foundAmong(kCompiledIdentifier, copy.pid()); }, 10000));
    EXPECT_FALSE(foundAmong(QStringLiteral("com.example.another-application"), copy.pid()));

    MacHomeBuilder mac;
    sealedInstallerBundle(mac,
        QStringLiteral("Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/Zorbelin.app"),
        kCompiledIdentifier);
    const QString applications = mac.inHome(QStringLiteral("Applications"));
    // The flow is given pointers to the pause and the alert, so both are declared before it and
    // outlive it.
    TimerPause pause;
    FakeQuitAlert alert;
    InstallFlow flow({ kCompiledIdentifier,
        mac.inHome(QStringLiteral("Volumes/Zorbelin/Installer.app/Contents/Resources")),
        [&] { return applications; }, mac.inHome(QStringLiteral(".Trash")), &pause, &alert });
    flow.install();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !flow.state().busy; }, 30000));

    EXPECT_EQ(alert.asked, 1);
    // Asserted before reap(), so the signal is only asked for once the process has ended.
    ASSERT_TRUE(copy.hasExited());
    // SIGTERM shows that the helper was asked to end; a forced kill would give SIGKILL here.
    EXPECT_EQ(copy.reap(), SIGTERM);
    EXPECT_TRUE(flow.state().installed);
}

} // namespace
