/*
 * Feeds recorded tool outputs and short hand-written strings to the functions that read them for
 * the internet diagnosis, and compares the values they return. The functions take their text as an
 * argument, or a map of sections for the proxy check, so the tests share no state and can run in
 * any order. Text that holds no usable reading has to give a defined value, such as nullopt, an
 * empty list or a fixed fallback, and many cases pin exactly that. Where several lines or settings
 * compete, the cases also fix which one wins.
 */
#include "Services/Maintenance/ParseryOdczytow.h"

#include "support/FakeProcessRunner.h"

#include "MaintenancePrinters.h"
#include "ToolOutputs.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace NaprawaInternetu;

// Markup alone is not enough and neither is wording: the tag with a curl error behind it is a
// failed request, and "Please log in" without any tag is no page. Empty text, as when nothing was
// read, must not announce a login network either.
TEST(SiecZLogowaniem, OnlyAPageWithoutTheProbesAnswer)
{
    EXPECT_FALSE(siecZLogowaniem(fixtureText("curl/captive-success.html")));
    EXPECT_TRUE(siecZLogowaniem(fixtureText("curl/captive-portal.html")));
    EXPECT_FALSE(siecZLogowaniem(fixtureText("curl/error-resolve.txt")));
    EXPECT_FALSE(siecZLogowaniem("<html>curl: (28) timed out"));
    EXPECT_FALSE(siecZLogowaniem("Please log in"));
    EXPECT_FALSE(siecZLogowaniem(""));
}

TEST(WynikTLS, TakesTheFirstLineOfTwoNumbers)
{
    EXPECT_EQ(wynikTLS(fixtureText("curl/tls-ok.txt")), (WynikTLS { 200, 0 }));
    EXPECT_EQ(wynikTLS("000 1"), (WynikTLS { 0, 1 }));
    // Without a matching line the result is { 0, -1 }. The -1 keeps "nothing read" apart from a
    // verification result of 0.
    EXPECT_EQ(wynikTLS(""), (WynikTLS { 0, -1 }));
    // Lines that do not fit are skipped, not treated as the end: the first holds words, "404" is a
    // single number, so "301 -7" is taken and its sign kept.
    EXPECT_EQ(wynikTLS("curl: (60) SSL certificate problem\n404\n301 -7"), (WynikTLS { 301, -7 }));
    // One number followed by a word is no match, so the 200 is dropped instead of being kept with
    // a missing second value.
    EXPECT_EQ(wynikTLS("200 ok"), (WynikTLS { 0, -1 }));
}

TEST(RozjazdZegara, NeedsASignedOffsetBeforeItsError)
{
    EXPECT_EQ(rozjazdZegara(fixtureText("sntp/offset.txt")), 0.012345);
    EXPECT_EQ(rozjazdZegara("+12.5 +/- 0.1 time.example.com"), 12.5);
    EXPECT_EQ(rozjazdZegara("-3600.25 +/- 0.1 x"), -3600.25);
    // The sign is part of the format: the same 12.5 that is read with a plus above is refused
    // here, and the next case lacks the "+/-" before the error.
    EXPECT_EQ(rozjazdZegara("12.5 +/- 0.1 x"), std::nullopt);
    EXPECT_EQ(rozjazdZegara("+12.5 0.1 x"), std::nullopt);
    EXPECT_EQ(rozjazdZegara("sntp: Exchange failed: Timeout"), std::nullopt);
    // An offset that is no finite number is no reading: it could not be described.
    EXPECT_EQ(rozjazdZegara("+inf +/- 0.1 x\n+nan +/- 0.1 x"), std::nullopt);
}

struct Rozjazd {
    double sekundy;
    const char* opis;
};

class OpisRozjazdu : public testing::TestWithParam<Rozjazd>
{
};

TEST_P(OpisRozjazdu, SaysTheDurationInItsLargestFittingUnit)
{
    // The expected texts hold Polish letters and non-breaking spaces, so they have to be decoded
    // as UTF-8 before the comparison.
    EXPECT_EQ(opisRozjazdu(GetParam().sekundy), QString::fromUtf8(GetParam().opis));
}

