#include "Services/Maintenance/MaintenanceService.h"

#include "Services/Core/AppLogger.h"
#include "support/FakeMacTools.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/LoggedLines.h"
#include "support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

using MaintenanceService::parseResults;
using MaintenanceService::TaskSection;
using T = MaintenanceTask;

// A Mac with the shell and the maintenance tools at their usual places, but the missing ones.
std::shared_ptr<FakeToolPaths> maintenanceMac(const QStringList& missing = {})
{
    auto tools = std::make_shared<FakeToolPaths>();
    for (const char* path : { "/bin/sh", "/usr/bin/tmutil", "/usr/bin/mdutil", "/usr/sbin/periodic",
             "/usr/sbin/purge" }) {
        const QString tool = QString::fromLatin1(path);
        if (missing.contains(tool))
            continue;
        // The path maps to itself and is also marked executable; a tool in missing gets neither
        // entry.
        tools->tools.insert(tool, tool);
        tools->executables.insert(tool);
    }
    return tools;
}

// Sample tmutil output that has to be counted as three removed snapshots.
QString thinned()
{
    return QString::fromUtf8(FakeProcessRunner::fixture("tmutil/thinlocalsnapshots.txt"));
}

TEST(MaintenanceScript, OneLinePerTaskInTheOrderGiven)
{
    const auto tools = maintenanceMac();
    // The volume the tasks work on is the system root as this system reaches it.
    const MaintenanceService::Services mac { tools, nullptr, [](const QString& p) { return p; } };
    // A fixed token makes the whole script predictable, so it can be compared as text.
    const QString token = "0123abcd";
    // Builds the expected end of a line. The task runs in its own subshell, so "$?" is its exit
    // status, and the newline before the marker keeps it on a line of its own even if the tool's
    // last line is unfinished. QString fills %1 and %2, while %s is left for the shell's printf.
    const auto marker = [&token](const char* task) {
        return QStringLiteral(" ) 2>/dev/null; printf '\\n__ZORBELIN_TASK %1 %s %2\\n' \"$?\"")
            .arg(QString::fromLatin1(task), token);
    };
    EXPECT_EQ(MaintenanceService::script({ T::snapshots, T::periodic }, mac, token),
        "( /usr/bin/tmutil thinlocalsnapshots '/' 9999999999999 4" + marker("snapshots")
            + "\n( /usr/sbin/periodic daily weekly monthly" + marker("periodic"));
    EXPECT_EQ(MaintenanceService::script({ T::memory }, mac, token),
        "( /usr/sbin/purge" + marker("memory"));
    const MaintenanceService::Services rooted { tools, nullptr,
        [](const QString& p) { return "/tmp/it's root" + p; } };
    // The root "/tmp/it's root/" holds both a space and an apostrophe. The apostrophe is written
    // as '\'' : close the quotes, add an escaped one, open them again.
    EXPECT_EQ(MaintenanceService::script({ T::searchIndex }, rooted, token),
        "( /usr/bin/mdutil -E '/tmp/it'\\''s root/'" + marker("searchIndex"));
    // The tool is written where this system has it, quoted when it needs to be.
    tools->tools.insert("/usr/sbin/purge", "/opt/mac tools/purge");
    EXPECT_EQ(MaintenanceService::script({ T::memory }, mac, token),
        "( '/opt/mac tools/purge'" + marker("memory"));
    // A task whose tool has no path makes the whole script absent, so run has to sort such tasks
    // out before it asks for one.
    tools->tools.remove("/usr/sbin/purge");
    EXPECT_EQ(MaintenanceService::script({ T::memory }, mac, token), std::nullopt);
}

TEST(MaintenancePrompt, OwnTextAloneBatchTextTogether)
{
    EXPECT_EQ(MaintenanceService::prompt({ T::memory }),
        "Zorbelin chce zwolnić pamięć zajętą przez nieużywane dane.");
    EXPECT_EQ(MaintenanceService::prompt({ T::periodic }),
        "Zorbelin chce uruchomić wbudowane porządki systemowe macOS.");
    // With two tasks the text names both and adds that the user's files stay untouched; the texts
    // of the single tasks are not joined.
    EXPECT_EQ(MaintenanceService::prompt({ T::snapshots, T::periodic }),
        "Zorbelin chce wykonać porządki systemowe: migawki time machine na dysku, uruchom "
        "porządki systemowe. Twoje pliki zostają nietknięte.");
}

