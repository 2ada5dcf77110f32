/*
 * Checks how a set of readings becomes a diagnosis: rows, ordinary steps, risky steps, a summary
 * sentence and an overall state. Most tests copy the readings of a healthy Mac, spoil one or a few
 * of them, pass them through the fixture's zloz and compare what changed. The rules see tool
 * availability through the fixture's tools member, so a test that swaps it must do so before
 * calling zloz. Expected lists are compared in order, because the order of rows and steps is part
 * of the result.
 */
#include "Services/Maintenance/RegulyDiagnozy.h"

#include "Services/Core/AppLogger.h"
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
using K = KrokNaprawy;
using S = StanSprawdzenia;

// What a Mac on a working home network reads.
OdczytyPolaczenia zdrowe()
{
    OdczytyPolaczenia o;
    o.usluga = "Wi-Fi";
    o.urzadzenie = "en0";
    // The port and service lists are stored in kontekst, apart from the other sections in odczyty.
    // A test that changes one has to write to the right map, since a label put in the other is a
    // different entry.
    o.kontekst = { { "PORTY", { fixtureText("networksetup/listallhardwareports.txt"), 0 } },
        { "USLUGI", { fixtureText("networksetup/listallnetworkservices.txt"), 0 } } };
    // Each entry is a tool's text and its exit status. Tests of a failing ping replace both; the
    // others mostly change only the text and keep status 0.
    o.odczyty = {
        { "PING", { fixtureText("ping/answering.txt"), 0 } },
        { "HOSTS", { "127.0.0.1\tlocalhost\n255.255.255.255\tbroadcasthost\n::1 localhost", 0 } },
        { "TRASA", { "default            192.168.1.1        UGScg                 en0", 0 } },
        { "VPN", { fixtureText("scutil/nc-list-empty.txt"), 0 } },
        { "PROXY_SYSTEM", { fixtureText("scutil/proxy-none.txt"), 0 } },
        { "ZAPORA", { fixtureText("socketfilterfw/getblockall-disabled.txt"), 0 } },
        { "CAPTIVE", { fixtureText("curl/captive-success.html"), 0 } },
        { "DIG", { fixtureText("dig/answer.txt"), 0 } },
        { "DIG_FALSZ", { "", 0 } },
        { "TLS", { fixtureText("curl/tls-ok.txt"), 0 } },
        { "ZEGAR", { fixtureText("sntp/offset.txt"), 0 } },
        { "INFO", { fixtureText("networksetup/getinfo-dhcp.txt"), 0 } },
        { "WLACZONE", { fixtureText("networksetup/getnetworkserviceenabled.txt"), 0 } },
        { "PROXY_WWW", { fixtureText("networksetup/getwebproxy-off.txt"), 0 } },
        { "PROXY_BEZP", { fixtureText("networksetup/getwebproxy-off.txt"), 0 } },
        { "PROXY_SOCKS", { fixtureText("networksetup/getwebproxy-off.txt"), 0 } },
        { "PROXY_URL", { fixtureText("networksetup/getautoproxyurl-none.txt"), 0 } },
        { "PROXY_AUTO", { fixtureText("networksetup/getproxyautodiscovery-off.txt"), 0 } },
        { "SERWERY_NAZW", { fixtureText("networksetup/getdnsservers-none.txt"), 0 } },
        { "KARTA", { fixtureText("networksetup/getmtu.txt"), 0 } },
    };
    return o;
}

// Google Test builds a new fixture for each test, so the tools, the log folder and the logger
// start fresh and the log holds only lines from the test's own calls.
class RegulyDiagnozy : public testing::Test
{
protected:
    DiagnozaInternetu zloz(const OdczytyPolaczenia& o)
    {
        // The environment is built on every call from the current tools, so one test can diagnose
        // the same readings with different tools. The path function returns its argument
        // unchanged.
        SrodowiskoInternetu s { std::make_shared<FakeProcessRunner>(), tools,
            UstawieniaInternetu::domyslne(), [](const QString& p) { return p; }, &logger };
        return NaprawaInternetu::zloz(o, s);
    }

    // Keeps the order of the rows, so comparing with a list also catches a misplaced, extra or
    // repeated row.
    static QStringList ids(const DiagnozaInternetu& d)
    {
        QStringList found;
        for (const WpisDiagnozy& w : d.wpisy)
            found.append(w.id);
        return found;
    }