// The unit is chosen before rounding: 119.6 is below 120, so it stays in seconds and rounds to
// 120, while 150 s is 2.5 minutes and becomes 3. Hours start at 7200 s and days at 172800 s. A
// negative value lies below every limit and so stays in seconds; the clock rule's tests show a
// negative offset described by its size. The other values cover the Polish plural forms for 1, 3
// and 21.
INSTANTIATE_TEST_SUITE_P(Przypadki, OpisRozjazdu,
    testing::Values(Rozjazd { 1, "1 sekundę" }, Rozjazd { 0, "0 sekund" },
        Rozjazd { 3, "3 sekundy" }, Rozjazd { 119.6, "120 sekund" }, Rozjazd { 150, "3 minuty" },
        Rozjazd { 7199, "120 minut" }, Rozjazd { 7200, "2 godziny" },
        Rozjazd { 3600 * 21, "21 godzin" }, Rozjazd { 172800, "2 dni" },
        Rozjazd { 86400 * 400, "400 dni" },
        // A faked answer's offset far beyond any integer stops at the largest one a double
        // holds exactly, instead of turning into an integer it cannot be.
        Rozjazd { 1e300, "9\u00a0007\u00a0199\u00a0254\u00a0740\u00a0992 dni" },
        Rozjazd { -1e300, "-9\u00a0007\u00a0199\u00a0254\u00a0740\u00a0992 sekund" }));

TEST(AdresWSieci, ReadsTheServicesAddressFacts)
{
    EXPECT_EQ(adresWSieci(fixtureText("networksetup/getinfo-dhcp.txt")), (AdresSieci {}));
    // Empty text sets the same first flag as "IP address: none" does below: no address was found.
    // The last flag follows "IPv6: off".
    EXPECT_EQ(adresWSieci(""), (AdresSieci { true, false, false, false }));
    EXPECT_EQ(adresWSieci("DHCP Configuration\nIP address: none\nIPv6: off\n"),
        (AdresSieci { true, false, false, true }));
    // A 169.254 address still counts as an address, so the first flag stays clear; the two middle
    // flags come from that range and from the manual configuration.
    EXPECT_EQ(adresWSieci("Manual Configuration\nIP address: 169.254.12.7\nIPv6: Automatic"),
        (AdresSieci { false, true, true, false }));
}

TEST(BrakujacePorty, WiFiAndEthernetPortsWithoutAService)
{
    EXPECT_EQ(brakujacePorty(fixtureText("networksetup/listallhardwareports.txt"),
                  fixtureText("networksetup/listallnetworkservices.txt")),
        QStringList {});
    // Ethernet is listed with an asterisk, so it is disabled but present and not missing. The
    // Thunderbolt Bridge has no service either, yet is left out because of its kind. That leaves
    // Wi-Fi and the adapter, in the order of the port list.
    EXPECT_EQ(brakujacePorty("Hardware Port: Wi-Fi\nDevice: en0\nHardware Port: Ethernet Adapter "
                             "(en4)\nHardware Port: Thunderbolt Bridge\nHardware Port: Ethernet",
                  "An asterisk (*) denotes that a network service is disabled.\n*Ethernet\n"),
        (QStringList { "Wi-Fi", "Ethernet Adapter (en4)" }));
}

TEST(PosrednikWlaczony, NamesWhereTheProxyIsSet)
{
    const Sekcje wylaczony {
        { "PROXY_WWW", { "Enabled: No\nServer: \nPort: 0", 0 } },
        { "PROXY_URL", { "URL: (null)\nEnabled: No", 0 } },
        { "PROXY_AUTO", { "Auto Proxy Discovery: Off", 0 } },
        { "PROXY_SYSTEM", { fixtureText("scutil/proxy-none.txt"), 0 } },
    };
    EXPECT_EQ(posrednikWlaczony(wylaczony), (Posrednik {}));
    // Sections that were never read count as switched off, so an empty map gives the same result
    // as the full set above.
    EXPECT_EQ(posrednikWlaczony({}), (Posrednik {}));

    Sekcje serwer = wylaczony;
    serwer["PROXY_WWW"].tekst = "Enabled: Yes\nServer: proxy.example.com\nPort: 3128";
    serwer["PROXY_AUTO"].tekst = "Auto Proxy Discovery: On";
    serwer["PROXY_URL"].tekst = "URL: http://wpad.example.com/proxy.pac\nEnabled: Yes";
    // The parts come out as server, script address, then network discovery, although the test sets
    // discovery before the address.
    EXPECT_EQ(posrednikWlaczony(serwer),
        (Posrednik { true,
            " (proxy.example.com, http://wpad.example.com/proxy.pac, ustawienia szukane w "
            "sieci)" }));

    Sekcje wTle = wylaczony;
    // The service's own sections are all off here and only the system-wide one names a script, so
    // the setting is blamed on a background program and no address is quoted.
    wTle["PROXY_SYSTEM"].tekst = "<dictionary> {\n  ProxyAutoConfigURLString : http://x/p.pac\n}";
    EXPECT_EQ(posrednikWlaczony(wTle),
        (Posrednik { true, " (ustawienie narzucone przez program działający w tle)" }));
}

