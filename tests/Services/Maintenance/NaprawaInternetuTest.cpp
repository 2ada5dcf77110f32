#include "Services/Maintenance/NaprawaInternetu.h"
#include "Services/Maintenance/SkryptPowloki.h"

#include "Services/Core/AppLogger.h"
#include "support/ConfinedProcessRunner.h"
#include "support/FakeMacTools.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeWorkspace.h"
#include "support/LoggedLines.h"
#include "support/TemporaryFolder.h"

#include "MacTools.h"
#include "ToolOutputs.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace
{

using namespace NaprawaInternetu;
using K = KrokNaprawy;

// Answers a batched script as the shell would, each label with its text and status, using
// the marker value the script itself carries.
void answerScripts(
    FakeProcessRunner& runner, const QMap<QString, NaprawaInternetu::Sekcja>& answers)
{
    // The answers are captured by value because the rule stays in the runner after this function
    // returns, when the caller's temporary map is already gone.
    runner.addRule(
        [answers](const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
            // The script is read from the second argument, so a call of any other shape gets no
            // answer from this rule.
            if (call.arguments.size() != 2)
                return std::nullopt;
            // Matches the marker as it stands in the script's source, where %s still holds the
            // place of the status. The first group is the label, the second the marker value that
            // has to be echoed back.
            static const QRegularExpression marker(QStringLiteral("__ZB_KROK (\\w+) %s (\\w+)"));
            QByteArray output;
            for (auto it = marker.globalMatch(call.arguments[1]); it.hasNext();) {
                const auto m = it.next();
                // A label the test did not list answers with status 127, the shell's own status
                // for a command it cannot find, so a test names just the tools it cares about.
                const auto answer = answers.value(m.captured(1), { QString(), 127 });
                // The line feed before the marker keeps it on a line of its own even when the text
                // has none. With PING answered by an empty text and status 2, and a marker value
                // abc, the output is an empty line followed by "__ZB_KROK PING 2 abc".
                output += answer.tekst.toUtf8() + "\n__ZB_KROK " + m.captured(1).toUtf8() + ' '
                    + QByteArray::number(answer.kod) + ' ' + m.captured(2).toUtf8() + '\n';
            }
            return FakeProcessRunner::exited(0, output);
        });
}

class Naprawa : public testing::Test
{
protected:
    // The lambda captures the fixture and the logger is passed by address, so the returned
    // environment must not outlive the test that asked for it.
    SrodowiskoInternetu srodowisko(
        std::shared_ptr<Platform::ToolPaths> paths, std::shared_ptr<Platform::ProcessRunner> runner)
    {
        SrodowiskoInternetu s { std::move(runner), std::move(paths),
            UstawieniaInternetu::domyslne(),
            [this](const QString& mac) { return folder.path() + mac; }, &logger };
        // Example hosts replace the defaults, which lets a test recognise them in a tool's
        // arguments, as the sntp check further down does.
        s.ustawienia.hostTestuNazw = "names.example.com";
        s.ustawienia.hostTestuTLS = "tls.example.com";
        s.ustawienia.serwerCzasu = "time.example.com";
        // No pause between the repair and the confirmation, or each test that repairs something
        // would really wait.
        s.przerwaPoNaprawie = std::chrono::milliseconds(0);
        return s;
    }

    // Keeps the lines of one category, so messages logged under another cannot disturb the exact
    // comparisons.
    QStringList lines(const QString& category = "internet")
    {
        QStringList found;
        for (const QString& line : loggedLines(logger))
            if (line.contains("[" + category + "]"))
                found.append(line);
        return found;
    }

    TemporaryFolder folder;
    TemporaryFolder logs;
    // Built from the path of logs, so it has to be declared after that folder. The same holds for
    // root, which takes the path of folder, and for rootSeam, which needs root to exist and is
    // destroyed before it.
    AppLogger logger { logs.path() };
    std::shared_ptr<FakePrivilegedExecutor> root
        = std::make_shared<FakePrivilegedExecutor>(folder.path());
    Platform::ScopedSeam<Platform::PrivilegedExecutor> rootSeam { root };
};

TEST_F(Naprawa, PromptNamesTheStepsInLowerCase)
{
    // A single step follows the colon within the first sentence, while several steps get a
    // sentence of their own, separated by commas in the order given.
    EXPECT_EQ(promptHasla({ K::pamiecAdresow }),
        "Zorbelin chce naprawić połączenie z internetem: odśwież pamięć adresów stron. Twoje "
        "pliki i hasła do Wi-Fi zostają nietknięte.");
    EXPECT_EQ(promptHasla({ K::dataICzas, K::nowyAdres }),
        "Zorbelin chce naprawić połączenie z internetem. Wykona: włącz automatyczną datę i "
        "godzinę, poproś sieć o nowy adres dla komputera. Twoje pliki i hasła do Wi-Fi zostają "
        "nietknięte.");
}

TEST_F(Naprawa, NothingRunnableAsksForNoPassword)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    // Both steps drop out for different reasons: setting the clock at once needs sntp, which is
    // absent here, and switching the connection on needs a service name. With nothing left,
    // neither the password prompt nor the confirmation may run, and the result still says the
    // internet works.
    const WynikNaprawy wynik = napraw({ K::ustawGodzineNatychmiast, K::wlaczPolaczenie },
        std::nullopt, "en0", srodowisko(macTools({ "/usr/bin/sntp" }), runner));
    EXPECT_EQ(wynik, (WynikNaprawy { false, {}, {}, "Nie było czego naprawiać.", true }));
    EXPECT_TRUE(root->calls().isEmpty());
    EXPECT_TRUE(runner->calls().isEmpty());
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(Naprawa, ANameThatIsUnsafeInAShellCommandCountsAsNone)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    // A single quote would end the shell's quoting. The backslash and the line feed are refused
    // too, and the device name carries a command separator, so the step has no usable name to work
    // on.
    for (const QString& name : { QString("Wi'Fi"), QString("Wi\\Fi"), QString("A\nB") }) {
        const WynikNaprawy wynik
            = napraw({ K::wlaczPolaczenie }, name, "en0; reboot", srodowisko(macTools(), runner));
        EXPECT_EQ(wynik.potwierdzenie, "Nie było czego naprawiać.");
    }
    EXPECT_TRUE(root->calls().isEmpty());
}