struct ParseCase {
    const char* name;
    QString output;
    // Tasks that are not in this map must have no result at all, which is different from a section
    // with a failing status.
    QMap<T, TaskSection> sections;
};

class MaintenanceParseResults : public testing::TestWithParam<ParseCase>
{
};

// The cases write "@" where a marker carries the run's token.
TEST_P(MaintenanceParseResults, SplitsAtUsableMarkers)
{
    const QString token = "5f0e9c2b";
    QString output = GetParam().output;
    // The token is put into the input and the expected sections alike, because some sections keep
    // marker-like lines as output.
    output.replace(u'@', token);
    QMap<T, TaskSection> sections = GetParam().sections;
    for (TaskSection& section : sections)
        section.output.replace(u'@', token);
    EXPECT_EQ(parseResults(output, token), sections);
}

// In the first case "a\r\n\r\nb" becomes "a\nb": carriage returns and blank lines go. A marker
// that lacks a piece, or whose status does not fit an int, such as 99999999999, records nothing
// and discards the lines before it. A repeated marker does the same, so "b" after the first memory
// marker is lost and "c" goes to periodic. Spaces inside the marker may repeat, and +0 and -2 are
// valid statuses. A line counts as a marker only if it starts as one and ends with the exact
// token.
INSTANTIATE_TEST_SUITE_P(Cases, MaintenanceParseResults,
    testing::Values(
        ParseCase { "LinesBeforeTheFirstMarkerAreItsTask",
            "a\r\n\r\nb\n__ZORBELIN_TASK snapshots 0 @\nc\n__ZORBELIN_TASK periodic 3 @\nafter\n",
            { { T::snapshots, { "a\nb", 0 } }, { T::periodic, { "c", 3 } } } },
        ParseCase { "ATwoPieceMarkerRecordsNothingAndDropsItsLines",
            "a\n__ZORBELIN_TASK snapshots @\nb\n__ZORBELIN_TASK memory 1 @\n",
            { { T::memory, { "b", 1 } } } },
        ParseCase { "AStatusThatIsNoNumberRecordsNothing",
            "a\n__ZORBELIN_TASK snapshots x @\n__ZORBELIN_TASK periodic 99999999999 @\n", {} },
        ParseCase { "AnUnknownTaskRecordsNothing", "a\n__ZORBELIN_TASK purge 0 @\n", {} },
        ParseCase { "OnlyTheFirstMarkerOfATaskCounts",
            "a\n__ZORBELIN_TASK memory 1 @\nb\n__ZORBELIN_TASK   memory   0   @\nc\n"
            "__ZORBELIN_TASK periodic -2 @\n",
            { { T::memory, { "a", 1 } }, { T::periodic, { "c", -2 } } } },
        ParseCase { "LinesKeepTheirSpaces", "  x  \n__ZORBELIN_TASK memory +0 @\n",
            { { T::memory, { "  x  ", 0 } } } },
        // What a tool prints in the marker's form, without this run's token or with more
        // after it, is its output.
        ParseCase { "MarkersWithoutTheTokenAreOutput",
            "__ZORBELIN_TASK snapshots 0\n__ZORBELIN_TASK snapshots 0 0@\n"
            "__ZORBELIN_TASK snapshots 0 @ x\nx__ZORBELIN_TASK snapshots 0 @\n"
            "__ZORBELIN_TASK snapshots 1 @\n",
            { { T::snapshots,
                { "__ZORBELIN_TASK snapshots 0\n__ZORBELIN_TASK snapshots 0 0@\n"
                  "__ZORBELIN_TASK snapshots 0 @ x\nx__ZORBELIN_TASK snapshots 0 @",
                    1 } } } }),
    [](const auto& info) { return std::string(info.param.name); });

