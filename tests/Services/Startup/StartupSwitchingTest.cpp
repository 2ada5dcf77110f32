/*
 * Checks how StartupSwitching::toggle turns launchd jobs on and off without touching the real
 * launchctl or osascript. User agents are switched by separate launchctl calls, while system
 * agents and daemons are first vetted by path, file and label and then handled by one osascript
 * command with administrator privileges. The toggle tests write job files through mac, let rules
 * on runner answer for the programs, and compare the result and the recorded calls. One test has a
 * real /bin/sh execute the administrator command against a stub launchctl, and the last one feeds
 * interpretOsascriptResult directly. Tests that need root-owned lists skip themselves for other
 * users.
 */
#include "Services/Startup/StartupSwitching.h"

#include "StartupFixture.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace
{

using LaunchdTools::CommandResult;
using StartupSwitching::Operation;
using Kind = StartupToggleResult::Kind;

// Forms the per-user launchd domain, such as gui/501, in the expected service names.
const QString uid = QString::number(::getuid());

class StartupSwitchingTest : public StartupFixture
{
protected:
    // launchctl answering each verb (its first argument) with an exit code and output.
    void launchctl(const QMap<QString, std::pair<int, QByteArray>>& answers)
    {
        runner->addRule(
            [answers](
                const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
                // Returning nullopt means this rule gives no answer, so it speaks for launchctl
                // alone.
                if (call.program != "/bin/launchctl" || call.arguments.isEmpty())
                    return std::nullopt;
                // A verb missing from the map exits 0 with no output, so a case lists just the
                // verbs that behave differently. An empty map therefore means print succeeds,
                // which toggle takes as a loaded job.
                const auto [code, output] = answers.value(call.arguments.first(), { 0, {} });
                return FakeProcessRunner::exited(code, {}, output);
            });
    }

    // Shortens each recorded call to one line, such as "launchctl print gui/501/com.example.foo".
    // Arguments are joined by spaces, so the boundaries between them are not visible here.
    QStringList calls() const
    {
        QStringList lines;
        for (const FakeProcessRunner::Call& call : runner->calls())
            lines.append(QFileInfo(call.program).fileName() + ' ' + call.arguments.join(' '));
        return lines;
    }

    // Keeps the whole call rather than a line of text, because the tests also look at the script
    // argument and the run options.
    QList<FakeProcessRunner::Call> osascriptCalls() const
    {
        QList<FakeProcessRunner::Call> found;
        for (const FakeProcessRunner::Call& call : runner->calls()) {
            if (call.program == "/usr/bin/osascript")
                found.append(call);
        }
        return found;
    }

    // The exact message expected whenever the path, link target, mode or owner of a system list is
    // refused. A bad label has its own message, so the two kinds of refusal can be told apart.
    static QString noSafeConfiguration()
    {
        return "Brak bezpiecznej konfiguracji usługi. Przywróć ją instalatorem jej producenta; "
               "kopia ze starej wersji Zorbelin pozostała zachowana.";
    }
};

} // namespace