TEST_F(Naprawa, ACancelledPromptRunsNothingMore)
{
    root->mode = FakePrivilegedExecutor::Mode::Cancel;
    auto runner = std::make_shared<FakeProcessRunner>();
    const WynikNaprawy wynik
        = napraw({ K::pamiecAdresow }, "Wi-Fi", "en0", srodowisko(macTools(), runner));
    // A cancelled prompt is a result of its own, with no step listed as done or failed. The
    // confirmation is skipped, so its text stays empty and the last field stays false.
    EXPECT_EQ(wynik, (WynikNaprawy { true, {}, {}, "", false }));
    EXPECT_TRUE(runner->calls().isEmpty());
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [internet] Napraw internet: naprawa pamiecAdresow",
            "[INFO] [internet] Napraw internet: anulowano w oknie hasła" }));
}

TEST_F(Naprawa, ARefusedRightFailsEveryStepAndStillChecksTheConnection)
{
    root->mode = FakePrivilegedExecutor::Mode::Refuse;
    auto runner = std::make_shared<FakeProcessRunner>();
    // The refusal concerns the privileged script alone. The confirmation still runs through the
    // ordinary runner, and the failed ping gives the advice about the router.
    answerScripts(*runner, { { "PING", { "", 2 } } });
    const WynikNaprawy wynik = napraw(
        { K::nowyAdres, K::pamiecAdresow }, "Wi-Fi", "en0", srodowisko(macTools(), runner));
    EXPECT_EQ(wynik.nieudane, (QList<K> { K::nowyAdres, K::pamiecAdresow }));
    EXPECT_EQ(wynik.potwierdzenie,
        "Internet wciąż nie odpowiada. Sprawdź router - wyłącz go z prądu na minutę i włącz z "
        "powrotem.");
    // The first line announces the repair and is skipped. Each step that left no result is then
    // logged with the status of the whole script, 127 here.
    EXPECT_EQ(lines().mid(1),
        (QStringList { "[ERROR] [internet] Napraw internet: nowyAdres bez wyniku (kod sh 127)",
            "[ERROR] [internet] Napraw internet: pamiecAdresow bez wyniku (kod sh 127)" }));
}

