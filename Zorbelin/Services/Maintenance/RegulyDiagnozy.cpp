/*
 * Turns the readings of one internet check into a diagnosis: entries for the screen, repair steps
 * and an overall verdict. zloz creates a Diagnoza on the stack and runs its checks in a fixed
 * order; each check parses its own sections, may add an entry, and may request steps in one of two
 * sets, ordinary or risky. Four flags carry findings from the early checks to the later ones, so
 * the order is part of the logic. podsumuj runs last: it completes the sets, drops the steps that
 * cannot run on this system, and picks the summary from what is left.
 */
#include "Services/Maintenance/RegulyDiagnozy.h"

#include "Foundation/OV3Plural.h"
#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/ParseryOdczytow.h"
#include "Services/Maintenance/PoleceniaKrokow.h"

#include <QSet>

#include <cmath>

namespace NaprawaInternetu
{

namespace
{

using Stan = StanSprawdzenia;
using Krok = KrokNaprawy;

// Shared by the checks that end as nieznany for want of a tool, which is not the same as a
// failure.
const QString brakNarzedzia
    = QStringLiteral("Na tym Macu nie ma narzędzia do tego sprawdzenia - pomijamy.");

// Accepts a server on the built-in list, one that matches a name from the settings, or one with a
// home network address, which is usually the router itself.
bool znanySerwer(const QString& serwer, const UstawieniaInternetu& ustawienia)
{
    const QString maly = serwer.toLower();
    if (znaneSerweryNazw().contains(maly))
        return true;
    for (const QString& nazwa : ustawienia.znaneNazwySerwerow) {
        const QString znana = nazwa.toLower();
        // The dot in front makes the suffix match whole labels only: with "example.net" in the
        // settings, "dns.example.net" is known but "myexample.net" is not.
        if (maly == znana || maly.endsWith(u'.' + znana))
            return true;
    }
    return adresWSieciDomowej(serwer);
}

// Keeps the requested steps that can actually run for this service and device.
// srodowisko.narzedzia is dereferenced without a test, so it must be set.
QList<Krok> dostepne(const QSet<Krok>& zbior, const OdczytyPolaczenia& odczytane,
    const SrodowiskoInternetu& srodowisko)
{
    QList<Krok> kroki;
    // Goes through the fixed list of steps, not the set, because a QSet has no dependable order;
    // posortowane then settles the final one.
    for (const Krok krok : KrokiNaprawy::names.values()) {
        if (zbior.contains(krok)
            && dostepny(krok, odczytane.usluga, odczytane.urzadzenie, *srodowisko.narzedzia,
                srodowisko.ustawienia))
            kroki.append(krok);
    }
    return KrokiNaprawy::posortowane(kroki);
}

// One diagnosis under way: what was read, the entries written so far, the repair steps
// they call for and the facts that later checks lean on. Each check is one member; zloz runs
// them in the order the screen lists their entries.
struct Diagnoza {
    Diagnoza(const OdczytyPolaczenia& odczytane, const SrodowiskoInternetu& srodowisko)
        : odczytane(odczytane)
        , srodowisko(srodowisko)
    {
    }

    // Both are references, so the readings and the environment must outlive this object.
    const OdczytyPolaczenia& odczytane;
    const SrodowiskoInternetu& srodowisko;
    // Initialised from odczytane, so it has to stay declared after it: members are set up in the
    // order of declaration.
    const Sekcje& odczyty = odczytane.odczyty;
    const bool zarzadzany = odczytane.zarzadzany;

    QList<WpisDiagnozy> wpisy;
    // Sets, because several checks may ask for the same step and it must run and be counted once.
    QSet<Krok> bezpieczne;
    // Kept apart from the steps above all the way to the result, where the summary leaves these to
    // the user's decision.
    QSet<Krok> ryzykowne;
    // Extra lines for display; only the host file check adds to them.
    QStringList doPokazania;

    // True until a ping says otherwise.
    bool internetOdpowiada = true;
    // Found by lacznosc, although its entry is written much later by logowanie; podsumuj lets it
    // override the other verdicts.
    bool siecLogowania = false;
    // Stays false when the lookup tool is absent: an unknown result is not a failure.
    bool nazwyZawodza = false;
    bool stronyZawodza = false;
    // Narrower than stronyZawodza, which is also set when a page fails for another reason; only
    // this one points to the date.
    bool certyfikatOdrzucony = false;

