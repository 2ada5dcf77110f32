/*
 * Checks how disk access and sandboxing are detected and when the access guide appears. The
 * fixture points Paths at a fake Mac, so probes open files in a temporary folder, and further
 * seams replace the gate, the workspace and the guide. The gate is asked first, and files are
 * opened only if it leaves the answer to them.
 */
#include "Services/Core/PermissionsService.h"

#include "Platform/Workspace.h"
#include "Services/Core/FullDiskAccessGuide.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// An absolute path, resolved with system(), while the history path below is relative to the home
// folder and resolved with inHome(); file() takes both forms.
const QString kPrivacyDatabase
    = QStringLiteral("/Library/Application Support/com.apple.TCC/TCC.db");
const QString kSafariHistory = QStringLiteral("Library/Safari/History.db");

class CountingGuide : public FullDiskAccessGuide
{
public:
    int presented = 0;
    void present() override { ++presented; }
};

class PermissionsServiceTest : public ::testing::Test
{
protected:
    PermissionsServiceTest()
        : paths_(mac_.paths())
    {
    }

    // Must be declared before paths_, which is built from it.
    MacHomeBuilder mac_;
    Platform::ScopedSeam<Platform::Paths> paths_;
};

// One file that opens is enough for access; only with both missing does the probe fail.
TEST_F(PermissionsServiceTest, ProbeOpensThePrivacyDatabaseOrSafariHistory)
{
    struct Case {
        bool database;
        bool history;
        bool expected;
    };
    const Case cases[] = {
        { true, true, true },
        { true, false, true },
        { false, true, true },
        { false, false, false },
    };
    for (const Case& c : cases) {
        // Earlier rows leave their files behind, so both are removed first; for an absent file
        // remove() just returns false.
        QFile::remove(mac_.system(kPrivacyDatabase));
        QFile::remove(mac_.inHome(kSafariHistory));
        if (c.database)
            mac_.file(kPrivacyDatabase, "SQLite format 3");
        if (c.history)
            mac_.file(kSafariHistory, "SQLite format 3");
        EXPECT_EQ(PermissionsService::probeFullDiskAccess(), c.expected)
            << "database " << c.database << ", history " << c.history;
    }
}

// Each fixed answer is tried against files that say the opposite: denied with the database
// present, granted after its removal. Only the probe state follows the files.
TEST_F(PermissionsServiceTest, TheGateAnswersBeforeTheProbe)
{
    mac_.file(kPrivacyDatabase, "SQLite format 3");
    auto gate = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::denied);
    Platform::ScopedSeam<Platform::PrivacyGate> seam(gate);
    EXPECT_FALSE(PermissionsService::hasFullDiskAccess());
    gate->state = FakePrivacyGate::State::probe;
    EXPECT_TRUE(PermissionsService::hasFullDiskAccess());
    QFile::remove(mac_.system(kPrivacyDatabase));
    EXPECT_FALSE(PermissionsService::hasFullDiskAccess());
    gate->state = FakePrivacyGate::State::granted;
    EXPECT_TRUE(PermissionsService::hasFullDiskAccess());

    // Linux has no gate, so access reads as granted with neither file present.
    Platform::ScopedSeam<Platform::PrivacyGate> linux(
        std::make_shared<Platform::LinuxPrivacyGate>());
    EXPECT_TRUE(PermissionsService::hasFullDiskAccess());
}

// Lets uid 65534 walk down to the fake Mac's files; the temporary folders are private.
void openTraversal(const QString& file)
{
    // Climbs from the file's folder up to and including the test root, and leaves the folders
    // above it alone.
    for (QString dir = QFileInfo(file).absolutePath();
         dir.startsWith(TestEnvironment::root()) && dir.size() >= TestEnvironment::root().size();
         dir = QFileInfo(dir).absolutePath()) {
        struct stat info {
        };
        // Adds passage without listing for other users, so 0700 becomes 0711. The file's own
        // permissions stay as they are and decide the result.
        if (::stat(QFile::encodeName(dir).constData(), &info) == 0)
            ::chmod(QFile::encodeName(dir).constData(), (info.st_mode & 07777) | 0711);
    }
}

// Runs the probe in a child that has dropped to the unprivileged user, since the test runs
// as root on CI and root opens every file.
std::optional<bool> probeAsNobody(const QStringList& traversed)
{
    const pid_t child = ::fork();
    // The child inherits the seams and the fake paths. It leaves through _exit(), which skips
    // destructors and exit handlers that could delete the temporary files the parent still uses.
    if (child == 0) {
        for (const QString& file : traversed)
            openTraversal(file);
        const gid_t nobody = 65534;
        // The user id goes last, because without root the process could no longer change its
        // groups. Clearing the extra groups keeps them from granting access.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        ::_exit(PermissionsService::probeFullDiskAccess() ? 1 : 0);
    }
    int status = 0;
    // Exit code 1 means access and 0 none. A failed fork, a signal or code 2 gives nullopt, which
    // equals neither expected answer and so fails the test.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
        || WEXITSTATUS(status) > 1)
        return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