    // A missing id gives a default row instead of a crash, so a test on its text fails with a
    // readable difference. If an id occurred twice, the first would be returned.
    static WpisDiagnozy row(const DiagnozaInternetu& d, const QString& id)
    {
        for (const WpisDiagnozy& w : d.wpisy)
            if (w.id == id)
                return w;
        return {};
    }

    std::shared_ptr<FakeToolPaths> tools = macTools();
    TemporaryFolder logs;
    // Must stay below logs: members are initialised in the order they are declared, and the logger
    // needs the folder's path. Destruction runs in reverse, so the logger goes before the folder.
    AppLogger logger { logs.path() };
};

TEST_F(RegulyDiagnozy, AHealthyConnectionNeedsNothing)
{
    const DiagnozaInternetu d = zloz(zdrowe());
    // The first five rows also appear when nothing was read; "adres" joins them here because the
    // address was read. A row for a proxy, a firewall or a tunnel is absent when there is nothing
    // to tell.
    EXPECT_EQ(ids(d), (QStringList { "polaczenie", "ping", "nazwy", "strony", "zegar", "adres" }));
    for (const WpisDiagnozy& w : d.wpisy)
        EXPECT_EQ(w.stan, S::ok) << w.id.toStdString();
    EXPECT_EQ(row(d, "polaczenie").wynik, "Mac korzysta z internetu przez połączenie Wi-Fi.");
    EXPECT_TRUE(d.kroki.isEmpty());
    EXPECT_TRUE(d.krokiRyzykowne.isEmpty());
    EXPECT_EQ(d.podsumowanie, "Internet działa poprawnie - nic nie wymaga naprawy.");
    EXPECT_EQ(d.stanOgolny, S::ok);
    EXPECT_EQ(d.nazwaUslugi, "Wi-Fi");
    EXPECT_EQ(d.urzadzenie, "en0");
    // Comparing the whole list also proves that one diagnosis writes exactly one line.
    EXPECT_EQ(loggedLines(logger),
        QStringList { "[INFO] [internet] Napraw internet: diagnoza gotowa (ping true, nazwy true, "
                      "strony true, kroki 0, ryzykowne 0)" });
}

TEST_F(RegulyDiagnozy, NothingReadStillGivesTheFiveRows)
{
    // Default readings hold no sections, no service and no device, which is the poorest input the
    // rules can get.
    OdczytyPolaczenia o;
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(ids(d), (QStringList { "polaczenie", "ping", "nazwy", "strony", "zegar" }));
    EXPECT_EQ(row(d, "polaczenie").stan, S::zle);
    EXPECT_EQ(row(d, "ping").stan, S::zle);
    // Missing readings are not all judged alike: no ping answer is a failure, no name lookup is
    // unknown, and no TLS result is worded like a refused certificate.
    EXPECT_EQ(row(d, "nazwy").stan, S::nieznany);
    EXPECT_EQ(row(d, "strony").wynik,
        "Strona odrzuciła zabezpieczenie. Prawie zawsze znaczy to, że zegar Maca pokazuje złą "
        "datę.");
    EXPECT_EQ(
        row(d, "zegar").wynik, "Nie da się sprawdzić daty, dopóki nie ma połączenia z internetem.");
    // The TLS verdict already proposes setting the clock, so the general steps for an unexplained
    // failure stay out. Clearing the address cache follows. The "2 rzeczy" in the summary counts
    // these steps, not the failed rows.
    EXPECT_EQ(d.kroki, (QList<K> { K::dataICzas, K::pamiecAdresow }));
    EXPECT_EQ(d.podsumowanie,
        "Znaleźliśmy 2 rzeczy do naprawy. Kliknij przycisk Napraw to - wszystko naprawimy za "
        "jednym podaniem hasła.");
    EXPECT_EQ(d.stanOgolny, S::zle);
}