// Switching off runs disable, print and, if print exits 0, bootout; switching on runs enable,
// print and, if print fails, bootstrap. When the last step fails, the opposite override is set
// again, so a failed toggle does not leave the job half switched.
TEST_F(StartupSwitchingTest, TheUserPathSetsTheOverrideThenLoadsOrUnloadsAndUndoesAFailure)
{
    // The answers drive the fake launchctl; verbs is the exact sequence expected from it, so an
    // extra, missing or reordered call fails the case.
    struct Case {
        const char* what;
        bool enable;
        QMap<QString, std::pair<int, QByteArray>> answers;
        QStringList verbs;
        StartupToggleResult result;
    };
    const QByteArray bootstrapError = "Bootstrap failed: 5: Input/output error\n";
    // In the failing bootstrap case print exits 113, bootstrap exits 5 and the undoing disable
    // exits 1 with "ignored"; the result must still carry the bootstrap text, newline included.
    // When the first verb fails nothing has changed yet, so no further verb follows.
    const Case cases[] = {
        { "off, not loaded", false, { { "print", { 113, "Could not find service" } } },
            { "disable", "print" }, StartupToggleResult::success() },
        { "off, loaded", false, {}, { "disable", "print", "bootout" },
            StartupToggleResult::success() },
        { "off, the bootout fails", false, { { "bootout", { 3, "Boot-out failed: 3\n" } } },
            { "disable", "print", "bootout", "enable" },
            StartupToggleResult::failed("Boot-out failed: 3\n") },
        { "on, already loaded", true, {}, { "enable", "print" }, StartupToggleResult::success() },
        { "on, not loaded", true, { { "print", { 113, {} } } }, { "enable", "print", "bootstrap" },
            StartupToggleResult::success() },
        { "on, the bootstrap fails", true,
            { { "print", { 113, {} } }, { "bootstrap", { 5, bootstrapError } },
                { "disable", { 1, "ignored" } } },
            { "enable", "print", "bootstrap", "disable" },
            StartupToggleResult::failed(bootstrapError) },
        { "the override cannot be set", true, { { "enable", { 1, "Not privileged\n" } } },
            { "enable" }, StartupToggleResult::failed("Not privileged\n") },
    };
    const QString plist
        = mac.userLaunchAgent("Foo.plist", { .label = "com.example.foo", .program = "/bin/true" });
    // The service is named by the label inside the list, com.example.foo, and not by the file name
    // Foo.
    const QString service = "gui/" + uid + "/com.example.foo";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new runner for each case starts with no recorded calls and no earlier rules. The
        // member itself is replaced because launchctl() and calls() use it, and the seam has to be
        // made afterwards to install the new one.
        runner = std::make_shared<FakeProcessRunner>();
        Platform::ScopedSeam<Platform::ProcessRunner> seam(runner);
        launchctl(c.answers);

        EXPECT_EQ(StartupSwitching::toggle({ plist, "Foo", StartupCategory::userAgent }, c.enable),
            c.result);
        QStringList expected;
        for (const QString& verb : c.verbs) {
            // bootstrap takes the domain and the list's path as two arguments, whereas the other
            // verbs take the domain and label joined by a slash.
            expected.append(verb == "bootstrap" ? "launchctl bootstrap gui/" + uid + ' ' + plist
                                                : "launchctl " + verb + ' ' + service);
        }
        EXPECT_EQ(calls(), expected);
        for (const FakeProcessRunner::Call& call : runner->calls())
            EXPECT_TRUE(call.options.mergeErrorIntoOutput);
    }
}

// A list that cannot be parsed yields no label, so the item's name, Broken, takes its place in the
// service target.
TEST_F(StartupSwitchingTest, TheUserPathFallsBackToTheNameAndReportsAToolThatCannotStart)
{
    launchctl({ { "print", { 113, {} } } });
    const QString broken = mac.file("Library/LaunchAgents/Broken.plist", "not a list");
    EXPECT_EQ(StartupSwitching::toggle({ broken, "Broken", StartupCategory::userAgent }, false),
        StartupToggleResult::success());
    EXPECT_EQ(calls().first(), "launchctl disable gui/" + uid + "/Broken");

    tools->tools.clear();
    const StartupToggleResult missing
        = StartupSwitching::toggle({ broken, "Broken", StartupCategory::userAgent }, false);
    // Said in Polish: the message reaches the user through the error report.
    EXPECT_EQ(missing, StartupToggleResult::failed("Nie ma takiego pliku ani folderu."));
    // The tools are still cleared here, yet the message differs from the one above: an empty path
    // is rejected before launchctl is looked for.
    EXPECT_EQ(StartupSwitching::toggle({ "", "x", StartupCategory::userAgent }, true),
        StartupToggleResult::failed("Nie można zlokalizować pliku konfiguracji usługi."));
}