TEST_F(PermissionsServiceTest, AnUnreadableDatabaseFallsThroughToSafariHistory)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "dropping to uid 65534 needs root";
    const QString database = mac_.file(kPrivacyDatabase, "SQLite format 3");
    const QString history = mac_.inHome(kSafariHistory);
    // Only the owner, root, may read the database, so the child has to go on to the history file
    // in all three steps.
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_EQ(probeAsNobody({ database, history }), std::optional<bool>(false)) << "no history";

    mac_.file(kSafariHistory, "SQLite format 3");
    QFile::setPermissions(history, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_EQ(probeAsNobody({ database, history }), std::optional<bool>(true))
        << "readable history";

    QFile::setPermissions(history, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(probeAsNobody({ database, history }), std::optional<bool>(false))
        << "both unreadable";
}

// Either sign is enough: the variable being present, or a home folder below
// "/Library/Containers/". The folder name is case-sensitive, and Containers itself does not count.
TEST_F(PermissionsServiceTest, SandboxFromTheEnvironmentOrAContainerHome)
{
    EXPECT_FALSE(PermissionsService::isSandboxed());
    ::setenv("APP_SANDBOX_CONTAINER_ID", "", 1);
    EXPECT_TRUE(PermissionsService::isSandboxed()) << "an empty value still counts";
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");

    struct Case {
        const char* home;
        bool expected;
    };
    const Case cases[] = {
        { "/Users/tester/Library/Containers/pl.orvelune.zorbelin/Data", true },
        { "/Users/tester/Library/containers/pl.orvelune.zorbelin/Data", false },
        { "/Users/tester/Library/Containers", false },
        { "/Users/tester", false },
    };
    // Works on a copy of the fake Mac's paths, so the home folder can change per row without
    // touching the fixture's own.
    auto paths = std::make_shared<FakePaths>(*mac_.paths());
    Platform::ScopedSeam<Platform::Paths> seam(paths);
    for (const Case& c : cases) {
        paths->homeFolder = QString::fromUtf8(c.home);
        EXPECT_EQ(PermissionsService::isSandboxed(), c.expected) << c.home;
    }
}

class OpenPrivacySettingsTest : public PermissionsServiceTest
{
protected:
    std::shared_ptr<FakeWorkspace> workspace_ = std::make_shared<FakeWorkspace>();
    std::shared_ptr<CountingGuide> guide_ = std::make_shared<CountingGuide>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam_ { workspace_ };
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam_ { guide_ };
    const QUrl pane_ { "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles" };
};

// The guide needs an address that opened and no sandbox. Each later step takes away one of these,
// while the address is tried all three times.
TEST_F(OpenPrivacySettingsTest, PresentsTheGuideOnlyAfterThePaneOpenedOutsideASandbox)
{
    PermissionsService::openPrivacySettings();
    EXPECT_EQ(workspace_->opened, QList<QUrl> { pane_ });
    EXPECT_EQ(guide_->presented, 1);

    // The fake records a refused address too, so the count still shows the attempt.
    workspace_->opens = false;
    PermissionsService::openPrivacySettings();
    EXPECT_EQ(workspace_->opened.size(), 2);
    EXPECT_EQ(guide_->presented, 1) << "a refused address shows no guide";

    // Opening works again, which leaves the sandbox as the only reason for no guide.
    workspace_->opens = true;
    ::setenv("APP_SANDBOX_CONTAINER_ID", "pl.orvelune.zorbelin", 1);
    PermissionsService::openPrivacySettings();
    ::unsetenv("APP_SANDBOX_CONTAINER_ID");
    EXPECT_EQ(workspace_->opened.size(), 3);
    EXPECT_EQ(guide_->presented, 1) << "a sandbox shows no guide";
}

// A refusal here means that openPrivacySettings() presents no guide when this workspace is in use.
TEST(LinuxWorkspace, RefusesSystemSettingsAddresses)
{
    Platform::LinuxWorkspace workspace;
    EXPECT_FALSE(workspace.openUrl(
        QUrl("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles")));
    EXPECT_FALSE(workspace.openUrl(QUrl("javascript:alert(1)")));
    EXPECT_FALSE(workspace.openUrl(QUrl()));
}

} // namespace
