/*
 * Exercises the Linux workspace from listing screens and applications to opening, signalling and
 * looking them up. Where a real system would get in the way, scoped seams put a fake tool lookup,
 * process runner, process table or set of paths in its place until the scope ends; other tests
 * start real scripts and a real child. A listed application carries its pid and start time, and
 * the signalling tests depend on that pair to tell one process from a later one with the same pid.
 * Launched scripts leave files behind, which the tests poll for.
 */
#include "Platform/Workspace.h"

#include "support/ChildProcess.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeProcessTable.h"
#include "support/FakeToolPaths.h"
#include "support/MacHomeBuilder.h"

#include "Platform/ProcessTable.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(LinuxWorkspace, ListsQtsScreensWithThePrimaryFirstAndNoForeignApplications)
{
    Platform::LinuxWorkspace workspace;
    const auto screens = workspace.screens();
    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    // Guards the calls to first() below; matching sizes alone would also pass with no screens on
    // either side.
    ASSERT_FALSE(screens.isEmpty());
    const QScreen* primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(screens.first().frame, QRectF(primary->geometry()));
    EXPECT_EQ(screens.first().visibleFrame, QRectF(primary->availableGeometry()));

    // Nothing on Linux names the application in front or shows other programs' windows.
    EXPECT_EQ(workspace.frontmostApplication(), std::nullopt);
    EXPECT_FALSE(workspace.onScreenWindows().isValid());
}

TEST(LinuxWorkspace, HandsAnAddressToAnApplicationThroughTheSystemsOpenerOnly)
{
    auto tools = std::make_shared<FakeToolPaths>();
    // The lookup turns the usual path into a fake one, and the runner answers only for the fake
    // one, so the test also shows that the looked-up path is what gets run.
    tools->tools.insert("/usr/bin/open", "/fake/open");
    auto runner = std::make_shared<FakeProcessRunner>();
    runner->respond("/fake/open", FakeProcessRunner::exited(0));
    const Platform::ScopedSeam<Platform::ToolPaths> toolSeam(tools);
    const Platform::ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
    Platform::LinuxWorkspace workspace;
    EXPECT_TRUE(workspace.openInApplication(
        "chrome://extensions/?id=abc", "/Applications/Google Chrome.app"));
    // Has to be an ASSERT, since the lines below index the first call.
    ASSERT_EQ(runner->calls().size(), 1);
    EXPECT_EQ(runner->calls()[0].program, "/fake/open");
    // The application follows -a and the address comes last, each as its own argument, so the
    // space in the bundle's name needs no quoting.
    EXPECT_EQ(runner->calls()[0].arguments,
        QStringList({ "-a", "/Applications/Google Chrome.app", "chrome://extensions/?id=abc" }));
    EXPECT_EQ(runner->calls()[0].options.timeout, std::chrono::seconds(30));

    // An opener that fails is no success.
    auto failing = std::make_shared<FakeProcessRunner>();
    failing->respond("/fake/open", FakeProcessRunner::exited(1));
    {
        // The inner seam hides the first runner until this block ends, so this failed attempt is
        // not counted among that runner's calls.
        const Platform::ScopedSeam<Platform::ProcessRunner> failingSeam(failing);
        EXPECT_FALSE(workspace.openInApplication("chrome://extensions/?id=abc", "/x.app"));
    }

    // Without the tool nothing opens.
    tools->tools.clear();
    EXPECT_FALSE(workspace.openInApplication(
        "chrome://extensions/?id=abc", "/Applications/Google Chrome.app"));
    // Still the one call from the start: the failing attempt went to the other runner, and without
    // a tool no process was requested.
    EXPECT_EQ(runner->calls().size(), 1);
}

namespace
{

// PATH, BROWSER, for as long as a test needs them so.
class ScopedVariable
{
public:
    // The old value is read while the members are initialised, before set() changes the variable.
    // An unset variable is remembered as empty, distinct from one set to an empty string.
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name)
        , old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    // Puts the old value back, or removes the variable again if it was not set before.
    ~ScopedVariable() { set(old_); }

private:
    void set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<QByteArray> old_;
};

} // namespace

