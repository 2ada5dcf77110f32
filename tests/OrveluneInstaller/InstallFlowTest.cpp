#include "InstallFlow.h"
#include "SystemRegistration.h"
#include "support/SealedBundles.h"

#include "Platform/Descriptor.h"
#include "Platform/SystemErrorText.h"
#include "Platform/ToolPaths.h"
#include "support/FakeInstallerWaits.h"
#include "support/FakeToolPaths.h"
#include "support/FakeWorkspace.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{

const QString kFlowIdentifier = QStringLiteral("com.example.installflow-test");
// A failure message is one of these prefixes followed by the reason. With the second one the state
// also carries the installed path, since the copy is already in place.
const QString kInstallFailed = QStringLiteral("Instalacja nie powiodła się: ");
const QString kStartFailed
    = QStringLiteral("Aplikacja jest zainstalowana, ale nie udało się jej uruchomić: ");

// The registry tool as a script that appends its arguments to a log; the installed
// programs are judged executable as the system judges them.
class InstallFlowToolPaths : public FakeToolPaths
{
public:
    // Either verdict is enough. The script passes through the set filled in SetUp(), while
    // programs inside bundles are judged by their mode bits, which the "program not executable"
    // case relies on.
    bool isExecutable(const QString& path) const override
    {
        return FakeToolPaths::isExecutable(path) || Platform::LinuxToolPaths().isExecutable(path);
    }
};

// Equal arguments give equal values, so a test can build the instance again to compare it with a
// recorded quit request.
Platform::RunningApplication instance(qint32 pid, const QString& identifier = kFlowIdentifier)
{
    Platform::RunningApplication application;
    application.pid = pid;
    application.bundleIdentifier = identifier;
    application.bundlePath = "/Applications/Zorbelin.app";
    return application;
}

class InstallFlowTest : public ::testing::Test
{
protected:
    // The order of these members matters: the folders below are made through mac, and each seam
    // takes the fake declared just before it. Destruction runs the other way, so a seam goes
    // before the home folder does.
    MacHomeBuilder mac;
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { workspace };
    std::shared_ptr<InstallFlowToolPaths> tools = std::make_shared<InstallFlowToolPaths>();
    Platform::ScopedSeam<Platform::ToolPaths> toolsSeam { tools };
    FakePause pause;
    FakeQuitAlert alert;
    QString resources
        = mac.folder(QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources"));
    QString applications = mac.folder(QStringLiteral("/Applications"));
    QString trash = mac.folder(QStringLiteral(".Trash"));
    QString registryLog = mac.inHome(QStringLiteral("lsregister.log"));
    // What makeFlow() hands over, kept apart from resources so that a case can withhold the folder
    // and still know its path.
    std::optional<QString> resourcesGiven = resources;

    // The unusable payload test also calls this by hand once per case, so it must work repeatedly
    // on the same home folder.
    void SetUp() override
    {
        sealedInstallerBundle(mac,
            QStringLiteral(
                "/Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/Zorbelin.app"),
            kFlowIdentifier, "echo new\n");
        // Each run appends its first two arguments as one line, so unregistering /x.app leaves "-u
        // /x.app" in the log.
        const QString script = mac.file(QStringLiteral("bin/lsregister"),
            "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" >> '" + QFile::encodeName(registryLog)
                + "'\n");
        // Being listed in executables only satisfies the lookup; the script also needs its execute
        // bit to be started.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        tools->tools.insert(QString::fromLatin1(SystemRegistration::kLsregister), script);
        tools->executables.insert(script);
    }

    // The flow keeps pointers to the fixture's pause and alert and a callback into the fixture, so
    // it must not outlive the test. Settings such as resourcesGiven have to be changed before this
    // call.
    std::unique_ptr<InstallFlow> makeFlow()
    {
        return std::make_unique<InstallFlow>(InstallFlow::Setup { kFlowIdentifier, resourcesGiven,
            [this] { return applications; }, trash, &pause, &alert });
    }

    // The run may go on after install() returns, so the event loop is turned until busy drops. A
    // run that does not end within 20 seconds is reported as a failure, but the test continues.
    static void run(InstallFlow& flow)
    {
        flow.install();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !flow.state().busy; }, 20000));
    }

    QString installedApp() const { return applications + QStringLiteral("/Zorbelin.app"); }

    // The program is a script whose text differs between copies, so "echo old" or "echo new" tells
    // which one is in place. A program that cannot be opened gives an empty string.
    QString installedProgram() const
    {
        QFile program(installedApp() + QStringLiteral("/Contents/MacOS/Zorbelin"));
        return program.open(QIODevice::ReadOnly) ? QString::fromUtf8(program.readAll()) : QString();
    }

    // One entry for each run of the registry script. The log is created by the first run, so a
    // missing file means that the tool was not started.
    QStringList registryRuns() const
    {
        QFile log(registryLog);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // The names start with a dot. Without QDir::Hidden the list would stay empty and the checks
    // that nothing is left over would pass without proving anything.
    QStringList previousCopies() const
    {
        return QDir(applications)
            .entryList({ QStringLiteral(".Zorbelin-previous-*") },
                QDir::AllEntries | QDir::Hidden | QDir::System);
    }
};