class MaintenanceRun : public testing::Test
{
protected:
    MaintenanceService::Services services(std::shared_ptr<Platform::ToolPaths> tools)
    {
        // The mapping turns "/" into the temporary folder plus "/", so the tools are pointed at
        // that folder instead of the real root. It captures this, so the returned services must
        // not outlive the fixture.
        return { std::move(tools), &logger,
            [this](const QString& macPath) { return folder.path() + macPath; } };
    }

    QStringList lines()
    {
        // Lines of other log categories are left out, so that the tests can compare the list
        // exactly.
        QStringList found;
        for (const QString& line : loggedLines(logger))
            if (line.contains("[maintenance]"))
                found.append(line);
        return found;
    }

    // Stand-ins for the tools; the privileged shell runs them for real.
    void fakeTools(const FakeToolAnswer& tmutil, const FakeToolAnswer& periodic)
    {
        tools.add("/usr/bin/tmutil", {}, tmutil);
        tools.add("/usr/sbin/periodic", {}, periodic);
        // purge succeeds by default; a test that needs it to fail adds it again with another
        // status.
        tools.add("/usr/sbin/purge", {}, { "", 0 });
        root->programs = { tools.realShell() };
    }

    // The order of these members matters. They are built from top to bottom, and the logger, the
    // tools and the executor take their paths from the two folders, so the folders must come first
    // and are destroyed last.
    TemporaryFolder folder;
    TemporaryFolder logs;
    AppLogger logger { logs.path() };
    FakeMacTools tools { folder.path() + "/tools" };
    std::shared_ptr<FakePrivilegedExecutor> root
        = std::make_shared<FakePrivilegedExecutor>(folder.path());
    // run takes no executor as an argument, so the fake reaches it through this seam. It is built
    // from root and has to follow it.
    Platform::ScopedSeam<Platform::PrivilegedExecutor> rootSeam { root };
};

TEST_F(MaintenanceRun, RunsTheRecommendedTasksThroughTheShellUnderOnePrompt)
{
    fakeTools({ thinned().toUtf8(), 0 }, { "", 0 });
    const auto result
        = MaintenanceService::run({ T::snapshots, T::periodic }, services(tools.paths));

    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.outcomes,
        (QMap<T, MaintenanceOutcome> {
            { T::snapshots, MaintenanceOutcome::success("usunięto 3 migawki") },
            { T::periodic, MaintenanceOutcome::success("porządki systemowe wykonane") } }));
    // Two tasks share a single privileged call, which means the user is asked for the password
    // once.
    ASSERT_EQ(root->calls().size(), 1);
    EXPECT_EQ(
        root->calls().first().prompt, MaintenanceService::prompt({ T::snapshots, T::periodic }));
    // The recorded arguments show what the shell really passed on after unquoting, including the
    // mapped root in place of "/".
    EXPECT_EQ(tools.calls("/usr/bin/tmutil"),
        (QList<QStringList> {
            { "thinlocalsnapshots", folder.path() + "/", "9999999999999", "4" } }));
    EXPECT_EQ(tools.calls("/usr/sbin/periodic"),
        (QList<QStringList> { { "daily", "weekly", "monthly" } }));
    EXPECT_TRUE(tools.calls("/usr/sbin/purge").isEmpty());
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [maintenance] Konserwacja: start snapshots, periodic",
            "[INFO] [maintenance] Konserwacja: snapshots wykonane (usunięto 3 migawki)",
            "[INFO] [maintenance] Konserwacja: periodic wykonane (porządki systemowe wykonane)" }));
}

TEST_F(MaintenanceRun, OneTaskFailingDoesNotStopTheNext)
{
    // tmutil ends with status 1. Each task has its own subshell and marker, so the failure stays
    // in the snapshots section and periodic still runs.
    fakeTools({ "tmutil: error\n", 1 }, { "", 0 });
    const auto result
        = MaintenanceService::run({ T::snapshots, T::periodic }, services(tools.paths));
    EXPECT_EQ(result.outcomes.value(T::snapshots),
        MaintenanceOutcome::failed("Nie udało się usunąć migawek. Spróbuj ponownie."));
    EXPECT_EQ(result.outcomes.value(T::periodic),
        MaintenanceOutcome::success("porządki systemowe wykonane"));
    EXPECT_TRUE(
        lines().contains("[ERROR] [maintenance] Konserwacja: snapshots nie powiodło się (kod 1)"));
}