// Each refused list is tried in both directions, and afterwards osascript must not have been
// called at all, so the user is not asked for a password on behalf of a list that will be
// rejected.
TEST_F(StartupSwitchingTest, HostileSystemListsFailBeforeAnyPrompt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "owners other than root need chown, which only root may do";
    // osascript would succeed if reached, so a list that slipped through would show up both as a
    // wrong result and as a recorded call.
    runner->respond("/usr/bin/osascript", FakeProcessRunner::exited(0));
    // An acceptable job that the cases below start from, so that a refusal comes from what the
    // case changes.
    const MacHomeBuilder::LaunchJob daemon { .label = "com.example.d", .owner = 0 };
    // Takes the job by value, so the change is made to a copy and the shared template stays
    // acceptable for the next case.
    auto with = [&](MacHomeBuilder::LaunchJob job, auto change) {
        change(job);
        return job;
    };

    struct Case {
        const char* what;
        QString path;
        StartupCategory type;
        QString message;
    };
    QList<Case> cases;
    // These characters mean something to the shell or to a quoted script string. Each is placed in
    // an otherwise ordinary name, for example a;b.plist.
    for (const QChar c : QStringLiteral("\"'`$;&|\n\r\\<>()")) {
        cases.append(
            { "a forbidden character", mac.launchDaemon(QString("a%1b.plist").arg(c), daemon),
                StartupCategory::systemDaemon, noSafeConfiguration() });
    }
    // A well-formed, root-owned list outside the launch folders. A link to it from inside must be
    // judged by where it leads, not by where it sits.
    const QString outside = mac.launchJob("/opt/elsewhere/x.plist", daemon);
    const QString text = mac.launchJob("/Library/LaunchDaemons/real.txt", daemon);
    cases += QList<Case> {
        { "two dots", mac.launchDaemon("a..b.plist", daemon), StartupCategory::systemDaemon,
            noSafeConfiguration() },
        { "a subfolder", mac.launchDaemon("sub/x.plist", daemon), StartupCategory::systemDaemon,
            noSafeConfiguration() },
        { "a link out of the folder", mac.symlink("/Library/LaunchDaemons/out.plist", outside),
            StartupCategory::systemDaemon, noSafeConfiguration() },
        { "a link to a file that is no property list",
            mac.symlink("/Library/LaunchAgents/t.plist", text), StartupCategory::systemAgent,
            noSafeConfiguration() },
        { "a user folder's file on the administrator path", mac.userLaunchAgent("u.plist", daemon),
            StartupCategory::systemAgent, noSafeConfiguration() },
        { "an old copy whose file is gone", mac.system("/Library/LaunchDaemons/gone.plist"),
            StartupCategory::systemDaemon, noSafeConfiguration() },
        { "group-writable",
            mac.launchDaemon("g.plist", with(daemon, [](auto& j) { j.mode = 0664; })),
            StartupCategory::systemDaemon, noSafeConfiguration() },
        { "writable by others",
            mac.launchDaemon("o.plist", with(daemon, [](auto& j) { j.mode = 0646; })),
            StartupCategory::systemDaemon, noSafeConfiguration() },
        { "owned by another user",
            mac.launchDaemon("n.plist", with(daemon, [](auto& j) { j.owner = 501; })),
            StartupCategory::systemDaemon, noSafeConfiguration() },
    };
    // The lists themselves are acceptable, so the label check is what refuses them. The name
    // "fallback" is not used in place of a bad label; it serves when there is none. The growing
    // size of cases gives each list its own file name.
    for (const char* label : { "com.example agent", "com/example", "com:example", "com.x\n" }) {
        cases.append({ "a bad label",
            mac.systemLaunchAgent(QString("l%1.plist").arg(cases.size()),
                with(daemon, [label](auto& j) { j.label = QString(label); })),
            StartupCategory::systemAgent, "Nieprawidłowy identyfikator usługi." });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.path.toStdString());
        for (const bool enable : { true, false }) {
            EXPECT_EQ(StartupSwitching::toggle({ c.path, "fallback", c.type }, enable),
                StartupToggleResult::failed(c.message));
        }
    }
    EXPECT_TRUE(osascriptCalls().isEmpty());

    // What passes: modes 0644 and 0600, a space in the name, a link within the folder.
    const QString plain = mac.launchDaemon("p.plist", daemon);
    const QList<QString> passing {
        plain,
        mac.launchDaemon("q.plist", with(daemon, [](auto& j) { j.mode = 0600; })),
        mac.launchDaemon("with space.plist", daemon),
        mac.symlink("/Library/LaunchDaemons/alias.plist", plain),
    };
    for (const QString& path : passing) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(
            StartupSwitching::toggle({ path, "fallback", StartupCategory::systemDaemon }, false),
            StartupToggleResult::success());
    }
    // One prompt per accepted path. The same runner served the refused cases, so this total also
    // confirms that they added none.
    EXPECT_EQ(osascriptCalls().size(), passing.size());
}

