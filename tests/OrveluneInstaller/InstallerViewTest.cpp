/*
 * Drives the installer window as a user would, through its button and the Return key, and reads
 * labels and visibility back by object name. A test first prepares the fakes and the disk, then
 * calls make(), which builds the payload, an InstallFlow and a view on top of it. Clicks go
 * through the view into the flow, and the flow's state decides the texts, what is shown and what
 * the button does next. The object names are therefore part of what the view must keep.
 */
#include "InstallerView.h"
#include "InstallFlow.h"

#include "support/FakeInstallerWaits.h"
#include "support/FakeWorkspace.h"
#include "support/SealedBundles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>

namespace
{

const QString kViewIdentifier = QStringLiteral("com.example.installerview-test");

class InstallerViewTest : public ::testing::Test
{
protected:
    MacHomeBuilder mac;
    // The view shortens the home folder to "~" and looks for an installed copy, so the paths have
    // to lead into the made-up home.
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    FakePause pause;
    FakeQuitAlert alert;
    QString applications = mac.inHome(QStringLiteral("Applications"));
    QString resources
        = mac.folder(QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources"));
    std::optional<QString> resourcesGiven = resources;
    // Declared before the view, which holds a reference to it, so that the view is destroyed
    // first.
    std::unique_ptr<InstallFlow> flow;
    std::unique_ptr<InstallerView> view;

    // Takes resourcesGiven as it stands, so a test has to change it before this call.
    void make()
    {
        // Pauses do not finish by themselves, so a run that waits for an instance to quit stays
        // busy for as long as the test needs.
        pause.holds = true;
        sealedInstallerBundle(mac,
            QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/"
                           "Zorbelin.app"),
            kViewIdentifier);
        flow = std::make_unique<InstallFlow>(
            InstallFlow::Setup { kViewIdentifier, resourcesGiven, [this] { return applications; },
                mac.inHome(QStringLiteral(".Trash")), &pause, &alert });
        view = std::make_unique<InstallerView>(
            *flow, [this] { return applications; }, QString());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // The child is used without a null check: renaming a label in the view crashes the test here
    // and does not fail an expectation.
    QString text(const char* name) const
    {
        return view->findChild<QLabel*>(QLatin1String(name))->text();
    }
    // A widget is visible only when its window is, so this tells something only after make() has
    // shown the view.
    bool shown(const char* name) const
    {
        return view->findChild<QWidget*>(QLatin1String(name))->isVisible();
    }
    QAbstractButton* button() const
    {
        return view->findChild<QAbstractButton*>(QStringLiteral("mainButton"));
    }
    // Suits runs that need no pause. With an instance that ignores the quit request the held pause
    // would keep the flow busy until the limit.
    void pressAndWait()
    {
        button()->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !flow->state().busy; }, 20000));
    }
};

TEST_F(InstallerViewTest, AFreshMachineOffersTheFirstInstallationInAFixedWindow)
{
    make();
    EXPECT_EQ(view->size(), QSize(520, 480));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    EXPECT_EQ(text("title"), QStringLiteral("Zainstaluj Zorbelin"));
    EXPECT_EQ(text("location"), QStringLiteral("Miejsce instalacji: ~/Applications"));
    EXPECT_TRUE(shown("location"));
    EXPECT_TRUE(shown("settingsNote"));
    EXPECT_FALSE(shown("progress"));
    EXPECT_FALSE(shown("failure"));
    EXPECT_EQ(button()->text(), QStringLiteral("Zainstaluj i uruchom Zorbelin"));
    EXPECT_TRUE(button()->isEnabled());
    // No icon in the bundle: the place stays, empty.
    const auto* icon = view->findChild<QLabel*>(QStringLiteral("icon"));
    EXPECT_EQ(icon->size(), QSize(88, 88));
    EXPECT_TRUE(icon->pixmap().isNull());
    // Nothing starts by itself.
    EXPECT_EQ(workspace->runningQueries, 0);
}

