/*
 * Builds the shell items that read the state of the connection, runs them and picks the service to
 * examine. odczytajPolaczenie() works in two rounds: the first script lists services and
 * interfaces, badanePolaczenie() chooses a service and device from that, and the second script
 * reads the connection with items for them. Commands are assembled with Polecenie, which replaces
 * the whole command by a failing one when a piece is unusable. Sections are later read by the item
 * keys, so a key changed here must be changed at its readers.
 */
#include "Services/Maintenance/OdczytyPolaczenia.h"

#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/BezpieczneNazwy.h"
#include "Services/Maintenance/NarzedziaPowloki.h"
#include "Services/Maintenance/OdczytPowloki.h"

namespace NaprawaInternetu
{

namespace
{

// Pieces of one command line: tools by their macOS path, everything else as written.
class Polecenie
{
public:
    explicit Polecenie(const SrodowiskoInternetu& srodowisko)
        : srodowisko_(srodowisko)
    {
    }
    Polecenie& tool(const char* macPath)
    {
        return word(narzedzie(*srodowisko_.narzedzia, QString::fromLatin1(macPath)));
    }
    // A tool of this system that takes options of its own, by its own name.
    Polecenie& ownTool(const char* nazwa)
    {
        return word(wlasneNarzedzie(*srodowisko_.narzedzia, QString::fromLatin1(nazwa)));
    }
    Polecenie& text(const QString& tekst)
    {
        tekst_ += tekst;
        return *this;
    }
    Polecenie& host(const QString& nazwa)
    {
        // The name goes into the line unquoted, so one that is not plain voids the whole command;
        // the text appended below is then ignored by done().
        if (!zwyklaNazwaHosta(nazwa))
            brak_ = true;
        tekst_ += nazwa;
        return *this;
    }
    // A tool this system lacks leaves its item's label with a status the shell gives a
    // missing command, and no path for the shell to look up.
    QString done() const { return brak_ ? QStringLiteral("exit 127") : tekst_; }

private:
    Polecenie& word(const std::optional<QString>& sciezka)
    {
        if (!sciezka)
            brak_ = true;
        else
            tekst_ += *sciezka;
        return *this;
    }

