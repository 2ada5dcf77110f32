/*
 * Checks what each repair step of the internet tool becomes: the shell command text, the cases in
 * which there is none, and the sorting, naming and risk marks of the steps. polecenie builds the
 * text from a step, an optional service name, an optional device name, the tool paths and the
 * settings; dostepny takes the same inputs and also asks whether the tools can be executed. Two
 * parameterised suites hold tables of cases, while the plain tests alter the fake tools or
 * settings to reach the refusals. The last two tests cover equality of diagnosis rows and the host
 * name check.
 */
#include "Models/KrokNaprawy.h"
#include "Models/WpisDiagnozy.h"
#include "Services/Maintenance/PoleceniaKrokow.h"

#include "MacTools.h"

#include <gtest/gtest.h>

namespace
{

using NaprawaInternetu::dostepny;
using NaprawaInternetu::polecenie;
using K = KrokNaprawy;

// The service name and the device name are separate inputs, and a step needs at most one of them.
// brak stands for a name that is not known, which is different from an empty one.
const std::optional<QString> wifi = QStringLiteral("Wi-Fi");
const std::optional<QString> en0 = QStringLiteral("en0");
const std::optional<QString> brak;

// Fixes the time server, so that the expected sntp command does not change with the default
// settings.
UstawieniaInternetu ustawienia()
{
    UstawieniaInternetu u = UstawieniaInternetu::domyslne();
    u.serwerCzasu = QStringLiteral("time.example.com");
    return u;
}

struct Polecenie {
    K krok;
    const char* oczekiwane;
};

class PolecenieKroku : public testing::TestWithParam<Polecenie>
{
};

TEST_P(PolecenieKroku, IsTheWholeCommandWithTheToolsAtTheirMacPlaces)
{
    // Every step gets both names here, so this also shows that a step ignores the one it has no
    // use for: arp -a -d contains neither.
    const auto tools = macTools();
    EXPECT_EQ(polecenie(GetParam().krok, wifi, en0, *tools, ustawienia()),
        QString::fromUtf8(GetParam().oczekiwane));
}

// Parts joined with a semicolon run whether or not the part before succeeded, so the status of the
// whole line is that of its last part. The proxy and DNS steps end with the same two commands as
// pamiecAdresow, and a change to that step has to be made in all three rows.
INSTANTIATE_TEST_SUITE_P(KazdyKrok, PolecenieKroku,
    testing::Values(
        Polecenie { K::dataICzas,
            "/usr/sbin/systemsetup -setusingnetworktime on; /bin/launchctl kickstart -k "
            "system/com.apple.timed" },
        Polecenie {
            K::wlaczPolaczenie, "/usr/sbin/networksetup -setnetworkserviceenabled 'Wi-Fi' on" },
        Polecenie { K::brakujacePolaczenie, "/usr/sbin/networksetup -detectnewhardware" },
        Polecenie { K::nowszeAdresy, "/usr/sbin/networksetup -setv6automatic 'Wi-Fi'" },
        Polecenie { K::ustawieniaKarty, "/usr/sbin/networksetup -setMTUAndMediaAutomatically en0" },
        Polecenie { K::urzadzeniaWSieci, "/usr/sbin/arp -a -d" },
        Polecenie { K::nowyAdres, "/usr/sbin/scutil --renew en0" },
        Polecenie { K::pamiecAdresow,
            "/usr/bin/killall -HUP mDNSResponder 2>/dev/null || true; /usr/bin/dscacheutil "
            "-flushcache" },
        Polecenie { K::wylaczPosrednika,
            "/usr/sbin/networksetup -setwebproxystate 'Wi-Fi' off; /usr/sbin/networksetup "
            "-setsecurewebproxystate 'Wi-Fi' off; /usr/sbin/networksetup "
            "-setsocksfirewallproxystate 'Wi-Fi' off; /usr/sbin/networksetup "
            "-setproxyautodiscovery 'Wi-Fi' off; /usr/sbin/networksetup -setautoproxystate "
            "'Wi-Fi' off >/dev/null 2>&1 || true; /usr/bin/killall -HUP mDNSResponder "
            "2>/dev/null || true; /usr/bin/dscacheutil -flushcache" },
        Polecenie { K::adresyStronAutomatycznie,
            "/usr/sbin/networksetup -setdnsservers 'Wi-Fi' empty; /usr/sbin/networksetup "
            "-setsearchdomains 'Wi-Fi' empty; /usr/bin/killall -HUP mDNSResponder 2>/dev/null "
            "|| true; /usr/bin/dscacheutil -flushcache" },
        Polecenie { K::drogiRuchu, "/sbin/route -n flush; /usr/sbin/scutil --renew en0" },
        Polecenie { K::ustawGodzineNatychmiast, "/usr/bin/sntp -sS -t 5 time.example.com" }));

TEST(KrokNaprawy, CommandNamesEachToolWhereThisSystemHasIt)
{
    // Only the three tools inserted below have a path, and none of them is at its usual Mac place.
    FakeToolPaths tools;
    tools.tools.insert("/usr/sbin/networksetup", "/opt/test tools/networksetup");
    tools.tools.insert("/sbin/route", "/opt/bin/route");
    tools.tools.insert("/usr/sbin/scutil", "/opt/bin/scutil");
    // A path with a space has to be quoted, or the shell would split it and look for a program
    // called /opt/test.
    EXPECT_EQ(polecenie(K::nowszeAdresy, wifi, en0, tools, ustawienia()),
        "'/opt/test tools/networksetup' -setv6automatic 'Wi-Fi'");
    EXPECT_EQ(polecenie(K::drogiRuchu, wifi, en0, tools, ustawienia()),
        "/opt/bin/route -n flush; /opt/bin/scutil --renew en0");
    // Never the macOS path of a tool this system lacks: it may be another program here.
    EXPECT_EQ(polecenie(K::urzadzeniaWSieci, wifi, en0, tools, ustawienia()), std::nullopt);
    // One unknown tool is enough to withhold the whole command, even one whose failure the command
    // would ignore with || true.
    EXPECT_EQ(polecenie(K::pamiecAdresow, wifi, en0, tools, ustawienia()), std::nullopt);
}

TEST(KrokNaprawy, CommandNeedsTheNameItIsWrittenWith)
{
    const auto tools = macTools();
    // Each step is tried without the service, without the device and without both. A command must
    // exist exactly when the missing name is not the one reported by potrzeba: drogiRuchu is
    // written from en0 alone, but not from Wi-Fi alone.
    for (const K krok : KrokiNaprawy::names.values()) {
        const KrokiNaprawy::Potrzeba potrzeba = KrokiNaprawy::potrzeba(krok);
        // Names the step in a failure message, which otherwise would not tell the passes of the
        // loop apart.
        SCOPED_TRACE(KrokiNaprawy::names.rawValue(krok).toStdString());
        EXPECT_EQ(polecenie(krok, brak, en0, *tools, ustawienia()).has_value(),
            potrzeba != KrokiNaprawy::Potrzeba::usluga);
        EXPECT_EQ(polecenie(krok, wifi, brak, *tools, ustawienia()).has_value(),
            potrzeba != KrokiNaprawy::Potrzeba::urzadzenie);
        EXPECT_EQ(polecenie(krok, brak, brak, *tools, ustawienia()).has_value(),
            potrzeba == KrokiNaprawy::Potrzeba::nic);
    }
    // Exactly the four steps of the service and the three of the device.
    int uslugi = 0;
    int urzadzenia = 0;
    for (const K krok : KrokiNaprawy::names.values()) {
        // A comparison adds 0 or 1, so each sum is a count of steps. The loop above only compares
        // polecenie with potrzeba; these totals also catch a change made to both.
        uslugi += KrokiNaprawy::potrzeba(krok) == KrokiNaprawy::Potrzeba::usluga;
        urzadzenia += KrokiNaprawy::potrzeba(krok) == KrokiNaprawy::Potrzeba::urzadzenie;
    }
    EXPECT_EQ(uslugi, 4);
    EXPECT_EQ(urzadzenia, 3);
    // Only an absent name withholds the command. An empty one is written as '' so that the
    // argument keeps its place and "on" is not read as the service name.
    EXPECT_EQ(polecenie(K::wlaczPolaczenie, QString(), brak, *tools, ustawienia()),
        "/usr/sbin/networksetup -setnetworkserviceenabled '' on");
}

TEST(KrokNaprawy, TimeServerThatIsNoPlainHostNameWritesNoRootCommand)
{
    const auto tools = macTools();
    UstawieniaInternetu u = ustawienia();
    // Unquoted, the semicolon would end the sntp command and start a second one in the same shell.
    // The step gives no command at all instead of a quoted name.
    u.serwerCzasu = QStringLiteral("time.example.com; rm -rf /");
    // This step needs neither name and its tool is present, so the server name is the only
    // possible reason for the refusal.
    EXPECT_EQ(polecenie(K::ustawGodzineNatychmiast, brak, brak, *tools, u), std::nullopt);
    EXPECT_FALSE(dostepny(K::ustawGodzineNatychmiast, brak, brak, *tools, u));
}

// brakujace lists the tool paths to leave out, separated by spaces; an empty text means that every
// tool is there. The two flags say which names are known.
struct Dostepnosc {
    const char* brakujace;
    K krok;
    bool zUsluga;
    bool zUrzadzeniem;
    bool oczekiwane;
};

class DostepnyKrok : public testing::TestWithParam<Dostepnosc>
{
};

TEST_P(DostepnyKrok, NeedsEveryToolAndItsName)
{
    const Dostepnosc& c = GetParam();
    // Skipping empty parts turns the empty text into an empty list instead of a list with one
    // empty path.
    const auto tools = macTools(QString::fromLatin1(c.brakujace).split(u' ', Qt::SkipEmptyParts));
    EXPECT_EQ(dostepny(c.krok, c.zUsluga ? wifi : brak, c.zUrzadzeniem ? en0 : brak, *tools,
                  ustawienia()),
        c.oczekiwane);
}

// The rows change one condition at a time. wylaczPosrednika turns from false to true when the
// service replaces the device, and turns false again when dscacheutil is gone although both names
// are known.
INSTANTIATE_TEST_SUITE_P(Przypadki, DostepnyKrok,
    testing::Values(Dostepnosc { "", K::ustawGodzineNatychmiast, false, false, true },
        Dostepnosc { "/usr/bin/sntp", K::ustawGodzineNatychmiast, true, true, false },
        Dostepnosc { "", K::ustawieniaKarty, true, false, false },
        Dostepnosc { "", K::drogiRuchu, false, true, true },
        Dostepnosc { "/sbin/route", K::drogiRuchu, true, true, false },
        Dostepnosc { "", K::wylaczPosrednika, false, true, false },
        Dostepnosc { "", K::wylaczPosrednika, true, false, true },
        Dostepnosc { "/bin/launchctl", K::dataICzas, true, true, false },
        Dostepnosc { "/usr/bin/killall", K::pamiecAdresow, true, true, false },
        // The proxy step flushes the name cache too; a system without that tool cannot.
        Dostepnosc { "/usr/bin/dscacheutil", K::wylaczPosrednika, true, true, false }));

TEST(KrokNaprawy, ToolThatIsNoExecutableFileMakesItUnavailable)
{
    const auto tools = macTools();
    // The path stays known and only the executable mark goes. The command can therefore still be
    // written, while dostepny must say no.
    tools->executables.remove("/usr/sbin/arp");
    EXPECT_TRUE(polecenie(K::urzadzeniaWSieci, brak, brak, *tools, ustawienia()).has_value());
    EXPECT_FALSE(dostepny(K::urzadzeniaWSieci, brak, brak, *tools, ustawienia()));
}

TEST(KrokNaprawy, NoStepIsAvailableWithTheToolsOfThisSystem)
{
    // Both names are given and the default settings hold a plain time server name, so only the
    // tools can make the answer false.
    const Platform::LinuxToolPaths tools;
    for (const K krok : KrokiNaprawy::names.values())
        EXPECT_FALSE(dostepny(krok, wifi, en0, tools, UstawieniaInternetu::domyslne()))
            << KrokiNaprawy::names.rawValue(krok).toStdString();
}

TEST(KrokNaprawy, SortsStablyByItsOrderKey)
{
    // The input is deliberately out of order, so returning it unchanged would fail.
    EXPECT_EQ(KrokiNaprawy::posortowane({ K::pamiecAdresow, K::dataICzas, K::wylaczPosrednika }),
        (QList<K> { K::wylaczPosrednika, K::dataICzas, K::pamiecAdresow }));
    EXPECT_EQ(KrokiNaprawy::posortowane({ K::nowyAdres, K::drogiRuchu }),
        (QList<K> { K::drogiRuchu, K::nowyAdres }));
    const auto katalog = KrokiNaprawy::names.values();
    const QList<K> wszystkie(katalog.begin(), katalog.end());
    // The full catalogue pins the place of every step. A new step has to be added here as well,
    // and drogiRuchu has to stay ahead of nowyAdres.
    EXPECT_EQ(KrokiNaprawy::posortowane(wszystkie),
        (QList<K> { K::wylaczPosrednika, K::adresyStronAutomatycznie, K::ustawGodzineNatychmiast,
            K::dataICzas, K::wlaczPolaczenie, K::brakujacePolaczenie, K::nowszeAdresy,
            K::ustawieniaKarty, K::urzadzeniaWSieci, K::drogiRuchu, K::nowyAdres,
            K::pamiecAdresow }));
}

TEST(KrokNaprawy, RawValueIsTheExactCaseName)
{
    EXPECT_EQ(KrokiNaprawy::names.fromRaw(u"drogiRuchu"), K::drogiRuchu);
    // The lookup is case-sensitive: one capital letter gives no step rather than the nearest one.
    EXPECT_EQ(KrokiNaprawy::names.fromRaw(u"DrogiRuchu"), std::nullopt);
    EXPECT_EQ(KrokiNaprawy::names.fromRaw(u""), std::nullopt);
    EXPECT_EQ(KrokiNaprawy::names.rawValue(K::ustawGodzineNatychmiast), "ustawGodzineNatychmiast");
}

TEST(KrokNaprawy, FourStepsAreRisky)
{
    QList<K> ryzykowne;
    for (const K krok : KrokiNaprawy::names.values()) {
        if (KrokiNaprawy::ryzykowny(krok))
            ryzykowne.append(krok);
    }
    // The expected list follows the catalogue, not the sort order: drogiRuchu comes before
    // ustawGodzineNatychmiast here but after it in posortowane.
    EXPECT_EQ(ryzykowne,
        (QList<K> { K::wylaczPosrednika, K::adresyStronAutomatycznie, K::drogiRuchu,
            K::ustawGodzineNatychmiast }));
}

TEST(WpisDiagnozy, RowsWithOneIdButAnotherFindingDiffer)
{
    const WpisDiagnozy a { "ping", "Internet", "Działa.", StanSprawdzenia::ok };
    WpisDiagnozy b = a;
    EXPECT_EQ(a, b);
    // Only the finding changes while the id stays "ping", so an equality that compared ids alone
    // would miss the new result.
    b.wynik = "Nie odpowiada.";
    EXPECT_NE(a, b);
}

TEST(UstawieniaInternetu, EveryHostIsAPlainHostName)
{
    const UstawieniaInternetu& u = UstawieniaInternetu::domyslne();
    // All hosts from the default settings go through the same check, because a name that failed it
    // would leave a step without its command, as with the time server above.
    for (const QString& host : QStringList { u.hostSondyPortalu, u.hostTestuNazw,
                                   u.nazwaNieistniejaca, u.hostTestuTLS, u.serwerCzasu }
            + u.znaneNazwySerwerow)
        EXPECT_TRUE(zwyklaNazwaHosta(host)) << host.toStdString();
    EXPECT_EQ(u.znaneNazwySerwerow.size(), 8);
    // Each name breaks one rule: empty, a space, a semicolon, a leading hyphen that a tool could
    // take for an option, an empty label, shell substitution, and a closing dot. The last is
    // refused although DNS itself allows it.
    for (const char* zla : { "", "a b.com", "x.com;id", "-a.com", "a..com", "$(id).com", "a.com." })
        EXPECT_FALSE(zwyklaNazwaHosta(QString::fromLatin1(zla))) << zla;
}

} // namespace