TEST_F(InstallFlowTest, WithNoInstanceRunningItInstallsAndStartsWithoutAskingOrWaiting)
{
    auto flow = makeFlow();
    run(*flow);

    EXPECT_EQ(flow->state(), (InstallerState { false, true, QString(), installedApp() }));
    EXPECT_EQ(alert.asked, 0);
    // The fake records each pause asked for, so an empty list means the flow did not wait at all.
    EXPECT_TRUE(pause.pauses.isEmpty());
    EXPECT_EQ(workspace->launched, QStringList { installedApp() });
    EXPECT_TRUE(installedProgram().contains(u"echo new"));
    // A first installation replaces nothing, but the Trash is still looked at.
    EXPECT_TRUE(registryRuns().isEmpty());
}

TEST_F(InstallFlowTest, AnsweringCancelTouchesNoInstanceAndInstallsNothing)
{
    workspace->running = { instance(41) };
    alert.answer = false;
    auto flow = makeFlow();
    run(*flow);

    EXPECT_EQ(alert.asked, 1);
    EXPECT_TRUE(workspace->quitRequests.isEmpty());
    // A cancelled run ends in the default state: it is no failure, so there is no message and no
    // installed path.
    EXPECT_EQ(flow->state(), InstallerState {});
    EXPECT_FALSE(QFileInfo::exists(installedApp()));
    EXPECT_TRUE(workspace->launched.isEmpty());
}

TEST_F(InstallFlowTest, TheQuitQuestionTellsAReinstallOfTheSameVersionFromAnUpdate)
{
    workspace->running = { instance(41) };
    alert.answer = false;
    // No version on either side reads as an update, as the question always read.
    run(*makeFlow());
    EXPECT_EQ(alert.sameVersion, false);

    auto info = installerBundleInfo(kFlowIdentifier);
    const Platform::PlistValue version = Platform::PlistValue::string(QStringLiteral("3.0.1"));
    // The installed copy and the payload get the same property list, so both say 3.0.1. The
    // payload is not sealed again, which does not matter here because the answer is still cancel
    // and the run ends at the question.
    auto entries = info.entries();
    entries.emplace_back(QStringLiteral("CFBundleShortVersionString"), version);
    mac.appBundle(
        QStringLiteral("/Applications/Zorbelin.app"), Platform::PlistValue::dictionary(entries));
    mac.appBundle(
        QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/Zorbelin.app"),
        Platform::PlistValue::dictionary(entries));
    run(*makeFlow());
    EXPECT_EQ(alert.asked, 2);
    EXPECT_EQ(alert.sameVersion, true);
}

