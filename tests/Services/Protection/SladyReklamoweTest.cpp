/*
 * Checks how hosts entries, proxy settings and name servers turn into findings, from single
 * judgements up to the whole check. The first tests hand tables of values straight to the judging
 * functions and compare code, detail and trust key. Others write hosts files into a made-up home
 * to see which lines are reported and how much of the file counts as read. The last ones run
 * sprawdz with a scripted process runner in place of networksetup, so its answers, a hung call
 * included, are fixed. There the trust keys tie the parts together: findings are compared by key,
 * and the trusted list hides or marks them by the same key.
 */
#include "Services/Protection/SladyReklamowe.h"

#include "Services/Protection/ListaZaufanych.h"

#include "support/FakeProcessRunner.h"
#include "support/FakeToolPaths.h"
#include "support/MacHomeBuilder.h"
#include "support/ScopedTestSettings.h"
#include "support/UnwrittenFifo.h"

#include "Platform/BundleInfo.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

using Platform::ScopedSeam;

namespace
{

// A row that expects nothing is written { nullptr }; szczegol then keeps its empty default and is
// not looked at.
struct Expected {
    const char* kod; // none when nothing is found
    const char* szczegol = "";
};

// The ASSERT_TRUE here leaves only this helper, not the test that called it, so callers check the
// optional again before they use it. A finding fresh from a judging function is expected not to be
// marked znane, since those functions are given no trusted list.
void expectFinding(const std::optional<SladSieciowy>& found, const Expected& expected)
{
    if (!expected.kod) {
        EXPECT_FALSE(found) << found->ustalenie.kod.toStdString();
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ustalenie.kod, QString::fromUtf8(expected.kod));
    EXPECT_EQ(found->szczegol, QString::fromUtf8(expected.szczegol));
    EXPECT_FALSE(found->znane);
}

} // namespace