    // A missing section yields the text of a default one, not an error. Where absence has its own
    // meaning, the check has to ask jest first.
    QString tekst(const char* klucz) const
    {
        return odczyty.value(QString::fromLatin1(klucz)).tekst;
    }
    bool jest(const char* klucz) const { return odczyty.contains(QString::fromLatin1(klucz)); }
    void wpis(const char* id, const char* tytul, const QString& wynik, Stan stan)
    {
        // Titles hold Polish letters and need UTF-8; the identifiers are plain ASCII.
        wpisy.append({ QString::fromLatin1(id), QString::fromUtf8(tytul), wynik, stan });
    }
    // Meaningful only after lacznosc, nazwy and strony have run; before that it is false. A wrong
    // clock, a proxy or a login page does not count by itself.
    bool cosZawodzi() const { return !internetOdpowiada || stronyZawodza || nazwyZawodza; }

    void polaczenie();
    void lacznosc();
    void nazwy();
    void podmiana();
    void strony();
    void zegar();
    void dataPoOdrzuconymCertyfikacie();
    void adresMaca();
    void wylaczonePolaczenie();
    void brakujacePolaczenie();
    void posrednikPolaczen();
    void serweryNazw();
    void przekierowania();
    void przechwytywanie();
    void zapora();
    void karta();
    void logowanie();
    void firma();
    DiagnozaInternetu podsumuj();
};

// 1. The connection.
void Diagnoza::polaczenie()
{
    if (odczytane.usluga)
        wpis("polaczenie", "Połączenie",
            QStringLiteral("Mac korzysta z internetu przez połączenie ") + *odczytane.usluga + u'.',
            Stan::ok);
    else
        wpis("polaczenie", "Połączenie",
            QStringLiteral("Nie udało się ustalić, którym połączeniem Mac wychodzi w świat. "
                           "Sprawdź, czy Wi-Fi jest włączone albo czy kabel jest wpięty."),
            Stan::zle);
}

// 2. Reachability. Without a ping that means what ours asks, nothing is known of it,
// and the other rules must not read that as a dead connection.
void Diagnoza::lacznosc()
{
    if (!odczytane.pingDostepny) {
        wpis("ping", "Łączność z internetem", brakNarzedzia, Stan::nieznany);
    } else {
        // ping prints "bytes from" only for a reply that arrived, so a single answer is enough.
        internetOdpowiada = tekst("PING").contains(QStringLiteral("bytes from"));
        if (internetOdpowiada)
            wpis("ping", "Łączność z internetem", QStringLiteral("Internet odpowiada."), Stan::ok);
        else
            wpis("ping", "Łączność z internetem",
                QStringLiteral(
                    "Internet nie odpowiada. Kłopot jest w samym połączeniu, nie w stronach."),
                Stan::zle);
    }
    // Outside the branch on purpose: the login page is recognised from its own reading, with or
    // without a usable ping.
    siecLogowania = siecZLogowaniem(tekst("CAPTIVE"));
}

// 3. Name lookup.
void Diagnoza::nazwy()
{
    // No section at all means that the tool was not there; a section without an answer is a real
    // failure and is handled in the last branch.
    if (!jest("DIG")) {
        wpis("nazwy", "Odnajdywanie stron", brakNarzedzia, Stan::nieznany);
    } else if (maOdpowiedzNazwy(tekst("DIG"))) {
        wpis("nazwy", "Odnajdywanie stron", QStringLiteral("Mac poprawnie odnajduje adresy stron."),
            Stan::ok);
    } else {
        wpis("nazwy", "Odnajdywanie stron",
            QStringLiteral("Mac nie potrafi odnaleźć adresów stron. To najczęściej pamięć adresów "
                           "albo podmienione ustawienia."),
            Stan::zle);
        nazwyZawodza = true;
        bezpieczne.insert(Krok::pamiecAdresow);
    }
}

// 4. A made-up name that got an address.
void Diagnoza::podmiana()
{
    if (jest("DIG_FALSZ") && maOdpowiedzNazwy(tekst("DIG_FALSZ"))) {
        wpis("podmiana", "Podmiana adresów stron",
            QStringLiteral("Nazwa, która nie istnieje, dostała adres. Coś przekierowuje Twoje "
                           "strony - zwykle to ślad programu reklamowego."),
            Stan::zle);
        bezpieczne.insert(Krok::pamiecAdresow);
        if (!zarzadzany)
            ryzykowne.insert(Krok::adresyStronAutomatycznie);
    }
}

// 5. Secure sites.
void Diagnoza::strony()
{
    const WynikTLS tls = wynikTLS(tekst("TLS"));
    if (tls.certyfikat != 0) {
        wpis("strony", "Otwieranie bezpiecznych stron",
            QStringLiteral("Strona odrzuciła zabezpieczenie. Prawie zawsze znaczy to, że zegar "
                           "Maca pokazuje złą datę."),
            Stan::zle);
        stronyZawodza = true;
        certyfikatOdrzucony = true;
    } else if (tls.kod >= 200 && tls.kod <= 399) {
        wpis("strony", "Otwieranie bezpiecznych stron",
            QStringLiteral("Bezpieczne strony otwierają się poprawnie."), Stan::ok);
    } else {
        wpis("strony", "Otwieranie bezpiecznych stron", QStringLiteral("Strona nie otworzyła się."),
            Stan::zle);
        stronyZawodza = true;
    }
}

// 6. The clock.
void Diagnoza::zegar()
{
    const std::optional<double> rozjazd = rozjazdZegara(tekst("ZEGAR"));
    if (!rozjazd) {
        wpis("zegar", "Data i godzina",
            internetOdpowiada
                ? QStringLiteral("Nie udało się zapytać serwera czasu Apple. Sprawdzimy to jeszcze "
                                 "raz po naprawie połączenia.")
                : QStringLiteral(
                    "Nie da się sprawdzić daty, dopóki nie ma połączenia z internetem."),
            Stan::nieznany);
    } else if (const double blad = std::abs(*rozjazd); blad <= 60) {
        wpis("zegar", "Data i godzina", QStringLiteral("Zegar Maca jest dokładny."), Stan::ok);
    } else {
        wpis("zegar", "Data i godzina",
            QStringLiteral("Zegar Maca myli się o ") + opisRozjazdu(blad)
                + QStringLiteral(". Przy złej dacie strony pokazują ostrzeżenia o "
                                 "bezpieczeństwie, a poczta i sklep z programami nie działają."),
            Stan::zle);
        bezpieczne.insert(Krok::dataICzas);
        // More than a full day off. The ordinary step stays requested too, so the user is not left
        // with the risky one alone.
        if (blad > 86400)
            ryzykowne.insert(Krok::ustawGodzineNatychmiast);
    }
}

// 7. A rejected certificate on a network that otherwise works is nearly always the date.
void Diagnoza::dataPoOdrzuconymCertyfikacie()
{
    // A failing lookup or a login page can spoil a secure connection by itself, so the date is
    // suspected only when both are ruled out. No entry is written, and a request already made by
    // zegar is not doubled, because the steps are a set.
    if (certyfikatOdrzucony && !nazwyZawodza && !siecLogowania)
        bezpieczne.insert(Krok::dataICzas);
}

// 8, 9. The address.
void Diagnoza::adresMaca()
{
    // Without this test a missing reading would look like a missing address, since adresWSieci
    // starts from that assumption.
    if (jest("INFO")) {
        const AdresSieci adres = adresWSieci(tekst("INFO"));
        // Tested first, so that a hand-made configuration gets only a notice and this check
        // requests no new address for it, even if the address is missing.
        if (adres.konfiguracjaReczna) {
            wpis("adres", "Adres w sieci",
                QStringLiteral("Adres jest wpisany ręcznie. Nie zmieniamy tego bez Twojej zgody - "
                               "to świadome ustawienie."),
                Stan::uwaga);
        } else if (adres.adresSamoprzypisany || adres.brakAdresu) {
            wpis("adres", "Adres w sieci",
                adres.adresSamoprzypisany
                    ? QStringLiteral("Router nie przydzielił Macowi adresu - Mac nadał sobie "
                                     "zastępczy. Poprosimy o nowy.")
                    : QStringLiteral("Mac nie ma adresu w sieci domowej. Poprosimy router o nowy."),
                Stan::zle);
            // The new address goes together with clearing the ARP table, so that old entries about
            // neighbouring devices do not survive the change.
            bezpieczne.insert(Krok::nowyAdres);
            bezpieczne.insert(Krok::urzadzeniaWSieci);
        } else {
            wpis("adres", "Adres w sieci",
                QStringLiteral("Mac ma poprawny adres, router odpowiada."), Stan::ok);
        }
        // Independent of the branches above: this can add a second entry whatever the state of the
        // address.
        if (adres.ipv6Wylaczone) {
            wpis("ipv6", "Nowszy typ adresów",
                QStringLiteral("Nowszy typ adresów internetowych jest wyłączony. Bez niego część "
                               "stron i usług nie działa."),
                Stan::zle);
            bezpieczne.insert(Krok::nowszeAdresy);
        }
    }
}

// 10. The service switched off.
void Diagnoza::wylaczonePolaczenie()
{
    // Only an explicit "Disabled" counts; a missing or different reading writes nothing.
    if (jest("WLACZONE") && tekst("WLACZONE").contains(QStringLiteral("Disabled"))) {
        wpis("wlaczone", "Połączenie na liście",
            QStringLiteral("Połączenie jest wyłączone w ustawieniach sieci. Włączymy je."),
            Stan::zle);
        bezpieczne.insert(Krok::wlaczPolaczenie);
    }
}

// 11. A card with no service.
void Diagnoza::brakujacePolaczenie()
{
    // A card without a service may be intentional, so it is mentioned only when something fails.
    // This relies on the flags from lacznosc, nazwy and strony.
    if (cosZawodzi()) {
        const QStringList brakujace
            = brakujacePorty(odczytane.kontekst.value(QStringLiteral("PORTY")).tekst,
                odczytane.kontekst.value(QStringLiteral("USLUGI")).tekst);
        if (!brakujace.isEmpty()) {
            wpis("brakujace", "Lista połączeń",
                QStringLiteral("Mac ma kartę ") + brakujace.first()
                    + QStringLiteral(", ale nie ma jej na liście połączeń. Każemy mu wyszukać "
                                     "karty od nowa."),
                Stan::zle);
            bezpieczne.insert(Krok::brakujacePolaczenie);
        }
    }
}

// 12. A proxy.
void Diagnoza::posrednikPolaczen()
{
    if (const Posrednik posrednik = posrednikWlaczony(odczyty); posrednik.wlaczony) {
        // The finding is shown either way; only an unmanaged Mac is offered the step that switches
        // the proxy off.
        if (!zarzadzany) {
            wpis("posrednik", "Pośrednik połączeń",
                QStringLiteral("Coś przekierowuje Twoje strony przez obcy serwer") + posrednik.gdzie
                    + QStringLiteral(". Jeśli nie ustawiał tego Twój informatyk, to ślad "
                                     "niechcianego programu."),
                Stan::zle);
            ryzykowne.insert(Krok::wylaczPosrednika);
        } else {
            wpis("posrednik", "Pośrednik połączeń",
                QStringLiteral("Wszystkie Twoje strony przechodzą przez obcy serwer")
                    + posrednik.gdzie
                    + QStringLiteral(". Tym Makiem zarządza firma lub szkoła - nie zmieniamy "
                                     "tego, zgłoś się do swojego informatyka."),
                Stan::zle);
        }
    }
}

// 13. Name servers set by hand.
void Diagnoza::serweryNazw()
{
    if (jest("SERWERY_NAZW")
        && !tekst("SERWERY_NAZW").contains(QStringLiteral("aren't any DNS Servers"))) {
        QStringList serwery;
        QStringList nieznane;
        for (const QString& linia : linie(tekst("SERWERY_NAZW"))) {
            const QString wpisSerwera = przytnij(linia);
            // An address has a dot or a colon; a line with neither is not a server.
            if (!wpisSerwera.contains(u'.') && !wpisSerwera.contains(u':'))
                continue;
            // All servers are kept besides the unknown ones, because the entry for a fully known
            // list shows every address.
            serwery.append(wpisSerwera);
            if (!znanySerwer(wpisSerwera, srodowisko.ustawienia))
                nieznane.append(wpisSerwera);
        }
        // One unknown server is enough for a warning, which then names only the unknown ones. The
        // step is offered only on an unmanaged Mac; the next branch reports the same finding
        // without addresses or a step. If no server was collected, nothing is written.
        if (!nieznane.isEmpty() && !zarzadzany) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("W połączeniu są wpisane własne serwery odnajdujące strony (")
                    + nieznane.join(QStringLiteral(", "))
                    + QStringLiteral("). Jeśli to nie Twoje ustawienie ani ustawienie firmy, ktoś "
                                     "mógł przekierować Twoje strony."),
                Stan::uwaga);
            ryzykowne.insert(Krok::adresyStronAutomatycznie);
        } else if (!nieznane.isEmpty()) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("W połączeniu są wpisane własne serwery odnajdujące strony. Tym "
                               "Makiem zarządza firma - nie zmieniamy tego."),
                Stan::uwaga);
        } else if (!serwery.isEmpty()) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("Masz wpisane własne serwery (") + serwery.join(QStringLiteral(", "))
                    + QStringLiteral(") - to znane, bezpieczne adresy albo Twój router. Nic tu nie "
                                     "trzeba zmieniać."),
                Stan::ok);
        }
    }
}