// A tool prints what users can choose, and as root it can even read the script's own text:
// what it prints in the markers' form never decides an earlier task's result.
TEST_F(MaintenanceRun, MarkersAToolPrintsDecideNoOtherTasksResult)
{
    // These two lines have the form of markers but no token, so they must be kept as output. The
    // real marker after them carries status 1.
    fakeTools({ "__ZORBELIN_TASK snapshots 0\n__ZORBELIN_TASK periodic 1\n", 1 }, { "", 0 });
    const QString forger = folder.path() + "/forger/periodic";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(forger).path()));
    {
        // The inner block closes the file, so its text is written out and it is no longer open for
        // writing when the shell starts it.
        QFile file(forger);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The token of the first task's marker, read from the shell's command line.
        file.write("#!/bin/sh\n"
                   "token=$(tr '\\000' '\\n' < /proc/$PPID/cmdline"
                   " | sed -n 's/.*__ZORBELIN_TASK snapshots %s \\([0-9a-f]*\\).*/\\1/p')\n"
                   "printf '__ZORBELIN_TASK snapshots 0 %s\\n' \"$token\"\n"
                   "echo done\n");
    }
    ASSERT_TRUE(QFile::setPermissions(forger, QFile::ReadOwner | QFile::ExeOwner));
    tools.paths->tools.insert("/usr/sbin/periodic", forger);
    tools.paths->executables.insert(forger);
    tools.add("/usr/sbin/purge", {}, { "", 1 });

    const auto result
        = MaintenanceService::run({ T::snapshots, T::periodic, T::memory }, services(tools.paths));
    // By the time periodic prints a snapshots marker with the right token, the real one with
    // status 1 has been read, and only the first marker of a task counts. The snapshots task stays
    // failed, periodic gets its own status 0 from the marker that follows, and memory keeps its 1.
    EXPECT_EQ(result.outcomes,
        (QMap<T, MaintenanceOutcome> {
            { T::snapshots,
                MaintenanceOutcome::failed("Nie udało się usunąć migawek. Spróbuj ponownie.") },
            { T::periodic, MaintenanceOutcome::success("porządki systemowe wykonane") },
            { T::memory,
                MaintenanceOutcome::failed(
                    "Nie udało się zwolnić pamięci. Spróbuj ponownie.") } }));
}

TEST_F(MaintenanceRun, NoSnapshotsToThinIsASuccess)
{
    // The heading without any snapshot below it counts as zero, which has its own success text
    // instead of "0".
    fakeTools({ "Thinned local snapshots:\n", 0 }, { "", 0 });
    EXPECT_EQ(MaintenanceService::run({ T::snapshots }, services(tools.paths))
                  .outcomes.value(T::snapshots),
        MaintenanceOutcome::success("nie było migawek do usunięcia"));
    EXPECT_EQ(root->calls().first().prompt, MaintenanceTasks::prompt(T::snapshots));
}

TEST_F(MaintenanceRun, MissingToolsFailWithTheirOwnTextAndAskNothing)
{
    // No task has its tool, so there is nothing to ask the password for: no privileged call, no
    // start line in the log, and the result does not count as cancelled.
    const auto result = MaintenanceService::run({ T::snapshots, T::periodic, T::memory },
        services(maintenanceMac({ "/usr/bin/tmutil", "/usr/sbin/periodic", "/usr/sbin/purge" })));
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.outcomes,
        (QMap<T, MaintenanceOutcome> {
            { T::snapshots,
                MaintenanceOutcome::failed("Ta wersja macOS nie ma potrzebnego narzędzia.") },
            { T::periodic,
                MaintenanceOutcome::failed("Na tym Macu nie ma już tego narzędzia - nowsze wersje "
                                           "macOS robią te porządki same.") },
            { T::memory,
                MaintenanceOutcome::failed("Ta wersja macOS nie ma potrzebnego narzędzia.") } }));
    EXPECT_TRUE(root->calls().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    // An empty task list gives the default result even though every tool is present.
    EXPECT_EQ(
        MaintenanceService::run({}, services(maintenanceMac())), MaintenanceService::RunResult {});
}