// Pins the exact script text, since quoting and operator order decide what runs with administrator
// privileges. The daemon is addressed in the system domain and the agent in the user's gui domain.
TEST_F(StartupSwitchingTest, TheAdministratorCommandIsOneScriptWithTheDomainOfTheFolder)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a system list must be owned by root";
    runner->respond("/usr/bin/osascript", FakeProcessRunner::exited(0));
    const QString daemon = mac.launchDaemon("d.plist", { .label = "com.example.d", .owner = 0 });
    // This list has no label, so the expected service name comes from the item's name,
    // com.example.a, passed to toggle below.
    const QString agent = mac.systemLaunchAgent("a.plist", { .owner = 0 });
    const QString realDaemon = QFileInfo(daemon).canonicalFilePath();
    // The script must carry the path with links resolved, which is the file that was actually
    // checked.
    const QString realAgent = QFileInfo(agent).canonicalFilePath();

    EXPECT_EQ(StartupSwitching::toggle({ daemon, "d", StartupCategory::systemDaemon }, false),
        StartupToggleResult::success());
    EXPECT_EQ(
        StartupSwitching::toggle({ agent, "com.example.a", StartupCategory::systemAgent }, true),
        StartupToggleResult::success());
    const auto scripts = osascriptCalls();
    ASSERT_EQ(scripts.size(), 2);
    // The negated print succeeds when the job is not loaded, which skips the rest of the || chain.
    // If it is loaded, bootout runs, and only if that fails does the braced group restore the
    // override with enable and exit 1. A failing disable stops everything at the &&.
    EXPECT_EQ(scripts[0].arguments,
        QStringList({ "-e",
            "do shell script \"/bin/launchctl disable 'system/com.example.d' && (! /bin/launchctl "
            "print 'system/com.example.d' >/dev/null 2>&1 || /bin/launchctl bootout "
            "'system/com.example.d' || { /bin/launchctl enable 'system/com.example.d'; exit 1; "
            "})\" with administrator privileges" }));
    const QString t = "'gui/" + uid + "/com.example.a'";
    // For enabling, print is not negated: success means the job is already loaded and bootstrap is
    // skipped. A failed bootstrap leads to disable and exit 1.
    EXPECT_EQ(scripts[1].arguments.value(1),
        "do shell script \"/bin/launchctl enable " + t + " && (/bin/launchctl print " + t
            + " >/dev/null 2>&1 || /bin/launchctl bootstrap 'gui/" + uid + "' '" + realAgent
            + "' || { /bin/launchctl disable " + t
            + "; exit 1; })\" with administrator privileges");
    EXPECT_TRUE(scripts[0].options.mergeErrorIntoOutput);
    // No time limit is set, because osascript waits while a person answers the password dialog.
    EXPECT_FALSE(scripts[0].options.timeout.has_value());
    EXPECT_FALSE(realDaemon.isEmpty());
}