// Without a program of the desktop's for an address, xdg-open starts every browser it
// knows in turn while each ends with a failure: it is named one, so a click starts one.
TEST(LinuxWorkspace, OpensThroughXdgOpenNamingItOneBrowserAtMost)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath(QStringLiteral("record"));
    const auto script = [&](const QString& name, const QByteArray& body) {
        QFile file(bin.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // Each run appends one line, "browser|arguments". The form ${BROWSER-unset} prints "unset"
    // only when the variable is missing, so a missing and an empty variable can be told apart in
    // the record.
    script(QStringLiteral("xdg-open"),
        "printf '%s|%s\\n' \"${BROWSER-unset}\" \"$*\" >> '" + QFile::encodeName(record) + "'\n");
    // It only has to be found on PATH; the fake xdg-open records the browser's name and never runs
    // it.
    script(QStringLiteral("firefox"), "exit 0\n");
    // With this folder as the whole PATH, a lookup finds the two fakes and not the machine's own
    // xdg-open or browsers. The scripts still work, as they name /bin/sh in full and need only the
    // shell's built-in printf.
    const ScopedVariable path("PATH", QFile::encodeName(bin.path()));
    // Waits until the record holds at least the given number of lines, as the opener may write
    // after openUrl has returned. Each poll reads the whole file afresh, so the result covers
    // earlier launches too.
    const auto opened = [&](int lines) {
        QStringList found;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QFile file(record);
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                found = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
                return found.size() >= lines;
            },
            60000));
        return found;
    };

    Platform::LinuxWorkspace workspace;
    {
        const ScopedVariable none("BROWSER", std::nullopt);
        EXPECT_TRUE(workspace.openUrl(QUrl::fromLocalFile(bin.path())));
        EXPECT_EQ(opened(1),
            QStringList {
                QStringLiteral("firefox|") + QUrl::fromLocalFile(bin.path()).toString() });
    }
    // The user's own choice is theirs.
    {
        const ScopedVariable chosen("BROWSER", QByteArray("lynx:w3m"));
        EXPECT_TRUE(workspace.openUrl(QUrl(QStringLiteral("https://example.com/a"))));
        // The record now holds two lines, and index 1 is this launch. value() gives an empty
        // string if the line never came, so the check fails without reading out of range.
        EXPECT_EQ(opened(2).value(1), QStringLiteral("lynx:w3m|https://example.com/a"));
    }
    // Nothing but the four kinds of address is handed on.
    EXPECT_FALSE(workspace.openUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
}

namespace
{

// The start time is derived from the pid, so pid 101 starts at 1010 and the expected list can be
// checked by eye. The user defaults to the one running the test.
Platform::ProcessEntry entry(qint32 pid, const char* executable, uid_t user = ::getuid())
{
    return { pid, quint64(pid) * 10, user, QByteArray(executable), 0, std::nullopt, std::nullopt };
}

} // namespace

// Lists a made-up process table against bundles on disk: the table supplies pid, user and program
// path, and the bundle's property list supplies the identifier.
TEST(LinuxWorkspace, RunningApplicationsAreThisUsersProcessesInsideTheInnermostBundle)
{
    MacHomeBuilder mac;
    const QString outer = mac.appBundle(QStringLiteral("/Applications/Outer.app"),
        Platform::PlistValue::dictionary({ { QStringLiteral("CFBundleIdentifier"),
            Platform::PlistValue::string("pl.outer") } }));
    mac.appBundle(QStringLiteral("/Applications/Outer.app/Contents/Helpers/Helper.app"),
        Platform::PlistValue::dictionary({ { QStringLiteral("CFBundleIdentifier"),
            Platform::PlistValue::string("pl.helper") } }));
    // A FIFO where the property list should be must not hold the listing.
    mac.folder(QStringLiteral("/Applications/Stuck.app/Contents"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mac.system("/Applications/Stuck.app/Contents/Info.plist"))
                           .constData(),
                  0600),
        0);
    const QByteArray apps = QFile::encodeName(mac.system("/Applications"));
    const QByteArray outerPath = QFile::encodeName(outer);

    auto table = std::make_shared<FakeProcessTable>();
    const QByteArray inOuter = outerPath + "/Contents/MacOS/Outer";
    const QByteArray inHelper = outerPath + "/Contents/Helpers/Helper.app/Contents/MacOS/Helper";
    const QByteArray inStuck = apps + "/Stuck.app/Contents/MacOS/Stuck";
    // A lone byte e9 is not valid UTF-8, so this path survives only if it is kept as bytes and not
    // passed through a lossy text conversion.
    const QByteArray nonUtf8 = apps + "/Caf\xe9.app/Contents/MacOS/x";
    table->set({
        entry(101, inOuter.constData()),
        entry(102, inHelper.constData()),
        entry(103, inStuck.constData()),
        entry(104, "/usr/bin/bash"),
        // A program whose own file name ends so lies in no bundle.
        entry(105, "/opt/tools/run.app"),
        entry(106, inOuter.constData(), ::getuid() + 1),
        { 107, 1070, ::getuid(), std::nullopt, 0, std::nullopt, std::nullopt },
        entry(::getpid(), inOuter.constData()),
        entry(108, nonUtf8.constData()),
    });
    Platform::ScopedSeam<Platform::ProcessTable> seam(table);

    const QList<Platform::RunningApplication> running
        = Platform::LinuxWorkspace().runningApplications();
    // Helper is credited to its own bundle, not to Outer around it. Stuck and the non-UTF-8 bundle
    // stay listed without an identifier, as neither has a readable property list. Left out are
    // bash, run.app, the other user's process, the entry with no program path and the test itself.
    // The rest keep the table's order.
    const QList<Platform::RunningApplication> expected {
        { QStringLiteral("pl.outer"), 101, outerPath, 1010 },
        { QStringLiteral("pl.helper"), 102, outerPath + "/Contents/Helpers/Helper.app", 1020 },
        { std::nullopt, 103, apps + "/Stuck.app", 1030 },
        { std::nullopt, 108, apps + "/Caf\xe9.app", 1080 },
    };
    EXPECT_EQ(running, expected);
}