TEST(AdresWSieciDomowej, PrivateLoopbackAndLinkLocal)
{
    for (const char* tak : { "10.0.0.1", "192.168.1.1", "127.0.0.1", "172.16.0.1", "172.31.255.255",
             "::1", "fd00::1", "fe80::1", " 192.168.0.1 " })
        EXPECT_TRUE(adresWSieciDomowej(QString::fromLatin1(tak))) << tak;
    for (const char* nie : { "172.32.0.1", "172.15.0.1", "8.8.8.8", "172.16.0", "2001:db8::1", "" })
        EXPECT_FALSE(adresWSieciDomowej(QString::fromLatin1(nie))) << nie;
}

TEST(PrzekierowaniaStron, RealDomainNamesSentElsewhere)
{
    EXPECT_EQ(przekierowaniaStron("127.0.0.1\tlocalhost\n255.255.255.255\tbroadcasthost\n::1 "
                                  "localhost\n"),
        QStringList {});
    // Only two lines survive. From the first, localhost and the trailing comment are dropped and
    // the letter case is kept; "nas" has no dot, and .local and .test are not public domains. The
    // line commented out as a whole is skipped, while the last one, with the same address, counts
    // and joins its two names into one entry.
    EXPECT_EQ(przekierowaniaStron("0.0.0.0 Ads.Example.com localhost #blokada\n10.0.0.5 nas\n"
                                  "10.0.0.6 printer.local dev.test\n10.211.55.3 a.b.c "
                                  "#prl_hostonly shared\n  # 1.2.3.4 bank.example.com\n"
                                  "1.2.3.4 bank.example.com\tmail.example.com"),
        (QStringList { QString::fromUtf8("Ads.Example.com → 0.0.0.0"),
            QString::fromUtf8("bank.example.com, mail.example.com → 1.2.3.4") }));
}

TEST(PolaczeniaVPN, QuotedNamesAndWhetherConnected)
{
    EXPECT_EQ(polaczeniaVPN(fixtureText("scutil/nc-list-empty.txt")), QList<PolaczenieVPN> {});
    // "Disconnected" contains "connected", so the state has to be matched as a whole word. The
    // third entry never closes its quote and is dropped instead of getting a guessed name.
    EXPECT_EQ(polaczeniaVPN("Available network connection services in the current set "
                            "(*=enabled):\n* (Connected)    6A1B2C3D-0000 VPN (com.example.vpn) "
                            "\"Biuro\"   [VPN:com.example.vpn]\n* (Disconnected) 7B2C-1111 PPP "
                            "--> Modem \"Dom\" [PPP:Modem]\n* (Disconnected) 8C3D \"Zepsuty\n"),
        (QList<PolaczenieVPN> { { "Biuro", true }, { "Dom", false } }));
}

TEST(WartoscMTU, PrefersTheCurrentSetting)
{
    EXPECT_EQ(wartoscMTU(fixtureText("networksetup/getmtu.txt")), 1500);
    // Both numbers are present and differ, so the case shows that 1400 wins; the active value is
    // used only when no current setting is given, as with 9000.
    EXPECT_EQ(wartoscMTU("Active MTU: 1500 (Current Setting: 1400)"), 1400);
    EXPECT_EQ(wartoscMTU("Active MTU: 9000"), 9000);
    EXPECT_EQ(wartoscMTU("en0 is not a valid device"), std::nullopt);
    EXPECT_EQ(wartoscMTU("Current Setting: x"), std::nullopt);
}

TEST(ZnaneSerweryNazw, HoldsTheTableOfPublicResolvers)
{
    // The exact size guards against a lost or doubled entry, so changing the table means changing
    // this number too.
    EXPECT_EQ(znaneSerweryNazw().size(), 54);
    for (const char* adres : { "1.1.1.1", "2606:4700:4700::1001", "2620:fe::fe", "64.6.65.6" })
        EXPECT_TRUE(znaneSerweryNazw().contains(QString::fromLatin1(adres))) << adres;
    EXPECT_FALSE(znaneSerweryNazw().contains("192.168.1.1"));
}

} // namespace