namespace
{

// osascript as a shell: it runs the script's command under /bin/sh, with /bin/launchctl
// replaced by a stub that records its arguments and answers each verb as told.
class FakeScriptRunner
{
public:
    // Writes the stub into folder, which must already exist. The answer texts go into single
    // quotes in the script, so they must not contain one themselves.
    FakeScriptRunner(const QString& folder, const QMap<QString, std::pair<int, QString>>& answers)
        : log_(folder + "/launchctl.log")
        , stub_(folder + "/launchctl-stub")
    {
        // Each call appends one line with every argument in its own brackets, such as
        // [print][system/com.example.d]. A path with a space stays inside one pair, so wrong
        // quoting in the command would show as extra brackets.
        QString script = "#!/bin/sh\n{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } >> '"
            + log_ + "'\ncase \"$1\" in\n";
        // Adds one case branch per answered verb, for example: bootstrap) echo 'text'; exit 5;;.
        // The echo ends the text with a newline, which then appears in expected failure messages.
        for (auto it = answers.begin(); it != answers.end(); ++it)
            script
                += QString("%1) echo '%2'; exit %3;;\n").arg(it.key(), it->second).arg(it->first);
        // Verbs without a branch fall through to exit 0 with no output, the same default as the
        // fixture's launchctl().
        script += "esac\nexit 0\n";
        QFile out(stub_);
        out.open(QIODevice::WriteOnly);
        out.write(script.toUtf8());
        // Closing flushes the text and releases the file; Linux refuses to execute a file that is
        // still open for writing.
        out.close();
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    FakeProcessRunner::Rule rule() const
    {
        // The path is copied into the lambda, so the rule does not refer back to this object.
        const QString stub = stub_;
        return [stub](
                   const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
            if (call.program != "/usr/bin/osascript" || call.arguments.size() != 2)
                return std::nullopt;
            QString command = call.arguments[1];
            const QString head = "do shell script \"";
            const QString tail = "\" with administrator privileges";
            // A script in any other wrapping is answered as a failure, so the command has to be
            // framed exactly as expected before the shell sees it.
            if (!command.startsWith(head) || !command.endsWith(tail))
                return FakeProcessRunner::exited(1, "syntax error");
            command = command.mid(head.size(), command.size() - head.size() - tail.size());
            // Replaces every launchctl in the command, including those in the undo branch. The
            // path goes in unquoted, so the folder must not contain spaces.
            command.replace("/bin/launchctl", stub);
            // Passing on the caller's options lets error merging take effect in the real process
            // as it would for osascript.
            return Platform::LinuxProcessRunner().run("/bin/sh", { "-c", command }, call.options);
        };
    }

    QStringList calls() const
    {
        // The log comes into being with the first stub call, so a file that cannot be opened is
        // read as no calls.
        QFile in(log_);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QString log_;
    QString stub_;
};

} // namespace

// Text comparison cannot show how a shell groups and splits the command, so here it is really
// executed and the stub's log gives the arguments that arrived.
TEST_F(StartupSwitchingTest, TheAdministratorCommandRunsAsTheShellReadsIt)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a system list must be owned by root";
    const QString plist
        = mac.launchDaemon("with space.plist", { .label = "com.example.d", .owner = 0 });
    const QString real = QFileInfo(plist).canonicalFilePath();
    const QString service = "[system/com.example.d]";
    struct Case {
        const char* what;
        bool enable;
        QMap<QString, std::pair<int, QString>> answers;
        QStringList calls;
        StartupToggleResult result;
    };
    // With print exiting 113, enabling goes on to bootstrap; if that exits 5, disable is logged
    // and the script exits 1 with the bootstrap text. A bootout reporting "No such process" also
    // sets the override back, but is reported as a job that may return after a restart. When
    // disable itself fails, the log ends after that one line.
    const Case cases[] = {
        { "on, not loaded", true, { { "print", { 113, "" } } },
            { "[enable]" + service, "[print]" + service, "[bootstrap][system][" + real + "]" },
            StartupToggleResult::success() },
        { "on, the bootstrap fails", true,
            { { "print", { 113, "" } },
                { "bootstrap", { 5, "Bootstrap failed: 5: Input/output error" } } },
            { "[enable]" + service, "[print]" + service, "[bootstrap][system][" + real + "]",
                "[disable]" + service },
            StartupToggleResult::failed("Bootstrap failed: 5: Input/output error\n") },
        { "on, already loaded", true, {}, { "[enable]" + service, "[print]" + service },
            StartupToggleResult::success() },
        { "off, loaded", false, {},
            { "[disable]" + service, "[print]" + service, "[bootout]" + service },
            StartupToggleResult::success() },
        { "off, the bootout finds no process", false,
            { { "bootout", { 3, "Boot-out failed: 3: No such process" } } },
            { "[disable]" + service, "[print]" + service, "[bootout]" + service,
                "[enable]" + service },
            StartupToggleResult::mayReturnAfterRestart() },
        { "off, the override cannot be set", false,
            { { "disable", { 1, "Operation not permitted" } } }, { "[disable]" + service },
            StartupToggleResult::systemProtected() },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate folder per case keeps the logs apart, as the stub appends to its log and
        // never empties it.
        const QString folder = mac.folder(QString("/scratch/%1").arg(n++));
        FakeScriptRunner osascript(folder, c.answers);
        runner = std::make_shared<FakeProcessRunner>();
        runner->addRule(osascript.rule());
        Platform::ScopedSeam<Platform::ProcessRunner> seam(runner);

        EXPECT_EQ(StartupSwitching::toggle({ plist, "x", StartupCategory::systemDaemon }, c.enable),
            c.result);
        EXPECT_EQ(osascript.calls(), c.calls);
    }
}

TEST_F(StartupSwitchingTest, AScriptRunnerThatCannotStartFailsInPolish)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "a system list must be owned by root";
    const QString plist = mac.launchDaemon("d.plist", { .label = "com.example.d", .owner = 0 });
    tools->tools.remove("/usr/bin/osascript");
    // The words "No such file" would otherwise read as a job that may come back.
    EXPECT_EQ(StartupSwitching::toggle({ plist, "d", StartupCategory::systemDaemon }, false),
        StartupToggleResult::failed("Nie ma takiego pliku ani folderu."));
    // The missing program is noticed before the runner is asked to start anything.
    EXPECT_TRUE(runner->calls().isEmpty());
}