// A copy of a system program inside a fake bundle, run as this test's own child.
TEST(LinuxWorkspace, TerminatesARealApplicationOnlyWhileItsStartTimeStillMatches)
{
    MacHomeBuilder mac;
    const QString bundle = mac.appBundle(QStringLiteral("/Applications/Sleeper.app"),
        Platform::PlistValue::dictionary({ { QStringLiteral("CFBundleIdentifier"),
            Platform::PlistValue::string("pl.sleeper") } }));
    const QString program = bundle + QStringLiteral("/Contents/MacOS/Sleeper");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // The argument makes the copy sleep for 30 seconds, long enough to be found and signalled, yet
    // it ends by itself if the test stops early.
    ChildProcess child(QFile::encodeName(program), { "30" });
    ASSERT_GT(child.pid(), 0);

    Platform::LinuxWorkspace workspace;
    std::optional<Platform::RunningApplication> sleeper;
    // The exec may still be under way.
    for (int tries = 0; tries < 5000 && !sleeper; ++tries) {
        for (const Platform::RunningApplication& application : workspace.runningApplications())
            if (application.pid == child.pid())
                sleeper = application;
        if (!sleeper)
            ::usleep(1000);
    }
    ASSERT_TRUE(sleeper.has_value());
    EXPECT_EQ(sleeper->bundleIdentifier, QStringLiteral("pl.sleeper"));
    EXPECT_EQ(sleeper->bundlePath, QFile::encodeName(bundle));
    EXPECT_FALSE(workspace.isTerminated(*sleeper));

    // The same pid with another start time is another process: not signalled, and ended as
    // far as the entry is concerned.
    Platform::RunningApplication earlier = *sleeper;
    // One less than the real start time is enough: the pid matches and the pair does not.
    earlier.startTime -= 1;
    EXPECT_FALSE(workspace.terminate(earlier));
    EXPECT_FALSE(workspace.forceTerminate(earlier));
    EXPECT_TRUE(workspace.isTerminated(earlier));
    // Confirms that the two refused calls really left the child running.
    EXPECT_FALSE(child.hasExited());

    EXPECT_TRUE(workspace.terminate(*sleeper));
    // The child is not reaped until the next step, so after the signal it stays behind as a
    // zombie. isTerminated must count that as ended, or this loop would not finish.
    while (!workspace.isTerminated(*sleeper))
        ::usleep(1000);
    // The child's end by SIGTERM shows that terminate asked politely and did not send SIGKILL.
    EXPECT_EQ(child.reap(), SIGTERM);
    // Gone and reaped: nothing more is sent.
    EXPECT_FALSE(workspace.forceTerminate(*sleeper));
    EXPECT_TRUE(workspace.isTerminated(*sleeper));
}

TEST(LinuxWorkspace, NeverSignalsItsOwnProcess)
{
    // The real start time is needed here. With a wrong one the calls would be refused for the
    // mismatch, and the test would say nothing about the process's own pid.
    const auto self = Platform::LinuxProcessTable().process(::getpid());
    ASSERT_TRUE(self.has_value());
    const Platform::RunningApplication us { std::nullopt, ::getpid(), {}, self->startTime };
    Platform::LinuxWorkspace workspace;
    EXPECT_FALSE(workspace.terminate(us));
    EXPECT_FALSE(workspace.forceTerminate(us));
    EXPECT_FALSE(workspace.isTerminated(us));
}