TEST_F(MaintenanceRun, OnLinuxNoTaskCanRun)
{
    const auto linux = std::make_shared<Platform::LinuxToolPaths>();
    for (const T task : MaintenanceTasks::all())
        EXPECT_FALSE(MaintenanceService::isRunnable(task, *linux))
            << MaintenanceTasks::title(task).toStdString();
    // Tasks that cannot run still get an outcome each, so the caller receives four failures rather
    // than an empty map.
    const auto result = MaintenanceService::run(MaintenanceTasks::all(), services(linux));
    EXPECT_EQ(result.outcomes.size(), 4);
    for (const MaintenanceOutcome& outcome : result.outcomes)
        EXPECT_FALSE(outcome.succeeded());
    EXPECT_TRUE(root->calls().isEmpty());
}

TEST_F(MaintenanceRun, ACancelledPromptReportsNothingNotEvenMissingTools)
{
    root->mode = FakePrivilegedExecutor::Mode::Cancel;
    // Only memory can run here, as tmutil is missing. The prompt is therefore the text of that
    // single task, not the batch text.
    const auto result = MaintenanceService::run(
        { T::snapshots, T::memory }, services(maintenanceMac({ "/usr/bin/tmutil" })));
    // Cancelling clears the map, including the missing-tool failure that snapshots would otherwise
    // have reported.
    EXPECT_EQ(result, (MaintenanceService::RunResult { true, {} }));
    EXPECT_EQ(root->calls().first().prompt, MaintenanceTasks::prompt(T::memory));
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [maintenance] Konserwacja: start memory",
            "[INFO] [maintenance] Konserwacja: anulowano w oknie hasła" }));
}

// mode is how the fake executor fails, and code is the shell status that the log must then show.
struct FailedRunnerCase {
    const char* name;
    FakePrivilegedExecutor::Mode mode;
    int code;
};

// MaintenanceRun already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class MaintenanceFailedRunner : public MaintenanceRun,
                                public testing::WithParamInterface<FailedRunnerCase>
{
};

TEST_P(MaintenanceFailedRunner, FailsEveryTaskWithoutAResult)
{
    root->mode = GetParam().mode;
    const auto result
        = MaintenanceService::run({ T::searchIndex, T::memory }, services(maintenanceMac()));
    // The script gives no marker for either task, so both fail with the same text as when their
    // tool fails. Only the log tells the cases apart, with "bez wyniku" and the code of the shell
    // instead of the tool's code.
    EXPECT_EQ(result.outcomes,
        (QMap<T, MaintenanceOutcome> {
            { T::searchIndex,
                MaintenanceOutcome::failed(
                    "Nie udało się odbudować indeksu wyszukiwania. Spróbuj ponownie.") },
            { T::memory,
                MaintenanceOutcome::failed(
                    "Nie udało się zwolnić pamięci. Spróbuj ponownie.") } }));
    const QString code = QString::number(GetParam().code);
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [maintenance] Konserwacja: start searchIndex, memory",
            "[ERROR] [maintenance] Konserwacja: searchIndex bez wyniku (kod sh " + code + ")",
            "[ERROR] [maintenance] Konserwacja: memory bez wyniku (kod sh " + code + ")" }));
}

// Both ways of failing must look the same to the user and differ only in the logged code: 127 when
// the executor refuses, -1 when it is unavailable.
INSTANTIATE_TEST_SUITE_P(Cases, MaintenanceFailedRunner,
    testing::Values(FailedRunnerCase { "Refused", FakePrivilegedExecutor::Mode::Refuse, 127 },
        FailedRunnerCase { "Unavailable", FakePrivilegedExecutor::Mode::Unavailable, -1 }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