// 14. The hosts file.
void Diagnoza::przekierowania()
{
    // Reported for the user to judge; no repair step is requested for the host file.
    if (const QStringList wpisyHosts = przekierowaniaStron(tekst("HOSTS")); !wpisyHosts.isEmpty()) {
        wpis("przekierowania", "Ręczne przekierowania stron",
            QStringLiteral("Na liście przekierowań Maca jest ")
                + ov3Plural(wpisyHosts.size(), QStringLiteral("wpis"), QStringLiteral("wpisy"),
                    QStringLiteral("wpisów"))
                + QStringLiteral(". Taki wpis potrafi zablokować stronę albo pokazać zamiast niej "
                                 "Twoją lokalną kopię. Zorbelin tego nie zmienia - obejrzyj to i "
                                 "usuń tylko to, czego nie rozpoznajesz."),
            Stan::uwaga);
        for (const QString& przekierowanie :
            wpisyHosts.first(std::min<qsizetype>(8, wpisyHosts.size())))
            doPokazania.append(QStringLiteral("Przekierowanie: ") + przekierowanie);
    }
}

// 15. Programs that take the traffic over.
void Diagnoza::przechwytywanie()
{
    const QList<PolaczenieVPN> vpn = polaczeniaVPN(tekst("VPN"));
    // utun is the name macOS gives to tunnel interfaces, so its presence in the route shows
    // traffic going through a VPN or a filter, even one missing from the VPN list.
    const bool tunel = tekst("TRASA").contains(QStringLiteral("utun"));
    if (!vpn.isEmpty() || tunel) {
        QStringList polaczone;
        for (const PolaczenieVPN& polaczenie : vpn) {
            if (polaczenie.polaczone)
                polaczone.append(polaczenie.nazwa);
        }
        // Turned off in the last branch: a VPN that is set up but not connected, with no tunnel in
        // the route, is no finding.
        bool dodany = true;
        if (!polaczone.isEmpty())
            wpis("przechwytywanie", "Programy przechwytujące ruch",
                QStringLiteral("Połączenie przejął program: ")
                    + polaczone.join(QStringLiteral(", "))
                    + QStringLiteral(". Jeśli strony nie działają, wyłącz go na próbę - Zorbelin "
                                     "nie rozłącza Twoich zabezpieczeń."),
                Stan::uwaga);
        else if (tunel)
            wpis("przechwytywanie", "Programy przechwytujące ruch",
                QStringLiteral("Cały ruch idzie przez program ochronny albo VPN. Jeśli strony nie "
                               "działają, wyłącz go na próbę - Zorbelin tego za Ciebie nie zrobi."),
                Stan::uwaga);
        else
            dodany = false;
        // Resetting the routes is risky and makes sense only when a tunnel carries the traffic and
        // the ping has failed, so lacznosc must have run before.
        if (dodany && tunel && !internetOdpowiada)
            ryzykowne.insert(Krok::drogiRuchu);
    }
}