TEST_F(InstallerViewTest, TheTitleFollowsTheDiskWhenTheWindowIsActivated)
{
    make();
    // Made after the window was shown, so the title checked next is still the one from the earlier
    // look at the disk.
    mac.folder(QStringLiteral("Applications/Zorbelin.app"));
    EXPECT_EQ(text("title"), QStringLiteral("Zainstaluj Zorbelin"));
    QEvent activation(QEvent::ActivationChange);
    view->activateWindow();
    QApplication::sendEvent(view.get(), &activation);
    QTest::qWait(0);
    if (!view->isActiveWindow()) {
        // The offscreen platform may not grant activation; showing again reads the disk too.
        view->hide();
        view->show();
    }
    EXPECT_EQ(text("title"), QStringLiteral("Zainstaluj ponownie Zorbelin"));
}

TEST_F(InstallerViewTest, WhileARunIsUnderWayTheButtonIgnoresClicksAndReturn)
{
    // An instance that will not quit, together with the held pause, keeps the run under way for
    // the whole test.
    workspace->running = { Platform::RunningApplication { kViewIdentifier, 7, "/A.app", 1 } };
    workspace->ignoresTerminate = { 7 };
    make();
    button()->click();
    ASSERT_TRUE(flow->state().busy);
    EXPECT_TRUE(shown("progress"));
    EXPECT_FALSE(button()->isEnabled());
    button()->click();
    QTest::keyClick(view.get(), Qt::Key_Return);
    // Neither the second click nor Return started another run: there is still one question and one
    // quit request.
    EXPECT_EQ(alert.asked, 1);
    EXPECT_EQ(workspace->quitRequests.size(), 1);
}

TEST_F(InstallerViewTest, AFailureShowsSelectableRedTextThatTheNextRunClears)
{
    // Without a resources folder the payload is refused, which is the simplest way to a failure.
    resourcesGiven.reset();
    make();
    pressAndWait();
    const auto* failure = view->findChild<QLabel*>(QStringLiteral("failure"));
    EXPECT_TRUE(failure->isVisible());
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("Instalacja nie powiodła się: ")));
    EXPECT_TRUE(failure->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Plain text keeps characters in an error message from being read as markup.
    EXPECT_EQ(failure->textFormat(), Qt::PlainText);
    EXPECT_EQ(failure->palette().color(QPalette::WindowText).red(), 0xd7);
    EXPECT_EQ(button()->text(), QStringLiteral("Zainstaluj i uruchom Zorbelin"));

    // Return presses the enabled button; the new run clears the text as it starts.
    workspace->running = { Platform::RunningApplication { kViewIdentifier, 7, "/A.app", 1 } };
    workspace->ignoresTerminate = { 7 };
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(alert.asked, 1);
    EXPECT_FALSE(shown("failure"));
}

TEST_F(InstallerViewTest, AStartFailureOffersTheRetryAndASuccessTheQuit)
{
    // A single error, so the first start fails and the retry succeeds.
    workspace->launchErrors = { ENOENT };
    make();
    pressAndWait();
    // The copy is already on disk although it did not start, so the title offers a reinstall while
    // the button offers the start alone.
    EXPECT_EQ(text("title"), QStringLiteral("Zainstaluj ponownie Zorbelin"));
    EXPECT_EQ(button()->text(), QStringLiteral("Uruchom Zorbelin ponownie"));
    EXPECT_TRUE(text("failure").startsWith(
        QStringLiteral("Aplikacja jest zainstalowana, ale nie udało się jej uruchomić: ")));

    pressAndWait();
    EXPECT_EQ(text("title"), QStringLiteral("Zorbelin jest zainstalowany"));
    EXPECT_EQ(text("explanation"),
        QStringLiteral(
            "Aplikacja została uruchomiona. Możesz zamknąć instalator i wysunąć obraz dysku."));
    EXPECT_FALSE(shown("location"));
    EXPECT_FALSE(shown("settingsNote"));
    EXPECT_FALSE(shown("failure"));
    EXPECT_EQ(button()->text(), QStringLiteral("Zamknij instalator"));

    QSignalSpy quit(view.get(), &InstallerView::quitRequested);
    button()->click();
    EXPECT_EQ(quit.count(), 1);
    // Both starts are on record, the failed one and the retry; the last press asked to quit and
    // started nothing.
    EXPECT_EQ(workspace->launched.size(), 2);
}

} // namespace