// Linux has no ping that takes these options: the check is not made, and no rule reads
// that as a dead connection.
TEST_F(RegulyDiagnozy, APingThisSystemLacksIsUnknownNotAFailure)
{
    OdczytyPolaczenia o = zdrowe();
    o.pingDostepny = false;
    // 127 is the shell's status for a command that was not found. The flag above is what tells a
    // missing tool from a ping that got no answer.
    o.odczyty["PING"] = { "", 127 };
    o.odczyty.remove("ZEGAR");
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(row(d, "ping"),
        (WpisDiagnozy { "ping", "Łączność z internetem",
            "Na tym Macu nie ma narzędzia do tego sprawdzenia - pomijamy.", S::nieznany }));
    // The wording differs from the case where nothing was read: there the missing connection is
    // blamed, here the connection is believed to work and only the time server gave no answer.
    EXPECT_EQ(row(d, "zegar").wynik,
        "Nie udało się zapytać serwera czasu Apple. Sprawdzimy to jeszcze raz po naprawie "
        "połączenia.");
    // Two rows are unknown here, yet the overall state stays ok: what could not be checked does
    // not count as a problem.
    EXPECT_EQ(d.stanOgolny, S::ok);
    EXPECT_TRUE(d.kroki.isEmpty());
    // The log says the reading was not made, not that the internet answered.
    EXPECT_EQ(loggedLines(logger).last(),
        "[INFO] [internet] Napraw internet: diagnoza gotowa (ping nieznany, nazwy true, strony "
        "true, kroki 0, ryzykowne 0)");
}

TEST_F(RegulyDiagnozy, AFailureWithNoStepOfferedPointsAtNothingBelow)
{
    OdczytyPolaczenia o = zdrowe();
    o.odczyty["PING"] = { fixtureText("ping/silent.txt"), 2 };
    // The lookup is removed, not failed, so the log has to say "nieznany" for names while ping is
    // a plain false.
    o.odczyty.remove("DIG");
    // Not one repair tool here: whatever the rules propose, no step can be offered.
    tools = std::make_shared<FakeToolPaths>();
    const DiagnozaInternetu d = zloz(o);
    // The summary below only makes sense when both lists are empty, so the test stops here if
    // either is not.
    ASSERT_TRUE(d.kroki.isEmpty());
    ASSERT_TRUE(d.krokiRyzykowne.isEmpty());
    EXPECT_EQ(d.podsumowanie,
        "Znaleźliśmy kłopot, ale na tym komputerze nie ma narzędzi do jego naprawy.");
    EXPECT_EQ(d.stanOgolny, S::zle);
    EXPECT_EQ(loggedLines(logger).last(),
        "[INFO] [internet] Napraw internet: diagnoza gotowa (ping false, nazwy nieznany, strony "
        "true, kroki 0, ryzykowne 0)");
}

TEST_F(RegulyDiagnozy, AFailureNoRuleExplainsOffersTheGeneralSteps)
{
    OdczytyPolaczenia o = zdrowe();
    o.odczyty["PING"] = { fixtureText("ping/silent.txt"), 2 };
    EXPECT_EQ(zloz(o).kroki, (QList<K> { K::urzadzeniaWSieci, K::nowyAdres, K::pamiecAdresow }));
    // Without a device name, a new address cannot be requested for it, so that one step drops out
    // and the other two keep their order.
    o.urzadzenie.reset();
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(d.kroki, (QList<K> { K::urzadzeniaWSieci, K::pamiecAdresow }));
    EXPECT_EQ(row(d, "ping").stan, S::zle);
}