TEST_F(InstallFlowTest, AnInstanceGoneAtTheFirstCheckCostsNoWait)
{
    // Another application's instance is never asked.
    workspace->running = { instance(41), instance(42, QStringLiteral("com.example.other")) };
    auto flow = makeFlow();
    run(*flow);

    // The fake drops instance 41 as soon as it is asked to quit, so the first look afterwards
    // finds nobody. Instance 42 has another identifier and must not appear among the requests.
    ASSERT_EQ(workspace->quitRequests.size(), 1);
    EXPECT_EQ(workspace->quitRequests[0],
        (FakeWorkspace::QuitRequest { FakeWorkspace::Request::terminate, instance(41) }));
    EXPECT_TRUE(pause.pauses.isEmpty());
    EXPECT_TRUE(flow->state().installed);
}

TEST_F(InstallFlowTest, AnInstanceThatStaysIsCheckedThirtyTimesThenForcedAndTheInstallGoesOn)
{
    workspace->running = { instance(41) };
    // Instance 43 is listed here in advance, although it only starts running once ten pauses are
    // on record.
    workspace->ignoresTerminate = { 41, 43 };
    // One more instance starts while the flow waits; it is forced with the first.
    pause.meanwhile = [this] {
        if (pause.pauses.size() == 10)
            workspace->running.append(instance(43));
    };
    auto flow = makeFlow();
    run(*flow);

    // Thirty pauses of 100 make 3000 in all before the flow gives up on a polite quit; a single
    // pause of 500 ends the list.
    QList<int> expected(30, 100);
    expected.append(500);
    EXPECT_EQ(pause.pauses, expected);
    // Instance 43 gets no polite request because it was not there when those were sent. That it is
    // forced shows the running instances are read again after the wait.
    const QList<FakeWorkspace::QuitRequest> quits {
        { FakeWorkspace::Request::terminate, instance(41) },
        { FakeWorkspace::Request::forceTerminate, instance(41) },
        { FakeWorkspace::Request::forceTerminate, instance(43) },
    };
    EXPECT_EQ(workspace->quitRequests, quits);
    EXPECT_TRUE(flow->state().installed);
}

TEST_F(InstallFlowTest, AStartFailureKeepsTheReplacedCopyAndTheNextPressOnlyRetriesTheStart)
{
    sealedInstallerBundle(
        mac, QStringLiteral("/Applications/Zorbelin.app"), kFlowIdentifier, "echo old\n");
    // One error serves one start: the first launch fails with ENOENT and the second succeeds.
    workspace->launchErrors = { ENOENT };
    auto flow = makeFlow();
    run(*flow);

    EXPECT_EQ(flow->state(),
        (InstallerState {
            false, false, kStartFailed + Platform::systemErrorText(ENOENT), installedApp() }));
    // The replaced copy stays aside and registered as long as the new one has not been started, so
    // cleaning up must come after a successful launch.
    EXPECT_EQ(previousCopies().size(), 1);
    EXPECT_TRUE(registryRuns().isEmpty());

    // The retry neither copies nor cleans up: it only starts what is there.
    QDir(resources + QStringLiteral("/Payload")).removeRecursively();
    // With the payload gone, a run that validated or copied again would end in a failure. Success
    // here can only come from going straight to the start.
    run(*flow);
    EXPECT_EQ(flow->state(), (InstallerState { false, true, QString(), installedApp() }));
    EXPECT_EQ(workspace->launched, QStringList(2, installedApp()));
    EXPECT_EQ(previousCopies().size(), 1);
    EXPECT_TRUE(registryRuns().isEmpty());
}