// 16. A firewall that blocks everything.
void Diagnoza::zapora()
{
    // The text is lowered before the search, so the phrase itself must stay in lower case. No step
    // is requested; the entry tells the user where to change the setting.
    if (jest("ZAPORA")
        && tekst("ZAPORA").toLower().contains(QStringLiteral("block all state set to enabled")))
        wpis("zapora", "Zapora",
            QStringLiteral("Zapora Maca blokuje wszystkie połączenia. Wyłącz tę opcję w "
                           "Ustawieniach systemowych, w części Sieć - Zapora. Zorbelin nie "
                           "zmienia Twoich zabezpieczeń."),
            Stan::zle);
}

// 17. The packet size.
void Diagnoza::karta()
{
    if (const std::optional<int> mtu = wartoscMTU(tekst("KARTA"));
        jest("KARTA") && mtu && *mtu != 1500) {
        wpis("karta", "Ustawienia karty sieciowej",
            QStringLiteral("Karta ma inne ustawienie niż fabryczne. Objawia się to stronami, które "
                           "otwierają się w połowie."),
            Stan::zle);
        bezpieczne.insert(Krok::ustawieniaKarty);
    }
}

// 18. A network with a login page.
void Diagnoza::logowanie()
{
    // Uses the flag set in lacznosc. Clearing the name cache is requested because answers given
    // before the login may point to the login page.
    if (siecLogowania) {
        wpis("logowanie", "Sieć z logowaniem",
            QStringLiteral("Ta sieć najpierw żąda zalogowania na swojej stronie (tak działają "
                           "sieci w hotelach i kawiarniach). Otwórz stronę logowania i zaakceptuj "
                           "warunki."),
            Stan::zle);
        bezpieczne.insert(Krok::pamiecAdresow);
    }
}