// One case: the offset in seconds, the state of the clock row, the start of its text and the exact
// ordinary and risky steps.
struct Zegar {
    double rozjazd;
    S stan;
    const char* wynik;
    QList<K> kroki;
    QList<K> ryzykowne;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ZegarMaca : public RegulyDiagnozy, public testing::WithParamInterface<Zegar>
{
};

TEST_P(ZegarMaca, IsJudgedByItsDistanceFromTheServer)
{
    OdczytyPolaczenia o = zdrowe();
    // The offset parser insists on a sign, but arg prints none for a positive number. A plus is
    // therefore added by hand, giving "+61.000 +/- 0.02 ..." for 61, while a negative number
    // brings its own minus.
    o.odczyty["ZEGAR"].tekst = QStringLiteral("%1%2 +/- 0.02 time.apple.com 17.253.52.125")
                                   .arg(GetParam().rozjazd < 0 ? "" : "+")
                                   .arg(GetParam().rozjazd, 0, 'f', 3);
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(row(d, "zegar").stan, GetParam().stan);
    EXPECT_TRUE(row(d, "zegar").wynik.startsWith(QString::fromUtf8(GetParam().wynik)))
        << row(d, "zegar").wynik.toStdString();
    EXPECT_EQ(d.kroki, GetParam().kroki);
    EXPECT_EQ(d.krokiRyzykowne, GetParam().ryzykowne);
}

// Both limits are inclusive and apply to the size of the offset: 60 s either way is still fine, 61
// s is wrong. At 86400 s, one day, ordinary steps suffice; one second more adds the risky
// immediate setting, although both read as 24 hours after rounding. The last case is negative and
// still reads as 400 days.
INSTANTIATE_TEST_SUITE_P(Przypadki, ZegarMaca,
    testing::Values(Zegar { 60, S::ok, "Zegar Maca jest dokładny.", {}, {} },
        Zegar { -60, S::ok, "Zegar Maca jest dokładny.", {}, {} },
        Zegar { 61, S::zle, "Zegar Maca myli się o 61 sekund. Przy złej dacie",
            { K::dataICzas, K::pamiecAdresow }, {} },
        Zegar { 86400, S::zle, "Zegar Maca myli się o 24 godziny.",
            { K::dataICzas, K::pamiecAdresow }, {} },
        Zegar { 86401, S::zle, "Zegar Maca myli się o 24 godziny.",
            { K::dataICzas, K::pamiecAdresow }, { K::ustawGodzineNatychmiast } },
        Zegar { -400 * 86400.0, S::zle, "Zegar Maca myli się o 400 dni.",
            { K::dataICzas, K::pamiecAdresow }, { K::ustawGodzineNatychmiast } }));

TEST_F(RegulyDiagnozy, OnlyAPacketSizeOtherThanTheFactorysIsReported)
{
    OdczytyPolaczenia o = zdrowe();
    // The healthy fixture reads 1500, so no row appears. The text set next keeps 1500 as the
    // active value and changes only the current setting to 1400, and that is the one judged.
    EXPECT_FALSE(ids(zloz(o)).contains("karta"));
    o.odczyty["KARTA"].tekst = "Active MTU: 1500 (Current Setting: 1400)";
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(row(d, "karta").stan, S::zle);
    EXPECT_EQ(d.kroki, (QList<K> { K::ustawieniaKarty, K::pamiecAdresow }));
    EXPECT_EQ(d.podsumowanie,
        "Internet działa. Znaleźliśmy 2 drobiazgi do poprawienia - nie musisz nic robić, ale "
        "możesz.");
    // The row itself is a failure, but ping, names and pages work, so the whole is only a warning
    // and the summary speaks of small matters.
    EXPECT_EQ(d.stanOgolny, S::uwaga);
}

TEST_F(RegulyDiagnozy, OnAManagedMacTheCompanysSettingsAreLeftAlone)
{
    OdczytyPolaczenia o = zdrowe();
    o.zarzadzany = true;
    o.odczyty["PROXY_WWW"].tekst = "Enabled: Yes\nServer: proxy.firma.example\nPort: 8080";
    o.odczyty["SERWERY_NAZW"].tekst = "10.1.2.3\n203.0.113.53";
    // The healthy reading of this section is empty. Any address in it gives the "podmiana" row,
    // which is shown on a managed Mac as well.
    o.odczyty["DIG_FALSZ"].tekst = "198.51.100.7";
    o.odczyty["ZEGAR"].tekst = "+90000.0 +/- 0.1 time.apple.com";
    // Appended, not replaced: the route through en0 stays and a second default route through a
    // tunnel joins it.
    o.odczyty["TRASA"].tekst += "\ndefault  fe80::%utun0  UGcIg  utun0";
    o.odczyty["PING"] = { fixtureText("ping/silent.txt"), 2 };
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(ids(d).last(), "firma");
    EXPECT_TRUE(row(d, "posrednik")
                    .wynik.startsWith("Wszystkie Twoje strony przechodzą przez obcy serwer "
                                      "(proxy.firma.example). Tym Makiem"));
    EXPECT_EQ(row(d, "serwery-nazw").wynik,
        "W połączeniu są wpisane własne serwery odnajdujące strony. Tym Makiem zarządza firma - "
        "nie zmieniamy tego.");
    EXPECT_EQ(row(d, "podmiana").stan, S::zle);
    // The proxy and the foreign name server are reported in rows, but the steps that would undo
    // them are missing, unlike in the unmanaged case below. Management does not hold back the
    // other risky steps: 90000 s is over the one-day limit, and the tunnel route comes together
    // with a dead ping.
    EXPECT_EQ(d.krokiRyzykowne, (QList<K> { K::ustawGodzineNatychmiast, K::drogiRuchu }));
    EXPECT_TRUE(d.kroki.contains(K::pamiecAdresow));
    EXPECT_TRUE(d.zarzadzanyPrzezFirme);
}

TEST_F(RegulyDiagnozy, AnUnmanagedMacIsOfferedToUndoAProxyAndForeignServers)
{
    OdczytyPolaczenia o = zdrowe();
    o.odczyty["PROXY_AUTO"].tekst = "Auto Proxy Discovery: On";
    // One unknown server next to a well-known one. Only the unknown address is quoted in the row,
    // so the user is not pointed at the harmless one.
    o.odczyty["SERWERY_NAZW"].tekst = "203.0.113.53\n1.1.1.1";
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(row(d, "posrednik").wynik,
        "Coś przekierowuje Twoje strony przez obcy serwer (ustawienia szukane w sieci). Jeśli "
        "nie ustawiał tego Twój informatyk, to ślad niechcianego programu.");
    EXPECT_EQ(row(d, "serwery-nazw").wynik,
        "W połączeniu są wpisane własne serwery odnajdujące strony (203.0.113.53). Jeśli to nie "
        "Twoje ustawienie ani ustawienie firmy, ktoś mógł przekierować Twoje strony.");
    // Both steps would change settings the user may have made on purpose, so they are offered as
    // risky and the summary asks for a decision instead of a click.
    EXPECT_EQ(d.krokiRyzykowne, (QList<K> { K::wylaczPosrednika, K::adresyStronAutomatycznie }));
    EXPECT_EQ(d.podsumowanie,
        "Internet działa, ale coś w ustawieniach wymaga Twojej decyzji - zobacz niżej.");
}

TEST_F(RegulyDiagnozy, KnownServersAreListedInTheirOwnLetterCase)
{
    OdczytyPolaczenia o = zdrowe();
    // Each line shows one way to be accepted: a known address with spaces before it, a private
    // address such as a router's, a known name in other letter case, and a name below a known
    // domain. The text keeps the letters as they were entered.
    o.odczyty["SERWERY_NAZW"].tekst = "  1.1.1.1\n192.168.1.1\nDNS.Google\nx.dns.quad9.net\n";
    const WpisDiagnozy w = row(zloz(o), "serwery-nazw");
    EXPECT_EQ(w.stan, S::ok);
    EXPECT_EQ(w.wynik,
        "Masz wpisane własne serwery (1.1.1.1, 192.168.1.1, DNS.Google, x.dns.quad9.net) - to "
        "znane, bezpieczne adresy albo Twój router. Nic tu nie trzeba zmieniać.");
}

TEST_F(RegulyDiagnozy, ALoginNetworkOutranksEverythingElse)
{
    OdczytyPolaczenia o = zdrowe();
    o.zarzadzany = true;
    o.odczyty["CAPTIVE"].tekst = fixtureText("curl/captive-portal.html");
    // An expired certificate alone would point to the clock. Behind a login page it says nothing
    // about the clock, so the step list below must not contain dataICzas.
    o.odczyty["TLS"].tekst = fixtureText("curl/tls-expired.txt");
    const DiagnozaInternetu d = zloz(o);
    // Only the last two rows are compared: the company row stays at the very end, after the login
    // row.
    EXPECT_EQ(ids(d).mid(ids(d).size() - 2), (QStringList { "logowanie", "firma" }));
    EXPECT_EQ(d.kroki, (QList<K> { K::pamiecAdresow }));
    EXPECT_TRUE(d.wymagaLogowaniaWSieci);
    EXPECT_EQ(d.podsumowanie,
        "Ta sieć żąda zalogowania na swojej stronie. Otwórz stronę logowania - to załatwi "
        "sprawę.");
    EXPECT_EQ(d.stanOgolny, S::zle);
}

TEST_F(RegulyDiagnozy, HostFileRedirectionsAreCountedAndTheFirstEightShown)
{
    OdczytyPolaczenia o = zdrowe();
    QStringList hosts;
    for (int i = 1; i <= 10; ++i)
        hosts.append(QStringLiteral("0.0.0.0 ads%1.example.com").arg(i));
    o.odczyty["HOSTS"].tekst = hosts.join(u'\n');
    const DiagnozaInternetu d = zloz(o);
    // The row counts all ten entries, while the list of details is cut at eight, so the user still
    // learns the full number.
    EXPECT_TRUE(row(d, "przekierowania")
                    .wynik.startsWith("Na liście przekierowań Maca jest 10 wpisów. Taki wpis"));
    // The size is asserted first because first() must not be called on an empty list.
    ASSERT_EQ(d.doPokazania.size(), 8);
    EXPECT_EQ(d.doPokazania.first(), "Przekierowanie: ads1.example.com → 0.0.0.0");
    // Redirections are reported for information; on their own they do not lower the overall state
    // while the connection works.
    EXPECT_EQ(d.stanOgolny, S::ok);
}

TEST_F(RegulyDiagnozy, TunnelsAreReportedWhenTheyCarryTheTraffic)
{
    OdczytyPolaczenia o = zdrowe();
    // A configured but disconnected tunnel gives no row. The connected one is appended after it,
    // so the row below must pick out "Biuro" and leave "Dom" unnamed.
    o.odczyty["VPN"].tekst += "\n* (Disconnected) 7B2C PPP --> Modem \"Dom\" [PPP:Modem]";
    EXPECT_FALSE(ids(zloz(o)).contains("przechwytywanie"));

    o.odczyty["VPN"].tekst += "\n* (Connected) 6A1B VPN (com.example) \"Biuro\" [VPN:x]";
    EXPECT_EQ(row(zloz(o), "przechwytywanie").wynik,
        "Połączenie przejął program: Biuro. Jeśli strony nie działają, wyłącz go na próbę - "
        "Zorbelin nie rozłącza Twoich zabezpieczeń.");
    // The tunnel is connected, but the default route still leads through en0 and ping answers, so
    // changing routes is not offered.
    EXPECT_TRUE(zloz(o).krokiRyzykowne.isEmpty());

    // This replaces the route, so a tunnel is now the only default. Together with the silent ping
    // it makes the route step worth offering.
    o.odczyty["TRASA"].tekst = "default  fe80::%utun0  UGcIg  utun0";
    o.odczyty["PING"] = { fixtureText("ping/silent.txt"), 2 };
    EXPECT_EQ(zloz(o).krokiRyzykowne, (QList<K> { K::drogiRuchu }));
}

TEST_F(RegulyDiagnozy, AFirewallRowAloneDoesNotMakeTheInternetFail)
{
    OdczytyPolaczenia o = zdrowe();
    o.odczyty["ZAPORA"].tekst = "Firewall has block all state set to enabled.";
    const DiagnozaInternetu d = zloz(o);
    EXPECT_EQ(row(d, "zapora").stan, S::zle);
    // The overall state is not simply the worst row: the firewall row is a failure, yet everything
    // the connection was tested with still works.
    EXPECT_EQ(d.stanOgolny, S::ok);
}

TEST_F(RegulyDiagnozy, AddressAndServiceProblemsOfferTheirSteps)
{
    OdczytyPolaczenia o = zdrowe();
    o.odczyty["INFO"].tekst = "DHCP Configuration\nIP address: 169.254.3.4\nIPv6: Off";
    o.odczyty["WLACZONE"].tekst = "Disabled";
    o.odczyty["PING"] = { fixtureText("ping/silent.txt"), 2 };
    // Only the USB service is listed, so the Wi-Fi port from the healthy port list has no service
    // of its own.
    o.kontekst["USLUGI"].tekst = "An asterisk (*) denotes that a network service is disabled.\nUSB";
    const DiagnozaInternetu d = zloz(o);
    // Skips the five rows that are present in every diagnosis and compares only what these
    // problems added.
    EXPECT_EQ(ids(d).mid(5), (QStringList { "adres", "ipv6", "wlaczone", "brakujace" }));
    EXPECT_EQ(row(d, "brakujace").wynik,
        "Mac ma kartę Wi-Fi, ale nie ma jej na liście połączeń. Każemy mu wyszukać karty od "
        "nowa.");
    // The steps follow an order of their own, not that of the rows: the service is switched on
    // first and a missing one is looked for, the address is renewed later, and the cache is
    // cleared last. "adres" is the first extra row, while nowyAdres is the fifth step.
    EXPECT_EQ(d.kroki,
        (QList<K> { K::wlaczPolaczenie, K::brakujacePolaczenie, K::nowszeAdresy,
            K::urzadzeniaWSieci, K::nowyAdres, K::pamiecAdresow }));

    // A step whose tool this Mac lacks goes without a trace, and is not counted.
    tools = macTools({ "/usr/sbin/arp" });
    // The readings are the same as before; only the tools differ. Six steps lose one, hence the
    // five in the summary.
    const DiagnozaInternetu bezArp = zloz(o);
    EXPECT_FALSE(bezArp.kroki.contains(K::urzadzeniaWSieci));
    EXPECT_TRUE(bezArp.podsumowanie.startsWith("Znaleźliśmy 5 rzeczy do naprawy."));
}

} // namespace