TEST_F(InstallFlowTest, TheReplacedCopyIsUnregisteredAndDeletedAndTheTrashCopiesUnregistered)
{
    sealedInstallerBundle(
        mac, QStringLiteral("/Applications/Zorbelin.app"), kFlowIdentifier, "echo old\n");
    const QString previous = mac.appBundle(
        QStringLiteral(".Trash/.Zorbelin-previous-1.app"), installerBundleInfo(kFlowIdentifier));
    // An older product name counts as well, provided that the bundle's identifier matches.
    const QString older = mac.appBundle(
        QStringLiteral(".Trash/Orvelune 3.app"), installerBundleInfo(kFlowIdentifier));
    const QString sameName = mac.appBundle(
        QStringLiteral(".Trash/Zorbelin.app"), installerBundleInfo(kFlowIdentifier));
    // Left alone: another bundle, a name that only holds the product's, a link, a file.
    mac.appBundle(QStringLiteral(".Trash/Orvelune Notes.app"),
        installerBundleInfo(QStringLiteral("com.example.notes")));
    mac.appBundle(QStringLiteral(".Trash/Zorbelin 2.app"), installerBundleInfo(kFlowIdentifier));
    mac.symlink(QStringLiteral(".Trash/Orvelune link.app"), sameName);
    mac.file(QStringLiteral(".Trash/Orvelune file.app"), "x");
    auto flow = makeFlow();
    run(*flow);

    ASSERT_TRUE(flow->state().installed);
    const QStringList runs = registryRuns();
    // One run for the replaced copy and three for the matching bundles in the Trash; the four
    // entries to be left alone add nothing.
    ASSERT_EQ(runs.size(), 4);
    // The replaced copy first, by the name it had aside, and gone since.
    EXPECT_TRUE(runs[0].startsWith(
        QStringLiteral("-u ") + applications + QStringLiteral("/.Zorbelin-previous-")));
    EXPECT_TRUE(previousCopies().isEmpty());
    // The order in which the Trash is read is not fixed, so these are compared as sets. The count
    // above catches a duplicate that a set would hide.
    const QStringList trashRuns = runs.mid(1);
    EXPECT_EQ(QSet<QString>(trashRuns.begin(), trashRuns.end()),
        (QSet<QString> { QStringLiteral("-u ") + previous, QStringLiteral("-u ") + older,
            QStringLiteral("-u ") + sameName }));
    // Copies in the Trash are only unregistered; deleting them is left to the user.
    for (const QString& copy : { previous, older, sameName })
        EXPECT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_TRUE(installedProgram().contains(u"echo new"));
}

// A deletion cut short must leave what is left of the replaced copy only under a name the
// next run removes: the copy leaves its aside name in one rename before anything in it goes.
TEST_F(InstallFlowTest, TheReplacedCopyIsRenamedForRemovalBeforeItIsDeleted)
{
    sealedInstallerBundle(
        mac, QStringLiteral("/Applications/Zorbelin.app"), kFlowIdentifier, "echo old\n");
    // Non-blocking, so that the reading loop below ends when the queue is empty and does not hang.
    const Platform::Descriptor watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    ASSERT_TRUE(watch);
    // The watch must be in place before the run; the kernel then queues the events until they are
    // read. It covers the folder's direct entries only, so files deleted inside a copy are not
    // reported.
    ASSERT_GE(::inotify_add_watch(watch.get(), QFile::encodeName(applications).constData(),
                  IN_MOVED_TO | IN_DELETE),
        0);
    auto flow = makeFlow();
    run(*flow);
    ASSERT_TRUE(flow->state().installed);

    // Each entry of the folder that a copy was renamed to, then each that was deleted.
    QStringList renamedTo;
    QStringList deleted;
    // The records are read in place through a cast pointer, so the buffer needs the alignment of
    // inotify_event.
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t got; (got = ::read(watch.get(), buffer, sizeof buffer)) > 0;) {
        // One read can return several records of different lengths. Each is a fixed header
        // followed by len bytes of name, so the next starts at the header size plus len.
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The name is padded with null bytes and decoding stops at the first; with len at zero
            // there is no name to read.
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            (event->mask & IN_MOVED_TO ? renamedTo : deleted).append(name);
            at += ssize_t(sizeof(inotify_event)) + event->len;
        }
    }
    const QStringList removing = renamedTo.filter(QStringLiteral(".Zorbelin-removing-"));
    ASSERT_EQ(removing.size(), 1) << renamedTo.join(u' ').toStdString();
    // The one entry deleted from the folder is the one renamed for removal, so nothing was deleted
    // under the aside name.
    EXPECT_EQ(deleted, removing);
    EXPECT_TRUE(previousCopies().isEmpty());
    EXPECT_TRUE(installedProgram().contains(u"echo new"));
}