// One state of the connection and the verdict expected for it. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct Sprawdzenie {
    const char* nazwa;
    QMap<QString, Sekcja> odpowiedzi;
    bool zDig;
    const char* tekst;
    bool dziala;
};

class PotwierdzeniePoNaprawie : public Naprawa, public testing::WithParamInterface<Sprawdzenie>
{
};

TEST_P(PotwierdzeniePoNaprawie, TellsWhatWorksNow)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    answerScripts(*runner, GetParam().odpowiedzi);
    // The list passed to macTools holds the tools to leave out, so a case with zDig false runs on
    // a system without dig.
    const Potwierdzenie p = potwierdzenie(srodowisko(
        macTools(GetParam().zDig ? QStringList {} : QStringList { "/usr/bin/dig" }), runner));
    EXPECT_EQ(p.tekst, QString::fromUtf8(GetParam().tekst));
    EXPECT_EQ(p.dziala, GetParam().dziala);
}

const Sekcja ping { "64 bytes from 1.1.1.1: icmp_seq=0 ttl=57 time=14.2 ms", 0 };

// The cases fix the order of judgement. A failed ping decides even when the secure site answers
// 200, and a failed lookup decides after a good ping. For the site itself a redirect such as "301
// 0" counts as working, but "404 0" and a curl error in place of the status line do not.
INSTANTIATE_TEST_SUITE_P(Przypadki, PotwierdzeniePoNaprawie,
    testing::Values(
        Sprawdzenie { "Works",
            { { "PING", ping }, { "DIG", { "185.15.59.224", 0 } }, { "TLS", { "200 0", 0 } } },
            true, "Sprawdziliśmy: internet działa, strony się otwierają.", true },
        Sprawdzenie { "NoLookupTool", { { "PING", ping }, { "TLS", { "301 0", 0 } } }, false,
            "Sprawdziliśmy: internet działa, strony się otwierają.", true },
        Sprawdzenie { "NoPing", { { "PING", { "", 2 } }, { "TLS", { "200 0", 0 } } }, false,
            "Internet wciąż nie odpowiada. Sprawdź router - wyłącz go z prądu na minutę i włącz z "
            "powrotem.",
            false },
        Sprawdzenie { "SiteNotFound", { { "PING", ping }, { "TLS", { "404 0", 0 } } }, false,
            "Połączenie jest, ale bezpieczne strony wciąż się nie otwierają. Sprawdź ponownie za "
            "chwilę - zegar mógł się jeszcze nie zsynchronizować.",
            false },
        Sprawdzenie { "NoStatusLine", { { "PING", ping }, { "TLS", { "curl: (6) x", 6 } } }, false,
            "Połączenie jest, ale bezpieczne strony wciąż się nie otwierają. Sprawdź ponownie za "
            "chwilę - zegar mógł się jeszcze nie zsynchronizować.",
            false },
        Sprawdzenie { "NamesFail",
            { { "PING", ping }, { "DIG", { ";; connection timed out", 9 } },
                { "TLS", { "200 0", 0 } } },
            true,
            "Połączenie jest, ale Mac wciąż nie odnajduje adresów stron. Zobacz kroki do "
            "potwierdzenia niżej.",
            false }),
    [](const auto& info) { return std::string(info.param.nazwa); });

TEST_F(Naprawa, WithoutAPingThatTakesTheseOptionsTheSecureSiteTells)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    answerScripts(*runner, { { "TLS", { "200 0", 0 } } });
    // With ping and dig both left out, the answer of the secure site is the sole evidence, and a
    // 200 is enough. A missing ping must not be taken for a failed one.
    const Potwierdzenie p
        = potwierdzenie(srodowisko(macTools({ "/sbin/ping", "/usr/bin/dig" }), runner));
    EXPECT_TRUE(p.dziala);
}

