/*
 * Puts the installer's view over an InstallFlow whose workspace, pause and alert are fakes, and
 * checks the picture the X server holds in six states. A test arranges the fakes or the home
 * folder first, then calls open(), so the first frame already reflects them. Tests that need a
 * finished attempt go on to press(), which clicks the main button and waits for the flow to fall
 * idle. They all end in expectShownAsPainted(), which checks the title, the window size and the
 * pixels.
 */
#include "ShownPaint.h"

#include "InstallFlow.h"
#include "InstallerView.h"
#include "support/FakeInstallerWaits.h"
#include "support/FakeWorkspace.h"
#include "support/SealedBundles.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <cerrno>

#include <gtest/gtest.h>

namespace
{

// The sealed bundle, the flow's setup and the running application in the Running test share this
// identifier; with different ones the flow could not match the process to what it installs.
const QString kWindowIdentifier = QStringLiteral("com.example.installerwindow-test");

// The installer's window on a real X server in each of its six states: the server holds the
// window at its fixed size and with the pixels a fresh render gives.
class InstallerWindowTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    FakePause pause;
    FakeQuitAlert alert;
    QString applications = mac.inHome(QStringLiteral("Applications"));
    std::optional<QString> resources
        = mac.folder(QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources"));
    // The view takes the flow by reference, so the flow is declared first and therefore destroyed
    // last.
    std::unique_ptr<InstallFlow> flow;
    std::unique_ptr<InstallerView> view;

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this program needs an X server (run it through tests/Display/run-under-x)";
        sealedInstallerBundle(mac,
            QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/"
                           "Zorbelin.app"),
            kWindowIdentifier);
    }

    void open()
    {
        pause.holds = true;
        flow = std::make_unique<InstallFlow>(
            InstallFlow::Setup { kWindowIdentifier, resources, [this] { return applications; },
                mac.inHome(QStringLiteral(".Trash")), &pause, &alert });
        view = std::make_unique<InstallerView>(
            *flow, [this] { return applications; }, QString());
        view->setWindowTitle(QStringLiteral("Instalator Zorbelin"));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    void press()
    {
        view->findChild<QAbstractButton*>(QStringLiteral("mainButton"))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !flow->state().busy; }, 20000));
        settle();
    }

    static void settle()
    {
        // Handling one posted event can post another, so a single round is not enough. Three
        // rounds with 30 ms each give the server at least 90 ms to receive the frame.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QTest::qWait(30);
        }
    }

    void expectShownAsPainted(const char* state, const QString& title)
    {
        SCOPED_TRACE(state);
        EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("title"))->text(), title);
        const QImage shown = ShownPaint::shown(*view);
        EXPECT_EQ(shown.size(), QSize(520, 480));
        // Busy shows a moving progress bar: only its own area may differ.
        const QImage fresh = ShownPaint::fresh(*view);
        const ShownPaint::Difference difference = ShownPaint::compare(shown, fresh);
        const QWidget* progress = view->findChild<QWidget*>(QStringLiteral("progress"));
        // The zero-pixel case needs its own test, because QRect::contains() is false for the null
        // bounds of a perfect match. geometry() is relative to the bar's parent, while the bounds
        // are relative to the window.
        if (progress->isVisible())
            EXPECT_TRUE(progress->geometry().contains(difference.bounds) || difference.pixels == 0);
        else
            EXPECT_EQ(difference.pixels, 0);
        ShownPaint::save(shown, QStringLiteral("installer-") + QLatin1String(state));
    }
};

TEST_F(InstallerWindowTest, FirstInstallation)
{
    open();
    expectShownAsPainted("first", QStringLiteral("Zainstaluj Zorbelin"));
}

TEST_F(InstallerWindowTest, ApplicationAlreadyInstalled)
{
    mac.folder(QStringLiteral("Applications/Zorbelin.app"));
    open();
    expectShownAsPainted("again", QStringLiteral("Zainstaluj ponownie Zorbelin"));
}

TEST_F(InstallerWindowTest, Running)
{
    workspace->running = { Platform::RunningApplication { kWindowIdentifier, 7, "/A.app", 1 } };
    // Process 7 stays alive when asked to quit, which keeps the flow busy for the picture. press()
    // would not do here, since it waits for busy to end.
    workspace->ignoresTerminate = { 7 };
    open();
    view->findChild<QAbstractButton*>(QStringLiteral("mainButton"))->click();
    settle();
    ASSERT_TRUE(flow->state().busy);
    expectShownAsPainted("running", QStringLiteral("Zainstaluj Zorbelin"));
}

TEST_F(InstallerWindowTest, FailedBeforeInstalling)
{
    // Without resources the attempt ends before anything is installed, so the title stays that of
    // a first installation.
    resources.reset();
    open();
    press();
    expectShownAsPainted("failed", QStringLiteral("Zainstaluj Zorbelin"));
}

TEST_F(InstallerWindowTest, InstalledButNotStarted)
{
    // Only the launch fails, after the copy is in place, hence the title offering to install
    // again.
    workspace->launchErrors = { ENOENT };
    open();
    press();
    expectShownAsPainted("start-failed", QStringLiteral("Zainstaluj ponownie Zorbelin"));
}

TEST_F(InstallerWindowTest, InstalledAndStarted)
{
    open();
    press();
    expectShownAsPainted("installed", QStringLiteral("Zorbelin jest zainstalowany"));
}

} // namespace