TEST_F(InstallFlowTest, WithoutTheRegistryToolTheReplacedCopyIsStillDeleted)
{
    // The lookup now yields no registry tool, although the script itself is still on disk.
    // Cleaning up must not depend on it.
    tools->tools.clear();
    sealedInstallerBundle(
        mac, QStringLiteral("/Applications/Zorbelin.app"), kFlowIdentifier, "echo old\n");
    auto flow = makeFlow();
    run(*flow);

    EXPECT_EQ(flow->state(), (InstallerState { false, true, QString(), installedApp() }));
    EXPECT_TRUE(previousCopies().isEmpty());
    EXPECT_TRUE(registryRuns().isEmpty());
}

TEST_F(InstallFlowTest, AnUnusablePayloadIsRefusedBeforeAnythingIsWritten)
{
    const QString payload = resources + QStringLiteral("/Payload/Zorbelin.app");
    struct Case {
        const char* name;
        // Damages the payload after SetUp() has made and sealed a good one, so each case has a
        // single reason to be refused.
        std::function<void()> spoil;
    };
    const Case cases[] = {
        { "changed program",
            [&] {
                mac.file(QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/"
                                        "Payload/Zorbelin.app/Contents/MacOS/Zorbelin"),
                    "#!/bin/sh\necho tampered\n");
            } },
        { "extra file",
            [&] {
                QFile::copy(payload + QStringLiteral("/Contents/Resources/notes.txt"),
                    payload + QStringLiteral("/Contents/Resources/more.txt"));
            } },
        { "missing seal",
            [&] { QFile::remove(payload + QStringLiteral("/") + Platform::kBundleSealPath); } },
        { "other identifier",
            [&] {
                // This bundle is complete and properly sealed; only its identifier is wrong.
                sealedInstallerBundle(mac,
                    QStringLiteral("/Volumes/Zorbelin/Installer.app/Contents/Resources/Payload/"
                                   "Zorbelin.app"),
                    QStringLiteral("com.example.other"));
            } },
        { "program not executable",
            [&] {
                QFile::setPermissions(payload + QStringLiteral("/Contents/MacOS/Zorbelin"),
                    QFile::ReadOwner | QFile::WriteOwner);
                // Sealed again after the mode change, so the refusal comes from the missing
                // execute bit and not from a seal that no longer fits.
                Platform::writeBundleSeal(QFile::encodeName(payload));
            } },
        { "no resources folder", [&] { resourcesGiven.reset(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first because SetUp() writes into the folder; a leftover such as more.txt would
        // spoil the cases that follow.
        QDir(resources + QStringLiteral("/Payload")).removeRecursively();
        resourcesGiven = resources;
        SetUp();
        c.spoil();
        auto flow = makeFlow();
        run(*flow);
        EXPECT_EQ(flow->state(),
            (InstallerState { false, false,
                kInstallFailed
                    + InstallEngine::Error::of(InstallEngine::Failure::invalidPayload)
                          .description(),
                std::nullopt }));
        // Hidden entries are included so that a half-made copy under a dot name would be noticed.
        // The "." and ".." entries have to be left out, or the folder would not count as empty.
        EXPECT_TRUE(
            QDir(applications)
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        EXPECT_TRUE(workspace->launched.isEmpty());
    }
}

TEST_F(InstallFlowTest, ANewRunClearsTheLastFailureAsItStarts)
{
    // A plain file in the bundle's place makes the first run fail; it is removed below so that the
    // second can succeed.
    mac.file(QStringLiteral("/Applications/Zorbelin.app"), "a file where the bundle goes");
    auto flow = makeFlow();
    run(*flow);
    ASSERT_TRUE(flow->state().message.startsWith(kInstallFailed));

    QList<InstallerState> seen;
    // Connected after the first run, so the list holds the states of the second run alone. Its
    // first entry must already be busy with an empty message, not the old failure marked busy.
    QObject::connect(flow.get(), &InstallFlow::changed, [&] { seen.append(flow->state()); });
    QFile::remove(installedApp());
    run(*flow);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), (InstallerState { true, false, QString(), std::nullopt }));
    EXPECT_EQ(flow->state(), (InstallerState { false, true, QString(), installedApp() }));
}

} // namespace