TEST(SladyReklamowe, AHostsLineIsJudgedByItsFirstPublicName)
{
    struct Case {
        const char* line;
        Expected expected;
    } const cases[] = {
        { "127.0.0.1\tlocalhost", { nullptr } },
        { "255.255.255.255\tbroadcasthost", { nullptr } },
        { "::1             localhost", { nullptr } },
        // Blocking an ordinary name is what ad blockers do; blocking updates is not.
        { "0.0.0.0 reklamy.pl", { nullptr } },
        { "0.0.0.0 swscan.apple.com", { "hosts-blokuje-aktualizacje", "swscan.apple.com" } },
        { "127.0.0.1 Update.Microsoft.com",
            { "hosts-blokuje-aktualizacje", "Update.Microsoft.com" } },
        { "::1 www.virustotal.com", { "hosts-blokuje-aktualizacje", "www.virustotal.com" } },
        { "127.0.0.1 apple.com.evil.pl", { nullptr } },
        { "127.0.0.1 reklamy.pl updates.apple.com", { nullptr } },
        { "203.0.113.9 bank.pl", { "hosts-przejety-adres", "bank.pl" } },
        { "203.0.113.9\tlocalhost BANK.PL sklep.pl", { "hosts-przejety-adres", "BANK.PL" } },
        { "192.168.1.10 bank.pl", { nullptr } },
        { "172.20.0.5 bank.pl", { nullptr } },
        { "172.32.0.5 bank.pl", { "hosts-przejety-adres", "bank.pl" } },
        { "10.0.0.2 bank.pl", { nullptr } },
        { "fd12::5 bank.pl", { nullptr } },
        { "FD12::5 bank.pl", { "hosts-przejety-adres", "bank.pl" } },
        { "#203.0.113.9 bank.pl", { nullptr } },
        { "203.0.113.9 # bank.pl", { nullptr } },
        { "203.0.113.9 bank.pl # pinned", { "hosts-przejety-adres", "bank.pl" } },
        { "203.0.113.9 bank.pl. nas.local x.c1 a.b drukarka.lan dom.home.arpa", { nullptr } },
        { "203.0.113.9 xn--e1afmkfd.xn--p1ai", { nullptr } },
        { "203.0.113.9 bank", { nullptr } },
        { "203.0.113.9", { nullptr } },
        { "", { nullptr } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The function sees one line and cannot count, so the 7 is an arbitrary number that has to
        // come back unchanged in numerLinii.
        const auto found = SladyReklamowe::ocenLinieHosts(QString::fromUtf8(c.line), 7);
        expectFinding(found, c.expected);
        // Both hosts codes share these values: no service, no consultation and 5 points, whichever
        // of the two was found.
        if (found) {
            EXPECT_EQ(found->rodzaj, SladSieciowy::Rodzaj::wpisHosts);
            EXPECT_EQ(found->numerLinii, 7);
            EXPECT_FALSE(found->usluga);
            EXPECT_FALSE(found->wymagaKonsultacji);
            EXPECT_EQ(found->ustalenie.punkty, 5);
        }
    }

    const auto pinned = SladyReklamowe::ocenLinieHosts(QStringLiteral("203.0.113.9 bank.pl"), 1);
    ASSERT_TRUE(pinned);
    EXPECT_EQ(pinned->ustalenie.opis,
        QStringLiteral("Adres bank.pl jest ręcznie skierowany na 203.0.113.9, a nie tam, gdzie "
                       "wskazuje internet."));
    EXPECT_EQ(pinned->kluczZaufania(), QStringLiteral("siec:hosts:bank.pl"));

    const QString makersSite = Platform::bundleInfo().downloadDomain();
    if (!makersSite.isEmpty())
        expectFinding(
            SladyReklamowe::ocenLinieHosts(QStringLiteral("0.0.0.0 www.") + makersSite, 1),
            { "hosts-blokuje-aktualizacje", qPrintable(QStringLiteral("www.") + makersSite) });
}

TEST(SladyReklamowe, TheHostsFileIsReadLineByLineEveryBreakCounting)
{
    MacHomeBuilder mac;
    // The three entries macOS ships with point at loopback or broadcast addresses and carry local
    // names, so an untouched file must give an empty list.
    const QString system = mac.file(QStringLiteral("/etc/hosts-default"),
        "##\n# Host Database\n#\n# localhost is used to configure the loopback interface\n"
        "# when the system is booting.  Do not change this entry.\n##\n"
        "127.0.0.1\tlocalhost\n255.255.255.255\tbroadcasthost\n::1             localhost\n");
    EXPECT_TRUE(SladyReklamowe::sladyHosts(system).isEmpty());

    const QString crlf = mac.file(QStringLiteral("/etc/hosts-crlf"),
        "203.0.113.9 bank.pl\r\n203.0.113.9 sklep.pl\r\n0.0.0.0 apple.com\n");
    QList<qint64> lines;
    QStringList names;
    for (const SladSieciowy& s : SladyReklamowe::sladyHosts(crlf)) {
        // A finding without a line number shows up as -1 in the comparison instead of being read
        // from an empty optional.
        lines.append(s.numerLinii.value_or(-1));
        names.append(s.szczegol);
    }
    EXPECT_EQ(lines, (QList<qint64> { 1, 3, 5 })) << "CR LF ends two lines";
    EXPECT_EQ(names, (QStringList { "bank.pl", "sklep.pl", "apple.com" }));

    // The byte 0xff can occur nowhere in UTF-8. It stands after the name, where a second name
    // could be, and must cost neither the entry nor its first name.
    const QString notText
        = mac.file(QStringLiteral("/etc/hosts-bytes"), "203.0.113.9 bank.pl \xff\n");
    ASSERT_EQ(SladyReklamowe::sladyHosts(notText).size(), 1) << "a stray byte hides no entry";
    EXPECT_EQ(SladyReklamowe::sladyHosts(notText).first().szczegol, QStringLiteral("bank.pl"));
    // Nothing is created at this path. A missing file counts as read in full, because there is no
    // content that could have been missed.
    const SladyReklamowe::WynikHosts none
        = SladyReklamowe::czytajHosts(mac.system(QStringLiteral("/etc/none")));
    EXPECT_TRUE(none.slady.isEmpty());
    EXPECT_EQ(none.odczyt, SladyReklamowe::OdczytHosts::caly) << "no file redirects nothing";
}

TEST(SladyReklamowe, EachHostsLineIsJudgedOnItsOwnAndWhatIsNotReadIsSaid)
{
    using Odczyt = SladyReklamowe::OdczytHosts;
    MacHomeBuilder mac;
    const QByteArray longLine = "203.0.113.9 " + QByteArray(70 * 1024, 'a') + ".pl\n";
    struct Case {
        const char* what;
        QByteArray content;
        QList<qint64> lines;
        Odczyt odczyt;
    };
    const Case cases[] = {
        { "a Latin-1 comment before a redirect", "# Caf\xe9 na rogu\n203.0.113.9 www.pkobp.pl\n",
            { 2 }, Odczyt::caly },
        { "a sequence cut by the end of the file", "203.0.113.9 www.pkobp.pl\n# \xe2\x80", { 1 },
            Odczyt::caly },
        { "a line too long for an entry, and an entry after it",
            longLine + "203.0.113.9 www.pkobp.pl\n", { 2 }, Odczyt::czesc },
        { "an entry after a line break of another script",
            "# a\xe2\x80\xa8"
            "203.0.113.9 www.pkobp.pl",
            { 2 }, Odczyt::caly },
    };
    // The cases share one home, so the counter gives each its own file, hosts-1 to hosts-4.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SladyReklamowe::WynikHosts read = SladyReklamowe::czytajHosts(
            mac.file(QStringLiteral("/etc/hosts-%1").arg(++made), c.content));
        QList<qint64> lines;
        for (const SladSieciowy& found : read.slady) {
            lines.append(found.numerLinii.value_or(-1));
            EXPECT_EQ(found.szczegol, QStringLiteral("www.pkobp.pl"));
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(read.odczyt, c.odczyt);
    }

    // A folder where the file should be cannot be read at all.
    const QString folder = mac.system(QStringLiteral("/etc/hosts-folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Unlike the missing file, which is caly, something exists here whose content stays unknown,
    // so the result must not look like a clean reading.
    EXPECT_EQ(SladyReklamowe::czytajHosts(folder).odczyt, Odczyt::zaden);
}

// Past its bound the file is read no further, and what was read still counts.
TEST(SladyReklamowe, AHostsFilePastItsBoundIsJudgedAsFarAsItWasRead)
{
    MacHomeBuilder mac;
    const QString hosts = mac.file(QStringLiteral("/etc/hosts-huge"), "203.0.113.9 www.pkobp.pl\n");
    // A sparse file: no disk is spent on its zeros.
    ASSERT_EQ(::truncate(QFile::encodeName(hosts).constData(), (256LL << 20) + 10), 0);
    const SladyReklamowe::WynikHosts read = SladyReklamowe::czytajHosts(hosts);
    ASSERT_EQ(read.slady.size(), 1);
    EXPECT_EQ(read.slady.first().szczegol, QStringLiteral("www.pkobp.pl"));
    EXPECT_EQ(read.odczyt, SladyReklamowe::OdczytHosts::czesc);
}

// A FIFO in place of the hosts file: opened as a file it held the check for ever.
TEST(SladyReklamowe, AFifoInPlaceOfTheHostsFileGivesNothingAndIsNotWaitedFor)
{
    MacHomeBuilder mac;
    // The placeholder is only there to get the etc folder made; the FIFO is then put beside it
    // under the real name, hosts.
    const QString hosts = mac.file(QStringLiteral("/etc/placeholder"), "");
    const QString fifoPath = QFileInfo(hosts).absolutePath() + QStringLiteral("/hosts");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and here
    // nobody does. The check has to notice what kind of file it is without waiting for a writer.
    UnwrittenFifo fifo(fifoPath);
    ASSERT_TRUE(fifo.made());
    const SladyReklamowe::WynikHosts read = SladyReklamowe::czytajHosts(fifoPath);
    EXPECT_TRUE(read.slady.isEmpty());
    EXPECT_EQ(read.odczyt, SladyReklamowe::OdczytHosts::zaden);
    EXPECT_FALSE(fifo.wasWaitedOn());
}

TEST(SladyReklamowe, AProxyIsJudgedByItsServiceAndAddress)
{
    struct Case {
        const char* service;
        std::optional<QString> address;
        std::optional<qint64> port;
        std::optional<QString> pac;
        Expected expected;
        // Stays null in rows whose sentence is not compared.
        const char* description = nullptr;
    } const cases[] = {
        { "Wi-Fi", QStringLiteral("203.0.113.5"), 8080,
            QStringLiteral("http://wpad.firma.pl/p.pac"),
            { "proxy-plik-regul", "http://wpad.firma.pl/p.pac" },
            "Połączenia idą według reguł pobieranych z http://wpad.firma.pl/p.pac." },
        { "Wi-Fi", std::nullopt, std::nullopt, QString(), { nullptr } },
        { "Wi-Fi", QString(), 8080, std::nullopt, { nullptr } },
        { "Wi-Fi", QStringLiteral("127.0.0.1"), 8080, std::nullopt, { nullptr } },
        { "Wi-Fi", QStringLiteral("::1"), 8080, std::nullopt, { nullptr } },
        { "Firmowy VPN", QStringLiteral("203.0.113.5"), 8080, std::nullopt,
            { "proxy-siec-firmowa", "203.0.113.5" },
            "Usługa Firmowy VPN kieruje połączenia przez 203.0.113.5." },
        { "NordLynx", QStringLiteral("203.0.113.5"), std::nullopt, std::nullopt,
            { "proxy-siec-firmowa", "203.0.113.5" } },
        { "Wi-Fi", QStringLiteral("10.1.2.3"), 3128, std::nullopt,
            { "proxy-siec-firmowa", "10.1.2.3" } },
        { "Wi-Fi", QStringLiteral("203.0.113.5"), 8080, std::nullopt,
            { "proxy-obcy-serwer", "203.0.113.5" },
            "Połączenia z sieci Wi-Fi idą przez 203.0.113.5:8080." },
        { "Wi-Fi", QStringLiteral("203.0.113.5"), std::nullopt, std::nullopt,
            { "proxy-obcy-serwer", "203.0.113.5" },
            "Połączenia z sieci Wi-Fi idą przez 203.0.113.5." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            ::testing::Message() << c.service << " " << c.address.value_or("-").toStdString());
        const auto found
            = SladyReklamowe::ocenProxy(QString::fromUtf8(c.service), c.address, c.port, c.pac);
        expectFinding(found, c.expected);
        if (!found)
            continue;
        EXPECT_EQ(found->usluga, QString::fromUtf8(c.service));
        // Rules files and company proxies may be set up on purpose by an employer, so both ask for
        // consultation; only the foreign server does not.
        EXPECT_EQ(
            found->wymagaKonsultacji, found->ustalenie.kod != QLatin1String("proxy-obcy-serwer"));
        if (c.description) {
            EXPECT_EQ(found->ustalenie.opis, QString::fromUtf8(c.description));
        }
    }
}

TEST(SladyReklamowe, OnlyUnrecognisedNameServersOfAServiceOutsideAVpnAreReported)
{
    struct Case {
        const char* service;
        QStringList addresses;
        Expected expected;
    } const cases[] = {
        { "Wi-Fi", { "1.1.1.1", "192.168.1.1" }, { nullptr } },
        { "Wi-Fi", { "1.1.1.1", "203.0.113.7" }, { "dns-nieznany", "203.0.113.7" } },
        { "Wi-Fi", { "203.0.113.7", "8.8.8.8", "198.51.100.2" },
            { "dns-nieznany", "203.0.113.7, 198.51.100.2" } },
        { "Wi-Fi", { "2606:4700:4700::1111", "127.0.0.53", "fe80::1%en0", "::1" }, { nullptr } },
        // Addresses are compared as written.
        { "Wi-Fi", { "2620:fe::fe" }, { nullptr } },
        { "Wi-Fi", { "2620:FE::FE" }, { "dns-nieznany", "2620:FE::FE" } },
        { "Wi-Fi", { "dns.google", "Moj.DNS.NextDNS.io" }, { nullptr } },
        { "Wi-Fi", { "notdns.google" }, { "dns-nieznany", "notdns.google" } },
        { "Tailscale", { "100.100.100.100" }, { nullptr } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.addresses.join(u' ').toStdString());
        const auto found
            = SladyReklamowe::ocenSerweryNazw(QString::fromUtf8(c.service), c.addresses);
        expectFinding(found, c.expected);
    }
    const auto found = SladyReklamowe::ocenSerweryNazw(QStringLiteral("Wi-Fi"), { "203.0.113.7" });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ustalenie.opis,
        QStringLiteral("Sieć Wi-Fi pyta o adresy stron serwer 203.0.113.7, a nie ten od dostawcy "
                       "internetu."));
    // Here the key holds the service as well as the server, so the same address under another
    // service is a different key and has to be trusted separately.
    EXPECT_EQ(found->kluczZaufania(), QStringLiteral("siec:dns:Wi-Fi|203.0.113.7"));
}

namespace
{

// Replaces the paths, the tool lookup and the process runner for the length of one test. The seams
// are declared after the home and the fakes because members are built in that order and each seam
// needs its fake ready.
class SladyReklamoweTest : public ::testing::Test
{
protected:
    SladyReklamoweTest()
    {
        // The tool is found at its usual path, but nothing real is started since the runner is a
        // fake as well. Clearing this map is how a test takes the tool away.
        tools->tools.insert(
            QStringLiteral("/usr/sbin/networksetup"), QStringLiteral("/usr/sbin/networksetup"));
        // Exactly one line is worth a finding; keys() counts on a single hosts entry at the front.
        mac.file(QStringLiteral("/etc/hosts"), "127.0.0.1 localhost\n203.0.113.9 bank.pl\n");
        // Answers by command and service, and the order of the branches matters: the listing comes
        // first because it names no service, and Thunderbolt Bridge comes before the commands so
        // that each question about it hangs.
        runner->addRule(
            [](const FakeProcessRunner::Call& call) -> std::optional<Platform::ProcessResult> {
                const QString command = call.arguments.value(0);
                const QString service = call.arguments.value(1);
                const auto answer = [](const char* fixture) {
                    return FakeProcessRunner::exited(0,
                        FakeProcessRunner::fixture(
                            QStringLiteral("networksetup/") + QLatin1String(fixture)));
                };
                if (command == QLatin1String("-listallnetworkservices"))
                    return answer("listallnetworkservices-vpn.txt");
                if (service == QLatin1String("Thunderbolt Bridge")) {
                    // Killed at its time limit after printing half an answer.
                    Platform::ProcessResult hung = answer("getwebproxy-obcy.txt");
                    // The half answer reads like a foreign proxy. If it were parsed in spite of
                    // the time limit, a Thunderbolt Bridge key would turn up that the expected
                    // list does not have. Exit code 137 is 128 + 9, the usual form for a process
                    // ended by SIGKILL.
                    hung.timedOut = true;
                    hung.crashed = true;
                    hung.exitCode = 137;
                    return hung;
                }
                if (command == QLatin1String("-getautoproxyurl"))
                    return answer(service == QLatin1String("Wi-Fi") ? "getautoproxyurl-wlaczony.txt"
                                                                    : "getautoproxyurl-brak.txt");
                // Ethernet is left out so that its only finding comes from the SOCKS question
                // below, whose answer holds a byte that is not UTF-8.
                if (command == QLatin1String("-getwebproxy")
                    && service != QLatin1String("Ethernet"))
                    return answer("getwebproxy-obcy.txt");
                if (command == QLatin1String("-getsocksfirewallproxy")
                    && service == QLatin1String("Ethernet"))
                    return answer("getsocksfirewallproxy-niepoprawny-utf8.txt");
                // Firmowy VPN gets the unknown server too, yet no key is expected for it, because
                // name servers of a VPN are not reported.
                if (command == QLatin1String("-getdnsservers"))
                    return answer(service == QLatin1String("Ethernet")
                            ? "getdnsservers-brak.txt"
                            : "getdnsservers-nieznany.txt");
                // Whatever is left, such as the web proxy of Ethernet, reads as switched off.
                return answer("getwebproxy-wylaczony.txt");
            });
    }

    // Turns findings into text that can be compared as a whole. The suffix makes a finding wrongly
    // marked as trusted differ from its plain key.
    QStringList keys(const QList<SladSieciowy>& found) const
    {
        QStringList result;
        for (const SladSieciowy& s : found)
            result.append(s.kluczZaufania() + (s.znane ? QStringLiteral(" (znane)") : QString()));
        // Hosts findings first; the services in whichever order they finished.
        std::sort(result.begin() + std::min<qsizetype>(1, result.size()), result.end());
        return result;
    }

    MacHomeBuilder mac;
    ScopedTestSettings settings;
    std::shared_ptr<FakeToolPaths> tools = std::make_shared<FakeToolPaths>();
    std::shared_ptr<FakeProcessRunner> runner = std::make_shared<FakeProcessRunner>();
    ScopedSeam<Platform::Paths> paths { mac.paths() };
    ScopedSeam<Platform::ToolPaths> toolsSeam { tools };
    ScopedSeam<Platform::ProcessRunner> runnerSeam { runner };
};

} // namespace

TEST_F(SladyReklamoweTest, EveryServiceIsAskedWithinItsTimeAndTrustedFindingsStayOutOnlyWhenAsked)
{
    ListaZaufanych trusted(&*settings);
    // The Ethernet key has U+FFFD where the tool printed an invalid byte. Its literal is split
    // before the 9, which would otherwise be read as one more digit of the escape \xBD.
    const QStringList all {
        QStringLiteral("siec:hosts:bank.pl"),
        QString::fromUtf8("siec:proxy:Ethernet|198.51.100.\xEF\xBF\xBD"
                          "9"),
        QStringLiteral("siec:proxy:Firmowy VPN|203.0.113.50"),
        QStringLiteral("siec:proxy:Wi-Fi|203.0.113.50"),
        QStringLiteral("siec:proxy:Wi-Fi|http://wpad.firma.pl/proxy.pac"),
        QStringLiteral("siec:dns:Wi-Fi|203.0.113.7"),
    };
    QStringList sorted = all;
    std::sort(sorted.begin() + 1, sorted.end());
    EXPECT_EQ(keys(SladyReklamowe::sprawdz(false, trusted)), sorted);

    // The listing call has no second argument and adds an empty string here, which harms neither
    // check below.
    QStringList services;
    for (const FakeProcessRunner::Call& call : runner->calls()) {
        EXPECT_EQ(call.options.timeout, std::chrono::milliseconds(10'000))
            << "no tool may hang the check";
        services.append(call.arguments.value(1));
    }
    // networksetup puts an asterisk before a disabled service. It has to be cut off before the
    // service is asked about, or the tool would not know the name.
    EXPECT_TRUE(services.contains(QStringLiteral("Thunderbolt Bridge")))
        << "the mark is not the name";
    EXPECT_FALSE(services.contains(QStringLiteral("*Thunderbolt Bridge")));

    // The automatic configuration comes before the manual proxy of the same service.
    QStringList wifi;
    for (const SladSieciowy& s : SladyReklamowe::sladyUslug())
        if (s.usluga == QLatin1String("Wi-Fi"))
            wifi.append(s.ustalenie.kod);
    // Services may finish in any order, but the findings within one service keep theirs.
    EXPECT_EQ(wifi, (QStringList { "proxy-plik-regul", "proxy-obcy-serwer", "dns-nieznany" }));

    trusted.dodaj(QStringLiteral("siec:proxy:Wi-Fi|203.0.113.50"), QStringLiteral("Mój serwer"));
    trusted.dodaj(QStringLiteral("siec:hosts:bank.pl"), QStringLiteral("Bank"));
    QStringList untrusted = sorted;
    untrusted.removeAll(QStringLiteral("siec:proxy:Wi-Fi|203.0.113.50"));
    untrusted.removeAll(QStringLiteral("siec:hosts:bank.pl"));
    QStringList shown = keys(SladyReklamowe::sprawdz(false, trusted));
    // With the hosts finding hidden, the entry keys() leaves in front is merely the service that
    // finished first, so the whole list is sorted here.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, untrusted);

    // Asking for everything brings the two trusted findings back, marked znane, with the hosts
    // entry in front again.
    const QList<SladSieciowy> everything = SladyReklamowe::sprawdz(true, trusted);
    EXPECT_EQ(everything.size(), all.size());
    ASSERT_FALSE(everything.isEmpty());
    EXPECT_EQ(everything.first().kluczZaufania(), QStringLiteral("siec:hosts:bank.pl"));
    for (const SladSieciowy& s : everything)
        EXPECT_EQ(s.znane, trusted.zaufany(s.kluczZaufania())) << s.kluczZaufania().toStdString();
    // The loop above would also pass if nothing were trusted on either side; the count of two
    // rules that out.
    EXPECT_EQ(std::count_if(everything.begin(), everything.end(),
                  [](const SladSieciowy& s) { return s.znane; }),
        2);
}

TEST_F(SladyReklamoweTest, WithoutTheToolOnlyTheHostsFileIsRead)
{
    // The scripted runner would still answer, so an empty call list shows that the missing tool
    // stopped the questions before any was asked.
    tools->tools.clear();
    ListaZaufanych trusted(&*settings);
    const QList<SladSieciowy> found = SladyReklamowe::sprawdz(false, trusted);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().kluczZaufania(), QStringLiteral("siec:hosts:bank.pl"));
    EXPECT_TRUE(runner->calls().isEmpty());
}