// The whole run on stand-in tools: the root script through the real shell, confined to the
// test's folder.
TEST_F(Naprawa, RunsTheChosenStepsInOrderAndJudgesEach)
{
    FakeMacTools tools(folder.path() + "/tools");
    root->programs = { tools.realShell() };
    // The tool exits with 1 although the setting is already as wanted. dataICzas is still expected
    // among the steps done, so this status alone must not fail it.
    tools.add("/usr/sbin/systemsetup", {}, { "Network Time is already on.\n", 1 });
    tools.add("/bin/launchctl", {}, { "", 0 });
    // One proxy switch out of several fails here, and that has to fail wylaczPosrednika as a
    // whole. Its log line shows code 0, so the exit status cannot be what gave the failure away.
    tools.add("/usr/sbin/networksetup",
        { { "-setsecurewebproxystate", { "** Error: The parameters were not valid.\n", 4 } } });
    tools.add("/usr/bin/killall", {}, { "", 0 });
    tools.add("/usr/bin/dscacheutil", {}, { "", 0 });
    tools.add("/usr/sbin/scutil", {}, { "", 1 });
    tools.add("/usr/bin/sntp", {}, { fixture("sntp/offset.txt"), 0 });
    tools.add("/sbin/ping", {}, { fixture("ping/answering.txt"), 0 });
    tools.add("/usr/bin/curl", {}, { fixture("curl/tls-ok.txt"), 0 });
    auto runner
        = std::make_shared<ConfinedProcessRunner>(folder.path(), QStringList { tools.realShell() });

    // The name holds a command substitution, backticks, a semicolon and an ampersand, yet no quote
    // or backslash, so it passes the name check and must be kept harmless by quoting.
    const QString name = "Sieć $(touch pwned) `id`; x & y";
    const WynikNaprawy wynik = napraw({ K::nowyAdres, K::pamiecAdresow, K::dataICzas,
                                          K::wylaczPosrednika, K::ustawGodzineNatychmiast },
        name, "en0", srodowisko(tools.paths, runner));

    // The steps were requested in another order. Both lists follow the order of execution, which
    // puts the clock before the new address and clearing the address cache last.
    EXPECT_EQ(
        wynik.wykonane, (QList<K> { K::ustawGodzineNatychmiast, K::dataICzas, K::pamiecAdresow }));
    EXPECT_EQ(wynik.nieudane, (QList<K> { K::wylaczPosrednika, K::nowyAdres }));
    EXPECT_EQ(wynik.potwierdzenie, "Sprawdziliśmy: internet działa, strony się otwierają.");
    EXPECT_TRUE(wynik.internetDziala);
    // Five steps share one privileged call, so the user is asked for the password once, and the
    // prompt lists them in the order they run.
    ASSERT_EQ(root->calls().size(), 1);
    EXPECT_EQ(root->calls().first().prompt,
        promptHasla({ K::wylaczPosrednika, K::ustawGodzineNatychmiast, K::dataICzas, K::nowyAdres,
            K::pamiecAdresow }));
    // The service name reached the tool whole, and nothing in it ran.
    const QList<QStringList> calls = tools.calls("/usr/sbin/networksetup");
    // Five proxy settings are switched off one after another, and the failure of the secure one
    // does not stop the others. Each call is a switch, the untouched name and "off".
    ASSERT_EQ(calls.size(), 5);
    for (const QStringList& call : calls)
        EXPECT_EQ(call, (QStringList { call.first(), name, "off" }));
    EXPECT_FALSE(QFile::exists(folder.filePath("pwned")));
    EXPECT_EQ(tools.calls("/usr/bin/sntp"),
        (QList<QStringList> { { "-sS", "-t", "5", "time.example.com" } }));
    // Steps that succeed leave no line of their own, so after the announcement just the two
    // failures appear.
    EXPECT_EQ(lines(),
        (QStringList { "[INFO] [internet] Napraw internet: naprawa wylaczPosrednika, "
                       "ustawGodzineNatychmiast, dataICzas, nowyAdres, pamiecAdresow",
            "[ERROR] [internet] Napraw internet: wylaczPosrednika nie powiodło się (kod 0)",
            "[ERROR] [internet] Napraw internet: nowyAdres nie powiodło się (kod 1)" }));
}

TEST_F(Naprawa, OpensTheProbePageForALoginNetwork)
{
    // The seam routes the opening of pages to the fake workspace, so no browser starts during the
    // test.
    auto workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> seam(workspace);
    otworzStroneLogowania(srodowisko(macTools(), std::make_shared<FakeProcessRunner>()));
    ASSERT_EQ(workspace->opened.size(), 1);
    EXPECT_EQ(workspace->opened.first().toString(), "http://captive.apple.com/hotspot-detect.html");
}

} // namespace