    // Held by reference, so a Polecenie must not outlive the environment it was made from.
    const SrodowiskoInternetu& srodowisko_;
    QString tekst_;
    // Set once and never reset: one unusable piece is enough, however many good ones follow.
    bool brak_ = false;
};

PozycjaSkryptu pozycja(const char* klucz, const Polecenie& polecenie)
{
    return { QString::fromLatin1(klucz), polecenie.done() };
}

Polecenie ping(const SrodowiskoInternetu& s)
{
    // pingDostepny() tests the same two tools and has to change together with this choice, since
    // it decides whether the PING section is believed.
    if (narzedzie(*s.narzedzia, QStringLiteral("/sbin/ping")))
        return Polecenie(s).tool("/sbin/ping").text(" -c 2 -t 4 1.1.1.1");
    // The same two packets within the same 4 s: this ping's -t is the packets' time to live,
    // its -w the deadline of the whole run.
    return Polecenie(s).ownTool("ping").text(" -c 2 -w 4 1.1.1.1");
}

Polecenie dig(const SrodowiskoInternetu& s, const QString& host)
{
    return Polecenie(s).tool("/usr/bin/dig").text(" +short +time=2 +tries=1 ").host(host);
}

Polecenie tls(const SrodowiskoInternetu& s)
{
    // The page body is thrown away and only two numbers are printed, such as 200 0: the HTTP
    // status and curl's certificate check, where 0 means verified. The 8 second cap keeps a dead
    // connection from holding up the script.
    return Polecenie(s)
        .tool("/usr/bin/curl")
        .text(" -sS -m 8 -o /dev/null -w '%{http_code} %{ssl_verify_result}\\n' https://")
        .host(s.ustawienia.hostTestuTLS)
        .text("/");
}

QString tekstSekcji(const Sekcje& sekcje, const char* klucz)
{
    // A key with no section gives an empty text, the same as a command that printed nothing.
    return sekcje.value(QString::fromLatin1(klucz)).tekst;
}

} // namespace

QList<PozycjaSkryptu> skryptPodstawowy(const SrodowiskoInternetu& s)
{
    using P = Polecenie;
    return {
        pozycja("NWI", P(s).tool("/usr/sbin/scutil").text(" --nwi")),
        pozycja("KOLEJNOSC", P(s).tool("/usr/sbin/networksetup").text(" -listnetworkserviceorder")),
        pozycja("USLUGI", P(s).tool("/usr/sbin/networksetup").text(" -listallnetworkservices")),
        pozycja("PORTY", P(s).tool("/usr/sbin/networksetup").text(" -listallhardwareports")),
        pozycja("MDM", P(s).tool("/usr/bin/profiles").text(" status -type enrollment")),
    };
}

QList<PozycjaSkryptu> skryptPolaczenia(const SrodowiskoInternetu& s,
    const std::optional<QString>& usluga, const std::optional<QString>& urzadzenie)
{
    using P = Polecenie;
    const UstawieniaInternetu& u = s.ustawienia;
    // The hosts path is added as free text and so has to be quoted explicitly. TRASA names two
    // tools, and lacking either one voids the whole pipeline.
    QList<PozycjaSkryptu> pozycje {
        pozycja("PING", ping(s)),
        pozycja("HOSTS",
            P(s).tool("/usr/bin/grep")
                .text(" -vE '^[[:space:]]*#|^[[:space:]]*$' ")
                .text(slowoPowloki(s.plikSystemowy(QStringLiteral("/etc/hosts"))))),
        pozycja("TRASA",
            P(s).tool("/usr/sbin/netstat").text(" -rn | ").tool("/usr/bin/grep").text(" default")),
        pozycja("VPN", P(s).tool("/usr/sbin/scutil").text(" --nc list")),
        pozycja("PROXY_SYSTEM", P(s).tool("/usr/sbin/scutil").text(" --proxy")),
        pozycja("ZAPORA",
            P(s).tool("/usr/libexec/ApplicationFirewall/socketfilterfw").text(" --getblockall")),
        pozycja("CAPTIVE",
            P(s).tool("/usr/bin/curl")
                .text(" -sS -m 8 http://")
                .host(u.hostSondyPortalu)
                .text("/hotspot-detect.html")),
    };
    // Without dig or sntp the check is not made at all, rather than reported as failed.
    if (narzedzieWykonywalne(*s.narzedzia, QStringLiteral("/usr/bin/dig"))) {
        pozycje.append(pozycja("DIG", dig(s, u.hostTestuNazw)));
        pozycje.append(pozycja("DIG_FALSZ", dig(s, u.nazwaNieistniejaca)));
    }
    // TLS has no such test: without a path for curl the item stays in the script and ends with
    // status 127.
    pozycje.append(pozycja("TLS", tls(s)));
    if (narzedzieWykonywalne(*s.narzedzia, QStringLiteral("/usr/bin/sntp")))
        pozycje.append(
            pozycja("ZEGAR", P(s).tool("/usr/bin/sntp").text(" -t 4 ").host(u.serwerCzasu)));
    if (usluga && bezpiecznaNazwa(*usluga)) {
        // The name is put between quotes without escaping, which relies on bezpiecznaNazwa() to
        // keep out a single quote.
        const QString S = u'\'' + *usluga + u'\'';
        for (const auto& [klucz, opcja] :
            std::initializer_list<std::pair<const char*, const char*>> {
                { "INFO", " -getinfo " },
                { "WLACZONE", " -getnetworkserviceenabled " },
                { "PROXY_WWW", " -getwebproxy " },
                { "PROXY_BEZP", " -getsecurewebproxy " },
                { "PROXY_SOCKS", " -getsocksfirewallproxy " },
                { "PROXY_URL", " -getautoproxyurl " },
                { "PROXY_AUTO", " -getproxyautodiscovery " },
                { "SERWERY_NAZW", " -getdnsservers " },
            })
            pozycje.append(pozycja(klucz, P(s).tool("/usr/sbin/networksetup").text(opcja).text(S)));
    }
    // The device stands unquoted in the command, so the check has to rule out spaces and shell
    // characters.
    if (urzadzenie && bezpieczneUrzadzenie(*urzadzenie))
        pozycje.append(pozycja(
            "KARTA", P(s).tool("/usr/sbin/networksetup").text(" -getMTU ").text(*urzadzenie)));
    return pozycje;
}

QList<PozycjaSkryptu> skryptPotwierdzenia(const SrodowiskoInternetu& s)
{
    QList<PozycjaSkryptu> pozycje { pozycja("PING", ping(s)) };
    if (narzedzieWykonywalne(*s.narzedzia, QStringLiteral("/usr/bin/dig")))
        pozycje.append(pozycja("DIG", dig(s, s.ustawienia.hostTestuNazw)));
    pozycje.append(pozycja("TLS", tls(s)));
    return pozycje;
}

std::pair<std::optional<QString>, std::optional<QString>> badanePolaczenie(
    const QList<WpisKolejnosci>& kolejnosc, const std::optional<QString>& aktywne)
{
    const WpisKolejnosci* wybrany = nullptr;
    // With the order Ethernet on en5, Wi-Fi on en0, an active en0 picks Wi-Fi; an active utun3
    // matches no entry, and the fallback below takes Ethernet as the first with a device.
    if (aktywne) {
        for (const WpisKolejnosci& wpis : kolejnosc) {
            if (wpis.urzadzenie == *aktywne) {
                wybrany = &wpis;
                break;
            }
        }
    }
    if (!wybrany) {
        for (const WpisKolejnosci& wpis : kolejnosc) {
            if (!wpis.urzadzenie.isEmpty()) {
                wybrany = &wpis;
                break;
            }
        }
    }
    if (!wybrany)
        return {};
    // Name and device are judged apart: a service with an unsafe name can still give its device,
    // and the second script then leaves out only the items that need the name.
    std::optional<QString> usluga;
    if (wybrany->usluga && bezpiecznaNazwa(*wybrany->usluga))
        usluga = wybrany->usluga;
    std::optional<QString> urzadzenie;
    if (bezpieczneUrzadzenie(wybrany->urzadzenie))
        urzadzenie = wybrany->urzadzenie;
    return { usluga, urzadzenie };
}

bool pingDostepny(const SrodowiskoInternetu& s)
{
    return narzedzie(*s.narzedzia, QStringLiteral("/sbin/ping"))
        || wlasneNarzedzie(*s.narzedzia, QStringLiteral("ping"));
}

OdczytyPolaczenia odczytajPolaczenie(const SrodowiskoInternetu& srodowisko)
{
    if (srodowisko.logger)
        srodowisko.logger->write(QStringLiteral("INFO"), QStringLiteral("internet"),
            QStringLiteral("Napraw internet: start diagnozy"));
    OdczytyPolaczenia wynik;
    const auto uruchom = [&](const QList<PozycjaSkryptu>& pozycje) {
        // Each script gets its own token, used both to write its markers and to find them again.
        const QString znacznik = nowyZnacznik();
        return sekcje(odczyt(skrypt(pozycje, znacznik), srodowisko), znacznik);
    };
    wynik.kontekst = uruchom(skryptPodstawowy(srodowisko));
    // The first script has to be finished by now, as its listings decide which service and device
    // items the second one contains. When neither is found, the second script runs without those
    // items.
    const auto [usluga, urzadzenie]
        = badanePolaczenie(poloczeniaZKolejnosci(tekstSekcji(wynik.kontekst, "KOLEJNOSC")),
            aktywneUrzadzenie(tekstSekcji(wynik.kontekst, "NWI")));
    wynik.usluga = usluga;
    wynik.urzadzenie = urzadzenie;
    // If the reading failed, the text is empty and the Mac counts as not managed.
    wynik.zarzadzany
        = tekstSekcji(wynik.kontekst, "MDM").contains(QStringLiteral("MDM enrollment: Yes"));
    wynik.pingDostepny = pingDostepny(srodowisko);
    wynik.odczyty = uruchom(skryptPolaczenia(srodowisko, usluga, urzadzenie));
    return wynik;
}

} // namespace NaprawaInternetu
