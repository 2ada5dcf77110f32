#include "Services/Maintenance/OdczytyPolaczenia.h"

#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/NaprawaInternetu.h"
#include "Services/Maintenance/OdczytPowloki.h"
#include "support/ConfinedProcessRunner.h"
#include "support/FakeMacTools.h"
#include "support/FakeProcessRunner.h"
#include "support/LoggedLines.h"
#include "support/TemporaryFolder.h"

#include "MacTools.h"
#include "MaintenancePrinters.h"
#include "ToolOutputs.h"

#include <gtest/gtest.h>

namespace
{

using namespace NaprawaInternetu;

// The default runner is a fake with no rules, enough for tests that build a script without running
// it. Tests that do run one pass their own runner, and a logger when they look at the log.
SrodowiskoInternetu srodowisko(std::shared_ptr<Platform::ToolPaths> tools,
    std::shared_ptr<Platform::ProcessRunner> runner = std::make_shared<FakeProcessRunner>(),
    AppLogger* logger = nullptr)
{
    UstawieniaInternetu u = UstawieniaInternetu::domyslne();
    u.hostSondyPortalu = "probe.example.com";
    u.hostTestuNazw = "names.example.com";
    u.nazwaNieistniejaca = "zb-none.example.com";
    u.hostTestuTLS = "tls.example.com";
    u.serwerCzasu = "time.example.com";
    // The space in the root folder shows whether the path of a system file is quoted. Unquoted,
    // grep would receive two arguments.
    return { std::move(runner), std::move(tools), u,
        [](const QString& mac) { return "/root dir" + mac; }, logger };
}

QStringList keys(const QList<PozycjaSkryptu>& items)
{
    QStringList found;
    for (const PozycjaSkryptu& item : items)
        found.append(item.klucz);
    return found;
}

// An absent item gives a text that no real command equals, so a comparison fails readably, and it
// stays distinct from "exit 127", which stands for an item whose tool is missing.
QString command(const QList<PozycjaSkryptu>& items, const char* key)
{
    for (const PozycjaSkryptu& item : items)
        if (item.klucz == QLatin1String(key))
            return item.polecenie;
    return "(missing)";
}

TEST(SkryptPodstawowy, ListsTheServicesTheInterfacesAndTheEnrolment)
{
    const auto items = skryptPodstawowy(srodowisko(macTools()));
    EXPECT_EQ(items,
        (QList<PozycjaSkryptu> {
            { "NWI", "/usr/sbin/scutil --nwi" },
            { "KOLEJNOSC", "/usr/sbin/networksetup -listnetworkserviceorder" },
            { "USLUGI", "/usr/sbin/networksetup -listallnetworkservices" },
            { "PORTY", "/usr/sbin/networksetup -listallhardwareports" },
            { "MDM", "/usr/bin/profiles status -type enrollment" },
        }));
}

TEST(SkryptPolaczenia, HasEveryItemForAKnownServiceAndDevice)
{
    const auto items = skryptPolaczenia(srodowisko(macTools()), QString("Wi-Fi"), QString("en0"));
    // Eleven items need neither a name nor a device, the eight from INFO to SERWERY_NAZW need the
    // service, and KARTA needs the device, which makes twenty. Order is checked here because the
    // map below sorts by key and cannot show it.
    EXPECT_EQ(keys(items),
        (QStringList { "PING", "HOSTS", "TRASA", "VPN", "PROXY_SYSTEM", "ZAPORA", "CAPTIVE", "DIG",
            "DIG_FALSZ", "TLS", "ZEGAR", "INFO", "WLACZONE", "PROXY_WWW", "PROXY_BEZP",
            "PROXY_SOCKS", "PROXY_URL", "PROXY_AUTO", "SERWERY_NAZW", "KARTA" }));
    // The service name appears in single quotes and the device without them, so a device name must
    // be free of characters the shell treats specially. In the TLS format the doubled backslash is
    // C++ escaping: curl receives a backslash and an n, and prints the line feed itself.
    const QMap<QString, QString> expected {
        { "PING", "/sbin/ping -c 2 -t 4 1.1.1.1" },
        { "HOSTS", "/usr/bin/grep -vE '^[[:space:]]*#|^[[:space:]]*$' '/root dir/etc/hosts'" },
        { "TRASA", "/usr/sbin/netstat -rn | /usr/bin/grep default" },
        { "VPN", "/usr/sbin/scutil --nc list" },
        { "PROXY_SYSTEM", "/usr/sbin/scutil --proxy" },
        { "ZAPORA", "/usr/libexec/ApplicationFirewall/socketfilterfw --getblockall" },
        { "CAPTIVE", "/usr/bin/curl -sS -m 8 http://probe.example.com/hotspot-detect.html" },
        { "DIG", "/usr/bin/dig +short +time=2 +tries=1 names.example.com" },
        { "DIG_FALSZ", "/usr/bin/dig +short +time=2 +tries=1 zb-none.example.com" },
        { "TLS",
            "/usr/bin/curl -sS -m 8 -o /dev/null -w '%{http_code} %{ssl_verify_result}\\n' "
            "https://tls.example.com/" },
        { "ZEGAR", "/usr/bin/sntp -t 4 time.example.com" },
        { "INFO", "/usr/sbin/networksetup -getinfo 'Wi-Fi'" },
        { "WLACZONE", "/usr/sbin/networksetup -getnetworkserviceenabled 'Wi-Fi'" },
        { "PROXY_WWW", "/usr/sbin/networksetup -getwebproxy 'Wi-Fi'" },
        { "PROXY_BEZP", "/usr/sbin/networksetup -getsecurewebproxy 'Wi-Fi'" },
        { "PROXY_SOCKS", "/usr/sbin/networksetup -getsocksfirewallproxy 'Wi-Fi'" },
        { "PROXY_URL", "/usr/sbin/networksetup -getautoproxyurl 'Wi-Fi'" },
        { "PROXY_AUTO", "/usr/sbin/networksetup -getproxyautodiscovery 'Wi-Fi'" },
        { "SERWERY_NAZW", "/usr/sbin/networksetup -getdnsservers 'Wi-Fi'" },
        { "KARTA", "/usr/sbin/networksetup -getMTU en0" },
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(command(items, it.key().toLatin1().constData()), it.value())
            << it.key().toStdString();
}

TEST(SkryptPolaczenia, LeavesOutWhatIsNotKnownOrNotThere)
{
    // Missing tools are handled in two ways. Without dig and sntp the items DIG, DIG_FALSZ and
    // ZEGAR vanish, while PING and TRASA keep their places though ping and netstat are absent. Of
    // eleven general items eight remain, and KARTA makes nine, since the device is known but the
    // service is not.
    const auto tools
        = macTools({ "/usr/bin/dig", "/usr/bin/sntp", "/sbin/ping", "/usr/sbin/netstat" });
    const auto items = skryptPolaczenia(srodowisko(tools), std::nullopt, QString("en0"));
    EXPECT_EQ(keys(items),
        (QStringList { "PING", "HOSTS", "TRASA", "VPN", "PROXY_SYSTEM", "ZAPORA", "CAPTIVE", "TLS",
            "KARTA" }));
    // A tool this system lacks keeps its label and names no path the shell would look up.
    EXPECT_EQ(command(items, "PING"), "exit 127");
    EXPECT_EQ(command(items, "TRASA"), "exit 127");

    // The quote in the service name and the space in the device name make both unusable. Just the
    // eleven general items remain, the same as if neither had been known.
    const auto unsafe = skryptPolaczenia(
        srodowisko(macTools()), QString("Kawiarnia 'Pod Lipą'"), QString("en 0"));
    EXPECT_EQ(keys(unsafe).size(), 11);
    EXPECT_FALSE(keys(unsafe).contains("INFO"));
    EXPECT_FALSE(keys(unsafe).contains("KARTA"));
}

TEST(SkryptPolaczenia, AHostThatIsNoPlainNameIsNotAsked)
{
    SrodowiskoInternetu s = srodowisko(macTools());
    // The slash and the command substitution are not part of a plain host name. The whole command
    // is replaced, so no piece of the host reaches the shell, while the label stays in the script.
    s.ustawienia.hostSondyPortalu = "probe.example.com/$(id)";
    EXPECT_EQ(command(skryptPolaczenia(s, std::nullopt, std::nullopt), "CAPTIVE"), "exit 127");
}

// One listing of services with one report of active interfaces, and the pair expected from them.
// An expected nullopt means the name was absent or refused.
struct Wybor {
    const char* nazwa;
    const char* kolejnosc;
    const char* nwi;
    std::optional<QString> usluga;
    std::optional<QString> urzadzenie;
};

class BadanePolaczenie : public testing::TestWithParam<Wybor>
{
};

TEST_P(BadanePolaczenie, IsTheActiveDevicesServiceElseTheFirstWithADevice)
{
    const Wybor& c = GetParam();
    // The choice is made from two parsed values: the ordered services with their devices, and the
    // active device, which may be missing.
    const auto [usluga, urzadzenie]
        = badanePolaczenie(poloczeniaZKolejnosci(QString::fromUtf8(c.kolejnosc)),
            aktywneUrzadzenie(QString::fromUtf8(c.nwi)));
    EXPECT_EQ(usluga, c.usluga);
    EXPECT_EQ(urzadzenie, c.urzadzenie);
}

// The device is the word before the colon on the line under the heading. The REACH line has the
// same shape and must not be taken for a device, which the case without an active device checks.
const char* ipv4en0 = "IPv4 network interface information\n     en0 : flags      : 0x5 (IPv4,DNS)\n"
                      "   REACH : flags 0x00000002 (Reachable)\n";

// An active device wins over the order of the list: en0 selects Wi-Fi although USB LAN on en7
// comes first. When it is missing or unlisted, like utun3, the first service with a device is
// taken, which passes over the VPN. The star of a disabled service is not part of its name. An
// entry with nothing after the star is dropped together with its device, unlike one whose name is
// merely unsafe.
INSTANTIATE_TEST_SUITE_P(Przypadki, BadanePolaczenie,
    testing::Values(
        Wybor { "ActiveDevice",
            "(1) USB LAN\n(Hardware Port: USB LAN, Device: en7)\n(2) Wi-Fi\n(Hardware Port: Wi-Fi, "
            "Device: en0)\n",
            ipv4en0, "Wi-Fi", "en0" },
        Wybor { "NoActiveDeviceFirstWithADevice",
            "(1) VPN\n(Hardware Port: VPN)\n(2) Wi-Fi\n(Hardware Port: Wi-Fi, Device: en0)\n",
            "IPv4 network interface information\n   REACH : flags 0x0 (Not Reachable)\n", "Wi-Fi",
            "en0" },
        Wybor { "ActiveDeviceNotListed", "(1) Wi-Fi\n(Hardware Port: Wi-Fi, Device: en0)\n",
            "IPv4 network interface information\n     utun3 : flags : 0x5 (IPv4)\n", "Wi-Fi",
            "en0" },
        // Each name is judged by itself: a bad service name keeps a good device.
        Wybor { "UnsafeNameSafeDevice",
            "(1) Kawiarnia \"Pod Lipą\"\n(Hardware Port: Wi-Fi, Device: en0)\n", ipv4en0,
            std::nullopt, "en0" },
        Wybor { "DeviceOfTwentyFiveCharacters",
            "(1) Wi-Fi\n(Hardware Port: Wi-Fi, Device: en00000000000000000000000)\n", "", "Wi-Fi",
            std::nullopt },
        Wybor { "DisabledServiceMarked",
            "(*) iPhone USB\n(Hardware Port: iPhone USB, Device: en8)\n", "", "iPhone USB", "en8" },
        Wybor { "StarredName", "(2)*Modem\n(Hardware Port: Modem, Device: ppp0)\n", "", "Modem",
            "ppp0" },
        Wybor { "EmptyNameAfterTheStar", "(2)*\n(Hardware Port: Modem, Device: ppp0)\n", "",
            std::nullopt, std::nullopt },
        Wybor { "NothingListed", "", ipv4en0, std::nullopt, std::nullopt }),
    [](const auto& info) { return std::string(info.param.nazwa); });

TEST(PoloczeniaZKolejnosci, ReadsTheRealListing)
{
    // The hand-written listings above are short; this one checks the same parser on a full
    // listing, where names contain spaces and slashes.
    EXPECT_EQ(poloczeniaZKolejnosci(fixture("networksetup/listnetworkserviceorder.txt")),
        (QList<WpisKolejnosci> { { "USB 10/100/1000 LAN", "en7" }, { "Wi-Fi", "en0" },
            { "Thunderbolt Bridge", "bridge0" }, { "iPhone USB", "en8" } }));
    EXPECT_EQ(aktywneUrzadzenie(fixture("scutil/nwi.txt")), "en0");
    // A report with no active interface gives no value rather than an empty name, so the caller
    // can fall back to the order of the services.
    EXPECT_EQ(aktywneUrzadzenie(fixture("scutil/nwi-none.txt")), std::nullopt);
}

TEST(Odczyt, AShellThatDoesNotStartGivesNothingAndLogsWhy)
{
    TemporaryFolder logs;
    AppLogger logger(logs.path());
    auto runner = std::make_shared<FakeProcessRunner>();
    Platform::ProcessResult notStarted;
    // The result carries the system's reason for the failed start and no output. The reading must
    // come back empty and the reason must end up in the log.
    notStarted.startErrorSystemText = "No such file or directory";
    runner->respond("/bin/sh", notStarted);
    EXPECT_EQ(odczyt("echo hi", srodowisko(macTools(), runner, &logger)), "");
    EXPECT_EQ(loggedLines(logger),
        QStringList { "[ERROR] [internet] Napraw internet: nie udało się uruchomić sh: No such "
                      "file or directory" });

    // Nor one this system does not have.
    EXPECT_EQ(
        odczyt("echo hi", srodowisko(std::make_shared<FakeToolPaths>(), runner, &logger)), "");
    // The log still holds the first error, so two lines mean that a missing shell was reported as
    // well.
    EXPECT_EQ(loggedLines(logger).size(), 2);
}

TEST(Odczyt, RepairsOutputThatIsNotUtf8)
{
    auto runner = std::make_shared<FakeProcessRunner>();
    // The byte 0xE9 opens a three-byte sequence in UTF-8, but a line feed follows, so it cannot be
    // decoded. It becomes one replacement character, and the text around it, line feed included,
    // survives.
    runner->respond("/bin/sh", FakeProcessRunner::exited(0, "caf\xe9\n"));
    EXPECT_EQ(odczyt("x", srodowisko(macTools(), runner)), QString("caf") + QChar(0xfffd) + "\n");
}

// The whole check on stand-in tools, through the real shell.
class OdczytNaNarzedziach : public testing::Test
{
protected:
    void SetUp() override
    {
        // Tools with several uses answer by their first argument. networksetup is left to
        // environment() because its listing depends on the test, and sntp is not installed at all,
        // which removes ZEGAR from the script.
        tools.add("/usr/sbin/scutil",
            { { "--nwi", { fixture("scutil/nwi.txt") } },
                { "--nc", { fixture("scutil/nc-list-empty.txt") } },
                { "--proxy", { fixture("scutil/proxy-none.txt") } } });
        tools.add("/usr/bin/profiles", {}, { fixture("profiles/status-enrollment-managed.txt") });
        tools.add("/sbin/ping", {}, { fixture("ping/silent.txt"), 2 });
        // grep serves both HOSTS and TRASA, so this single answer lands in both sections.
        tools.add("/usr/bin/grep", {}, { "127.0.0.1\tlocalhost\n" });
        tools.add("/usr/sbin/netstat", {}, { fixture("netstat/default-routes.txt") });
        tools.add("/usr/libexec/ApplicationFirewall/socketfilterfw", {},
            { fixture("socketfilterfw/getblockall-disabled.txt") });
        // Both uses of curl start with -sS, so the TLS check receives the login page too. It finds
        // no status line there, and the secure site counts as not opening.
        tools.add("/usr/bin/curl", { { "-sS", { fixture("curl/captive-portal.html") } } });
        tools.add("/usr/bin/dig", {}, { fixture("dig/answer.txt") });
    }

    // networksetup is installed at this late point so that it prints the current serviceOrder. A
    // test that changes the listing must do so before calling read() or environment(). Requests
    // not listed by name, such as those for the proxies, get the answer of a proxy that is off.
    SrodowiskoInternetu environment()
    {
        tools.add("/usr/sbin/networksetup",
            { { "-listnetworkserviceorder", { serviceOrder } },
                { "-listallnetworkservices",
                    { fixture("networksetup/listallnetworkservices.txt") } },
                { "-listallhardwareports", { fixture("networksetup/listallhardwareports.txt") } },
                { "-getinfo", { fixture("networksetup/getinfo-dhcp.txt") } },
                { "-getMTU", { fixture("networksetup/getmtu.txt") } } },
            { fixture("networksetup/getwebproxy-off.txt") });
        // Each call makes a new runner, so the scripts it remembers belong to the latest run
        // alone. The real shell is the one program outside the folder that it is told to accept.
        runner = std::make_shared<ConfinedProcessRunner>(
            folder.path(), QStringList { tools.realShell() });
        SrodowiskoInternetu s = srodowisko(tools.paths, runner, &logger);
        // System files are looked up inside the temporary folder, so the hosts file of the machine
        // running the tests is not named in the script.
        s.plikSystemowy = [this](const QString& mac) { return folder.path() + mac; };
        return s;
    }

    OdczytyPolaczenia read() { return odczytajPolaczenie(environment()); }

    TemporaryFolder folder;
    TemporaryFolder logs;
    AppLogger logger { logs.path() };
    // Takes its place inside folder, which therefore has to be declared, and so created, first.
    FakeMacTools tools { folder.path() };
    std::shared_ptr<ConfinedProcessRunner> runner;
    QByteArray serviceOrder = fixture("networksetup/listnetworkserviceorder.txt");
};

TEST_F(OdczytNaNarzedziach, ReadsEverySectionOfBothScripts)
{
    const OdczytyPolaczenia found = read();
    EXPECT_EQ(found.usluga, "Wi-Fi");
    EXPECT_EQ(found.urzadzenie, "en0");
    EXPECT_TRUE(found.zarzadzany);
    EXPECT_EQ(found.kontekst.value("NWI").tekst, linie(fixture("scutil/nwi.txt")).join(u'\n'));
    EXPECT_EQ(found.kontekst.value("PORTY").kod, 0);
    // The section keeps the lines between its markers without the final line feed, and the status
    // 2 of the silent ping comes through beside the text.
    EXPECT_EQ(found.odczyty.value("PING"),
        (Sekcja { "PING 1.1.1.1 (1.1.1.1): 56 data bytes\n--- 1.1.1.1 ping statistics ---\n2 "
                  "packets transmitted, 0 packets received, 100.0% packet loss",
            2 }));
    EXPECT_EQ(
        found.odczyty.value("KARTA"), (Sekcja { "Active MTU: 1500 (Current Setting: 1500)", 0 }));
    EXPECT_EQ(found.odczyty.value("DIG").tekst, "dyna.wikimedia.org.\n185.15.59.224");
    // The sntp item is left out on a Mac without it, rather than failing.
    EXPECT_FALSE(found.odczyty.contains("ZEGAR"));
    // Twenty items for a known service and device, less ZEGAR.
    EXPECT_EQ(found.odczyty.size(), 19);
    // The device read by the first script is used in the second, where KARTA is the last item.
    EXPECT_EQ(tools.calls("/usr/sbin/networksetup").last(), (QStringList { "-getMTU", "en0" }));
    EXPECT_TRUE(loggedLines(logger).contains("[INFO] [internet] Napraw internet: start diagnozy"));
}

TEST_F(OdczytNaNarzedziach, ALoginPageWithoutAFinalLineFeedKeepsItsSectionAndForgesNothing)
{
    const OdczytyPolaczenia found = read();
    // The page ends without a line feed, so the real marker must be put on a new line for the
    // section to close properly. The imitation markers inside the page remain plain text, because
    // a real one also carries the value chosen for that script.
    EXPECT_EQ(found.odczyty.value("CAPTIVE").kod, 0);
    EXPECT_TRUE(found.odczyty.value("CAPTIVE").tekst.endsWith("</body></html>"));
    EXPECT_TRUE(found.odczyty.value("CAPTIVE").tekst.contains("__ZB_KROK PING 0"));
    // The page's imitation markers changed neither the ping's nor the tunnels' sections.
    EXPECT_EQ(found.odczyty.value("PING").kod, 2);
    EXPECT_EQ(found.odczyty.value("VPN").tekst,
        "Available network connection services in the current set (*=enabled):");
}

TEST_F(OdczytNaNarzedziach, AServiceNameReachesTheToolAsOneArgument)
{
    // Nothing here is refused by the name check, since it holds no quote, backslash or control
    // character. Single quotes in the script must keep the substitution, the separator and the
    // tilde from being acted on.
    const QString name = "Sieć $(touch pwned) `id`; rm -rf ~ & co";
    serviceOrder = ("(1) " + name + "\n(Hardware Port: Wi-Fi, Device: en0)\n").toUtf8();
    const OdczytyPolaczenia found = read();
    EXPECT_EQ(found.usluga, name);
    QList<QStringList> serviceCalls;
    // Leaves the requests about the service: listings begin with -list, and -getMTU takes the
    // device. Eight remain, one for each item that depends on the service name.
    for (const QStringList& call : tools.calls("/usr/sbin/networksetup"))
        if (call.size() == 2 && call.first().startsWith("-get") && call.first() != "-getMTU")
            serviceCalls.append(call);
    ASSERT_EQ(serviceCalls.size(), 8);
    for (const QStringList& call : serviceCalls)
        EXPECT_EQ(call.last(), name);
    EXPECT_FALSE(QFile::exists(folder.filePath("pwned")));
}

TEST_F(OdczytNaNarzedziach, ANameWithAQuoteBackslashOrControlReachesNoCommand)
{
    // The last name is joined from pieces because a hexadecimal escape in C++ takes in every
    // hexadecimal digit that follows, and the F of "Fi" is one.
    for (const QString& name : { QString("Wi'Fi"), QString("Wi\\Fi"), QString("Wi\"Fi"),
             QString("Wi\x1b[2JFi"), QString("Wi") + QChar(0x7f) + "Fi" }) {
        serviceOrder = ("(1) " + name + "\n(Hardware Port: Wi-Fi, Device: en0)\n").toUtf8();
        const OdczytyPolaczenia found = read();
        EXPECT_EQ(found.usluga, std::nullopt);
        // The device is judged separately from the service name, so the items that need just the
        // device can still be asked.
        EXPECT_EQ(found.urzadzenie, "en0");
        // The name appears in the output of the first script, so this proves that it was not
        // carried over into the commands of the second. The runner is new in each pass, so the
        // scripts of earlier names are not searched again.
        for (const QString& script : runner->scripts())
            EXPECT_FALSE(script.contains(name)) << script.toStdString();
    }
}

TEST_F(OdczytNaNarzedziach, TheWholeCheckJudgesWhatTheToolsPrinted)
{
    // The portal page in place of the expected answer marks a network that wants a login, and the
    // enrolment status marks a managed Mac.
    const DiagnozaInternetu d = diagnoza(environment());
    EXPECT_TRUE(d.wymagaLogowaniaWSieci);
    EXPECT_TRUE(d.zarzadzanyPrzezFirme);
    EXPECT_EQ(d.nazwaUslugi, "Wi-Fi");
    EXPECT_EQ(d.wpisy.first().wynik, "Mac korzysta z internetu przez połączenie Wi-Fi.");
    EXPECT_EQ(d.stanOgolny, StanSprawdzenia::zle);
    // No repair tool stands in here, so no step is offered.
    EXPECT_TRUE(d.kroki.isEmpty());
    EXPECT_EQ(loggedLines(logger).last(),
        "[INFO] [internet] Napraw internet: diagnoza gotowa (ping false, nazwy true, strony "
        "false, kroki 0, ryzykowne 0)");
}

TEST_F(OdczytNaNarzedziach, ThisSystemsOwnPingIsAskedWithItsOwnOptionsAndNoneIsUnknown)
{
    // A ping that is not the Mac's: the same two packets, its own word for the deadline.
    tools.add("/sbin/ping", {}, { fixture("ping/answering.txt"), 0 });
    tools.paths->ownTools.insert("ping", tools.paths->tools.take("/sbin/ping"));
    const DiagnozaInternetu answered = diagnoza(environment());
    EXPECT_EQ(
        tools.calls("/sbin/ping"), (QList<QStringList> { { "-c", "2", "-w", "4", "1.1.1.1" } }));
    const auto ping = [](const DiagnozaInternetu& d) {
        for (const WpisDiagnozy& w : d.wpisy)
            if (w.id == "ping")
                return w;
        return WpisDiagnozy {};
    };
    EXPECT_EQ(ping(answered).stan, StanSprawdzenia::ok);
    EXPECT_TRUE(loggedLines(logger).last().contains("(ping true,"));

    // Without any ping the reading is unknown, in the report and in the log.
    tools.paths->ownTools.clear();
    const DiagnozaInternetu unread = diagnoza(environment());
    // The one call is left from the first diagnosis, so the second ran no ping.
    EXPECT_EQ(tools.calls("/sbin/ping").size(), 1) << "nothing else was run as a ping";
    // Unknown is kept apart from failed: a missing tool says nothing about the connection, so it
    // must not be reported as a ping without an answer.
    EXPECT_EQ(ping(unread).stan, StanSprawdzenia::nieznany);
    EXPECT_TRUE(loggedLines(logger).last().contains("(ping nieznany,"));
}

} // namespace