// The cases overlap on purpose, since the order of the checks decides the outcome: cancellation
// first, then exit code 0, then system protection, then the wordings tied to one operation, and
// last a plain failure.
TEST(StartupSwitchingResult, TheScriptRunnersAnswerIsReadInOrder)
{
    struct Case {
        CommandResult result;
        Operation operation;
        StartupToggleResult expected;
    };
    // Puts the text in standard output and leaves the error text empty, as happens when the two
    // streams are merged.
    const auto ran = [](int code, const QString& output) {
        return CommandResult { output, QString(), code, true };
    };
    // "odd (-128)" with exit code 0 still counts as cancelled, whereas "Operation not permitted"
    // with code 0 is a success. "No such" softens only a disable and "already loaded", in any
    // letter case, excuses only an enable; with the other operation the same text is a failure.
    // The last case shows that error text is preferred over output when both are present.
    const Case cases[] = {
        { ran(-128, "anything"), Operation::disable, StartupToggleResult::cancelled() },
        { ran(1, "execution error: User canceled. (-128)"), Operation::enable,
            StartupToggleResult::cancelled() },
        { ran(1, "the user cancelled"), Operation::disable, StartupToggleResult::cancelled() },
        { ran(0, "odd (-128)"), Operation::enable, StartupToggleResult::cancelled() },
        { ran(0, "Operation not permitted"), Operation::disable, StartupToggleResult::success() },
        { ran(1, "Operation not permitted while System Integrity Protection is engaged"),
            Operation::disable, StartupToggleResult::systemProtected() },
        { ran(1, "rootless"), Operation::enable, StartupToggleResult::systemProtected() },
        { ran(1, "System Integrity"), Operation::enable, StartupToggleResult::systemProtected() },
        { ran(1, "Boot-out failed: 3: No such process"), Operation::disable,
            StartupToggleResult::mayReturnAfterRestart() },
        { ran(1, "No such file or directory"), Operation::disable,
            StartupToggleResult::mayReturnAfterRestart() },
        { ran(1, "Boot-out failed: 3: No such process"), Operation::enable,
            StartupToggleResult::failed("Boot-out failed: 3: No such process") },
        { ran(37, "Service is ALREADY loaded"), Operation::enable, StartupToggleResult::success() },
        { ran(37, "Service is already loaded"), Operation::disable,
            StartupToggleResult::failed("Service is already loaded") },
        { { "out", "err", 2, true }, Operation::enable, StartupToggleResult::failed("err") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result.standardOutput.toStdString());
        EXPECT_EQ(StartupSwitching::interpretOsascriptResult(c.result, c.operation), c.expected);
    }
}