// 19. A managed Mac.
void Diagnoza::firma()
{
    // Explains to the user why some steps are absent; the withholding itself happens in the checks
    // for name servers, proxy and substituted addresses.
    if (zarzadzany)
        wpis("firma", "Zarządzanie ustawieniami",
            QStringLiteral("Ustawieniami sieci tego Maca zarządza firma lub szkoła. Zorbelin nie "
                           "zmienia tu pośrednika ani serwerów odnajdujących strony - w razie "
                           "kłopotu zgłoś się do swojego informatyka."),
            Stan::uwaga);
}

// The steps every failure calls for, the summary and the log line.
DiagnozaInternetu Diagnoza::podsumuj()
{
    // Something fails but no check found a cause, so a general set is tried: the name cache, a new
    // address and the device table.
    if (bezpieczne.isEmpty() && cosZawodzi())
        bezpieczne.unite({ Krok::pamiecAdresow, Krok::nowyAdres, Krok::urzadzeniaWSieci });
    // Clearing the name cache accompanies any other ordinary step. A clock 90 seconds off
    // therefore gives two steps, dataICzas and pamiecAdresow, if both can run here.
    if (!bezpieczne.isEmpty())
        bezpieczne.insert(Krok::pamiecAdresow);

    DiagnozaInternetu wynik;
    wynik.wpisy = wpisy;
    // Filtering comes after the sets are complete and before counting, so the summary promises
    // only steps that can really be offered.
    wynik.kroki = dostepne(bezpieczne, odczytane, srodowisko);
    wynik.krokiRyzykowne = dostepne(ryzykowne, odczytane, srodowisko);
    const qsizetype bezpiecznych = wynik.kroki.size();
    const qsizetype ryzykownych = wynik.krokiRyzykowne.size();
    // The order of the branches is the order of importance: a login page first, because logging in
    // comes before any repair, then failures by what can be offered for them, then a working
    // connection with something to improve.
    if (siecLogowania) {
        wynik.podsumowanie = QStringLiteral("Ta sieć żąda zalogowania na swojej stronie. Otwórz "
                                            "stronę logowania - to załatwi sprawę.");
        // The verdict is bad even if steps are available; they stay in the result, but the summary
        // points to the login page.
        wynik.stanOgolny = Stan::zle;
    } else if (cosZawodzi() && bezpiecznych > 0) {
        wynik.podsumowanie = QStringLiteral("Znaleźliśmy ")
            + ov3Plural(bezpiecznych, QStringLiteral("rzecz do naprawy"),
                QStringLiteral("rzeczy do naprawy"), QStringLiteral("rzeczy do naprawy"))
            + QStringLiteral(". Kliknij przycisk Napraw to - wszystko naprawimy za jednym podaniem "
                             "hasła.");
        wynik.stanOgolny = Stan::zle;
    } else if (cosZawodzi() && ryzykownych > 0) {
        wynik.podsumowanie = QStringLiteral(
            "Znaleźliśmy kłopot, ale jego naprawa wymaga Twojej decyzji - zobacz niżej.");
        wynik.stanOgolny = Stan::zle;
    } else if (cosZawodzi()) {
        // Nothing is offered below, so nothing is pointed at.
        wynik.podsumowanie = QStringLiteral(
            "Znaleźliśmy kłopot, ale na tym komputerze nie ma narzędzi do jego naprawy.");
        wynik.stanOgolny = Stan::zle;
    } else if (bezpiecznych > 0) {
        wynik.podsumowanie = QStringLiteral("Internet działa. Znaleźliśmy ")
            + ov3Plural(bezpiecznych, QStringLiteral("drobiazg do poprawienia"),
                QStringLiteral("drobiazgi do poprawienia"),
                QStringLiteral("drobiazgów do poprawienia"))
            + QStringLiteral(" - nie musisz nic robić, ale możesz.");
        wynik.stanOgolny = Stan::uwaga;
    } else if (ryzykownych > 0) {
        wynik.podsumowanie = QStringLiteral(
            "Internet działa, ale coś w ustawieniach wymaga Twojej decyzji - zobacz niżej.");
        wynik.stanOgolny = Stan::uwaga;
    } else {
        wynik.podsumowanie = QStringLiteral("Internet działa poprawnie - nic nie wymaga naprawy.");
        wynik.stanOgolny = Stan::ok;
    }
    // The logger is optional; without it the diagnosis is the same.
    if (srodowisko.logger) {
        // A reading that was never made is logged as such, not as the answer it stood in for.
        const auto slowo = [](bool zmierzono, bool b) {
            if (!zmierzono)
                return QStringLiteral("nieznany");
            return b ? QStringLiteral("true") : QStringLiteral("false");
        };
        srodowisko.logger->write(QStringLiteral("INFO"), QStringLiteral("internet"),
            QStringLiteral("Napraw internet: diagnoza gotowa (ping %1, nazwy %2, strony %3, kroki "
                           "%4, ryzykowne %5)")
                .arg(slowo(odczytane.pingDostepny, internetOdpowiada),
                    slowo(jest("DIG"), !nazwyZawodza), slowo(true, !stronyZawodza))
                .arg(bezpiecznych)
                .arg(ryzykownych));
    }
    wynik.wymagaLogowaniaWSieci = siecLogowania;
    wynik.zarzadzanyPrzezFirme = zarzadzany;
    wynik.nazwaUslugi = odczytane.usluga;
    wynik.urzadzenie = odczytane.urzadzenie;
    wynik.doPokazania = doPokazania;
    return wynik;
}

} // namespace

// The object lives only for this call, which satisfies the lifetime its references need. podsumuj
// must come after the last check, because it adds to the sets and reads all the flags.
DiagnozaInternetu zloz(const OdczytyPolaczenia& odczyty, const SrodowiskoInternetu& srodowisko)
{
    Diagnoza diagnoza(odczyty, srodowisko);
    // In the order the screen lists the entries; a later check may read what an earlier one
    // found.
    for (const auto sprawdz :
        { &Diagnoza::polaczenie, &Diagnoza::lacznosc, &Diagnoza::nazwy, &Diagnoza::podmiana,
            &Diagnoza::strony, &Diagnoza::zegar, &Diagnoza::dataPoOdrzuconymCertyfikacie,
            &Diagnoza::adresMaca, &Diagnoza::wylaczonePolaczenie, &Diagnoza::brakujacePolaczenie,
            &Diagnoza::posrednikPolaczen, &Diagnoza::serweryNazw, &Diagnoza::przekierowania,
            &Diagnoza::przechwytywanie, &Diagnoza::zapora, &Diagnoza::karta, &Diagnoza::logowanie,
            &Diagnoza::firma })
        (diagnoza.*sprawdz)();
    return diagnoza.podsumuj();
}

} // namespace NaprawaInternetu