// The program is the bundle's own file of Contents/MacOS, started for real; a name that
// would lead out of that folder is never run.
TEST(LinuxWorkspace, OpensABundleByItsExecutableAndRefusesNamesThatLeaveContentsMacOS)
{
    MacHomeBuilder mac;
    // Only the executable's name is given, so opening a bundle must work without an identifier.
    const auto infoNaming = [](const QString& executable) {
        return Platform::PlistValue::dictionary(
            { { QStringLiteral("CFBundleExecutable"), Platform::PlistValue::string(executable) } });
    };
    const QString marker = mac.system("/started");
    const QString good = mac.appBundle(QStringLiteral("/Volumes/Zorbelin/Instalator.app"),
        infoNaming(QStringLiteral("Instalator")));
    const QString program = good + QStringLiteral("/Contents/MacOS/Instalator");
    {
        // The block closes the script before it is launched, which flushes its text; Linux also
        // refuses to execute a file that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\npwd > '" + QFile::encodeName(marker) + "'\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    // The same script reachable by a name with a slash, which must not be taken.
    const QString escaping = mac.appBundle(QStringLiteral("/Volumes/Zorbelin/Escaping.app"),
        infoNaming(QStringLiteral("../../../Instalator.app/Contents/MacOS/Instalator")));
    // The name is acceptable but no such file is in the bundle, while the next folder has no
    // property list to name a program at all.
    const QString missing = mac.appBundle(
        QStringLiteral("/Volumes/Zorbelin/Missing.app"), infoNaming(QStringLiteral("Nothing")));
    const QString noInfo = mac.folder(QStringLiteral("/Volumes/Zorbelin/NoInfo.app"));

    Platform::LinuxWorkspace workspace;
    // The result is an error number when opening fails, so a true value here means a refusal, and
    // an empty one below means success.
    EXPECT_TRUE(workspace.openApplication(escaping));
    EXPECT_TRUE(workspace.openApplication(missing));
    EXPECT_TRUE(workspace.openApplication(noInfo));
    // Must come before the good bundle is opened, as that launch creates the same marker.
    EXPECT_FALSE(QFile::exists(marker));

    EXPECT_EQ(workspace.openApplication(good), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QFile::exists(marker) && QFileInfo(marker).size() > 0; }, 20000));
}

// Looks up bundles by identifier in the system's and the user's Applications folders. In the
// builder's paths a leading slash means the system's tree, and without one the path lies in the
// home folder.
TEST(LinuxWorkspace, NamesTheApplicationOfAnIdentifierFromTheSystemFolderFirst)
{
    MacHomeBuilder mac;
    const Platform::ScopedSeam<Platform::Paths> paths(mac.paths());
    const auto info = [](const char* identifier) {
        return Platform::PlistValue::dictionary({ { QStringLiteral("CFBundleIdentifier"),
            Platform::PlistValue::string(QString::fromLatin1(identifier)) } });
    };
    const QString system = mac.appBundle(
        QStringLiteral("/Applications/Brave Browser.app"), info("com.brave.Browser"));
    // The same identifier in both places makes the order visible: the lookup must answer with the
    // system's copy.
    mac.appBundle(QStringLiteral("Applications/Brave Browser.app"), info("com.brave.Browser"));
    const QString own
        = mac.appBundle(QStringLiteral("Applications/Vivaldi.app"), info("com.vivaldi.Vivaldi"));
    // Only the folders' own bundles count, not one inside another application.
    mac.appBundle(QStringLiteral("/Applications/Suite.app/Contents/Helpers/Opera.app"),
        info("com.operasoftware.Opera"));
    // A link to a bundle elsewhere is not an application of the folder.
    const QString away
        = mac.appBundle(QStringLiteral("/Elsewhere/Edge.app"), info("com.microsoft.edgemac"));
    // The link sits directly in the system folder and its target has a matching identifier, so
    // only its being a link can keep it from being found.
    ASSERT_TRUE(QFile::link(away, mac.system("/Applications/Edge.app")));

    Platform::LinuxWorkspace workspace;
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("com.brave.Browser")), system);
    // No system bundle has this identifier, so the search has to go on to the user's folder.
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("com.vivaldi.Vivaldi")), own);
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("com.operasoftware.Opera")), std::nullopt);
    EXPECT_EQ(workspace.applicationPath(QStringLiteral("com.microsoft.edgemac")), std::nullopt);
    EXPECT_EQ(workspace.applicationPath(QString()), std::nullopt);
}
