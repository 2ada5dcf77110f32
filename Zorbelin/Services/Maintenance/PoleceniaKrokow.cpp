/*
 * Builds the shell command of each repair step from a list of pieces. The list is a fixed recipe
 * of literal text, tools and placeholders; polecenie walks through it, puts in the real paths and
 * names, and gives up as a whole if one of them is missing. dostepny builds on that to tell
 * whether a step can be offered at all. Nothing is executed here, and no state is kept between
 * calls.
 */
#include "Services/Maintenance/PoleceniaKrokow.h"

#include "Services/Maintenance/NarzedziaPowloki.h"

namespace NaprawaInternetu
{

namespace
{

// Pieces of a command: text as written, or a tool named by its macOS path.
struct Kawalek {
    // The last three kinds are placeholders whose value is known only when polecenie runs.
    enum class Rodzaj { tekst, narzedzie, usluga, urzadzenie, serwerCzasu };
    Rodzaj rodzaj;
    // Literal text or a macOS tool path, depending on the kind; empty for the placeholders.
    QString tekst;
};

// Pieces are joined with nothing between them, so the literal itself must carry each space, quote
// and semicolon.
Kawalek t(const char* tekst)
{
    return { Kawalek::Rodzaj::tekst, QString::fromLatin1(tekst) };
}

// Takes the path the tool has on macOS as its key; polecenie swaps it for the path found on this
// system.
Kawalek n(const char* macPath)
{
    return { Kawalek::Rodzaj::narzedzie, QString::fromLatin1(macPath) };
}

const Kawalek kUsluga { Kawalek::Rodzaj::usluga, {} };
const Kawalek D { Kawalek::Rodzaj::urzadzenie, {} };
const Kawalek czas { Kawalek::Rodzaj::serwerCzasu, {} };

// Two commands in a row: the signal makes mDNSResponder drop its cache, then dscacheutil clears
// the directory cache. The "|| true" keeps a failed killall from failing the step, so the result
// is that of dscacheutil. There is no trailing separator, so this list has to come last when it is
// joined to another.
QList<Kawalek> oproznienieNazw()
{
    return { n("/usr/bin/killall"), t(" -HUP mDNSResponder 2>/dev/null || true; "),
        n("/usr/bin/dscacheutil"), t(" -flushcache") };
}

// Adding a step means adding a case here: without one the list is empty, and polecenie then
// returns an empty command instead of none.
QList<Kawalek> kawalki(KrokNaprawy krok)
{
    const Kawalek networksetup = n("/usr/sbin/networksetup");
    switch (krok) {
    case KrokNaprawy::dataICzas:
        return { n("/usr/sbin/systemsetup"), t(" -setusingnetworktime on; "), n("/bin/launchctl"),
            t(" kickstart -k system/com.apple.timed") };
    case KrokNaprawy::wlaczPolaczenie:
        // The quotes sit in the neighbouring text pieces, so a service name with spaces stays one
        // argument.
        return { networksetup, t(" -setnetworkserviceenabled '"), kUsluga, t("' on") };
    case KrokNaprawy::brakujacePolaczenie:
        return { networksetup, t(" -detectnewhardware") };
    case KrokNaprawy::nowszeAdresy:
        return { networksetup, t(" -setv6automatic '"), kUsluga, t("'") };
    case KrokNaprawy::ustawieniaKarty:
        return { networksetup, t(" -setMTUAndMediaAutomatically "), D };
    case KrokNaprawy::urzadzeniaWSieci:
        return { n("/usr/sbin/arp"), t(" -a -d") };
    case KrokNaprawy::nowyAdres:
        return { n("/usr/sbin/scutil"), t(" --renew "), D };
    case KrokNaprawy::pamiecAdresow:
        return oproznienieNazw();
    case KrokNaprawy::wylaczPosrednika:
        // Semicolons let each setting be switched off even if the one before it failed. The last
        // text ends with a separator because the cache flush is appended directly after it. The
        // type is spelled out since a bare braced list cannot be an operand of +.
        return QList<Kawalek> { networksetup, t(" -setwebproxystate '"), kUsluga, t("' off; "),
            networksetup, t(" -setsecurewebproxystate '"), kUsluga, t("' off; "), networksetup,
            t(" -setsocksfirewallproxystate '"), kUsluga, t("' off; "), networksetup,
            t(" -setproxyautodiscovery '"), kUsluga, t("' off; "), networksetup,
            t(" -setautoproxystate '"), kUsluga, t("' off >/dev/null 2>&1 || true; ") }
        + oproznienieNazw();
    case KrokNaprawy::adresyStronAutomatycznie:
        // "empty" is networksetup's own keyword for clearing a list; the connection then goes back
        // to the servers the network hands out.
        return QList<Kawalek> { networksetup, t(" -setdnsservers '"), kUsluga, t("' empty; "),
            networksetup, t(" -setsearchdomains '"), kUsluga, t("' empty; ") }
        + oproznienieNazw();
    case KrokNaprawy::drogiRuchu:
        // The order matters: the flush also removes the default route, and the renewed lease
        // afterwards brings it back.
        return { n("/sbin/route"), t(" -n flush; "), n("/usr/sbin/scutil"), t(" --renew "), D };
    case KrokNaprawy::ustawGodzineNatychmiast:
        return { n("/usr/bin/sntp"), t(" -sS -t 5 "), czas };
    }
    return {};
}

} // namespace

// Appends the pieces in order and drops the partial text at the first one that cannot be filled.
// For ustawieniaKarty with the device en0 the result is the path of networksetup, then "
// -setMTUAndMediaAutomatically ", then "en0". A missing service or device matters only to steps
// that use it, so dataICzas can be written without either.
std::optional<QString> polecenie(KrokNaprawy krok, const std::optional<QString>& usluga,
    const std::optional<QString>& urzadzenie, const Platform::ToolPaths& narzedzia,
    const UstawieniaInternetu& ustawienia)
{
    QString wynik;
    for (const Kawalek& kawalek : kawalki(krok)) {
        switch (kawalek.rodzaj) {
        case Kawalek::Rodzaj::tekst:
            wynik += kawalek.tekst;
            break;
        case Kawalek::Rodzaj::narzedzie: {
            const std::optional<QString> sciezka = narzedzie(narzedzia, kawalek.tekst);
            if (!sciezka)
                return std::nullopt;
            wynik += *sciezka;
            break;
        }
        case Kawalek::Rodzaj::usluga:
            if (!usluga)
                return std::nullopt;
            wynik += *usluga;
            break;
        case Kawalek::Rodzaj::urzadzenie:
            if (!urzadzenie)
                return std::nullopt;
            wynik += *urzadzenie;
            break;
        case Kawalek::Rodzaj::serwerCzasu:
            // Stands bare in a command run as root.
            if (!zwyklaNazwaHosta(ustawienia.serwerCzasu))
                return std::nullopt;
            wynik += ustawienia.serwerCzasu;
            break;
        }
    }
    return wynik;
}

bool dostepny(KrokNaprawy krok, const std::optional<QString>& usluga,
    const std::optional<QString>& urzadzenie, const Platform::ToolPaths& narzedzia,
    const UstawieniaInternetu& ustawienia)
{
    // The tool list comes from KrokiNaprawy, separately from the recipe in kawalki, so the two
    // have to be kept in step. Building the command afterwards catches what this loop cannot see:
    // a missing service or device name, or an unsuitable time server.
    for (const QString& macPath : KrokiNaprawy::narzedzia(krok)) {
        if (!narzedzieWykonywalne(narzedzia, macPath))
            return false;
    }
    return polecenie(krok, usluga, urzadzenie, narzedzia, ustawienia).has_value();
}

} // namespace NaprawaInternetu
