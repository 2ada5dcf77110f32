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

using S = StanSprawdzenia;
using K = KrokNaprawy;

const QString brakNarzedzia
    = QStringLiteral("Na tym Macu nie ma narzędzia do tego sprawdzenia - pomijamy.");

bool znanySerwer(const QString& serwer, const UstawieniaInternetu& ustawienia)
{
    const QString maly = serwer.toLower();
    if (znaneSerweryNazw().contains(maly))
        return true;
    for (const QString& nazwa : ustawienia.znaneNazwySerwerow) {
        const QString znana = nazwa.toLower();
        if (maly == znana || maly.endsWith(u'.' + znana))
            return true;
    }
    return adresWSieciDomowej(serwer);
}

QList<K> dostepne(const QSet<K>& zbior, const OdczytyPolaczenia& o, const SrodowiskoInternetu& s)
{
    QList<K> kroki;
    for (const K krok : KrokiNaprawy::names.values()) {
        if (zbior.contains(krok)
            && dostepny(krok, o.usluga, o.urzadzenie, *s.narzedzia, s.ustawienia))
            kroki.append(krok);
    }
    return KrokiNaprawy::posortowane(kroki);
}

} // namespace

DiagnozaInternetu zloz(const OdczytyPolaczenia& o, const SrodowiskoInternetu& srodowisko)
{
    const Sekcje& odczyty = o.odczyty;
    const auto tekst
        = [&](const char* klucz) { return odczyty.value(QString::fromLatin1(klucz)).tekst; };
    const auto jest
        = [&](const char* klucz) { return odczyty.contains(QString::fromLatin1(klucz)); };
    const bool zarzadzany = o.zarzadzany;

    QList<WpisDiagnozy> wpisy;
    QSet<K> bezpieczne;
    QSet<K> ryzykowne;
    QStringList doPokazania;
    const auto wpis = [&](const char* id, const char* tytul, const QString& wynik, S stan) {
        wpisy.append({ QString::fromLatin1(id), QString::fromUtf8(tytul), wynik, stan });
    };

    // 1. The connection.
    if (o.usluga)
        wpis("polaczenie", "Połączenie",
            QStringLiteral("Mac korzysta z internetu przez połączenie ") + *o.usluga + u'.', S::ok);
    else
        wpis("polaczenie", "Połączenie",
            QStringLiteral("Nie udało się ustalić, którym połączeniem Mac wychodzi w świat. "
                           "Sprawdź, czy Wi-Fi jest włączone albo czy kabel jest wpięty."),
            S::zle);

    // 2. Reachability. Without a ping that means what ours asks, nothing is known of it,
    // and the other rules must not read that as a dead connection.
    bool internetOdpowiada = true;
    if (!o.pingDostepny) {
        wpis("ping", "Łączność z internetem", brakNarzedzia, S::nieznany);
    } else {
        internetOdpowiada = tekst("PING").contains(QStringLiteral("bytes from"));
        if (internetOdpowiada)
            wpis("ping", "Łączność z internetem", QStringLiteral("Internet odpowiada."), S::ok);
        else
            wpis("ping", "Łączność z internetem",
                QStringLiteral(
                    "Internet nie odpowiada. Kłopot jest w samym połączeniu, nie w stronach."),
                S::zle);
    }
    const bool siecLogowania = siecZLogowaniem(tekst("CAPTIVE"));

    // 3. Name lookup.
    bool nazwyZawodza = false;
    if (!jest("DIG")) {
        wpis("nazwy", "Odnajdywanie stron", brakNarzedzia, S::nieznany);
    } else if (maOdpowiedzNazwy(tekst("DIG"))) {
        wpis("nazwy", "Odnajdywanie stron", QStringLiteral("Mac poprawnie odnajduje adresy stron."),
            S::ok);
    } else {
        wpis("nazwy", "Odnajdywanie stron",
            QStringLiteral("Mac nie potrafi odnaleźć adresów stron. To najczęściej pamięć adresów "
                           "albo podmienione ustawienia."),
            S::zle);
        nazwyZawodza = true;
        bezpieczne.insert(K::pamiecAdresow);
    }

    // 4. A made-up name that got an address.
    if (jest("DIG_FALSZ") && maOdpowiedzNazwy(tekst("DIG_FALSZ"))) {
        wpis("podmiana", "Podmiana adresów stron",
            QStringLiteral("Nazwa, która nie istnieje, dostała adres. Coś przekierowuje Twoje "
                           "strony - zwykle to ślad programu reklamowego."),
            S::zle);
        bezpieczne.insert(K::pamiecAdresow);
        if (!zarzadzany)
            ryzykowne.insert(K::adresyStronAutomatycznie);
    }

    // 5. Secure sites.
    const WynikTLS tls = wynikTLS(tekst("TLS"));
    bool stronyZawodza = false;
    bool certyfikatOdrzucony = false;
    if (tls.certyfikat != 0) {
        wpis("strony", "Otwieranie bezpiecznych stron",
            QStringLiteral("Strona odrzuciła zabezpieczenie. Prawie zawsze znaczy to, że zegar "
                           "Maca pokazuje złą datę."),
            S::zle);
        stronyZawodza = true;
        certyfikatOdrzucony = true;
    } else if (tls.kod >= 200 && tls.kod <= 399) {
        wpis("strony", "Otwieranie bezpiecznych stron",
            QStringLiteral("Bezpieczne strony otwierają się poprawnie."), S::ok);
    } else {
        wpis("strony", "Otwieranie bezpiecznych stron", QStringLiteral("Strona nie otworzyła się."),
            S::zle);
        stronyZawodza = true;
    }

    // 6. The clock.
    const std::optional<double> rozjazd = rozjazdZegara(tekst("ZEGAR"));
    if (!rozjazd) {
        wpis("zegar", "Data i godzina",
            internetOdpowiada
                ? QStringLiteral("Nie udało się zapytać serwera czasu Apple. Sprawdzimy to jeszcze "
                                 "raz po naprawie połączenia.")
                : QStringLiteral(
                    "Nie da się sprawdzić daty, dopóki nie ma połączenia z internetem."),
            S::nieznany);
    } else if (const double d = std::abs(*rozjazd); d <= 60) {
        wpis("zegar", "Data i godzina", QStringLiteral("Zegar Maca jest dokładny."), S::ok);
    } else {
        wpis("zegar", "Data i godzina",
            QStringLiteral("Zegar Maca myli się o ") + opisRozjazdu(d)
                + QStringLiteral(". Przy złej dacie strony pokazują ostrzeżenia o "
                                 "bezpieczeństwie, a poczta i sklep z programami nie działają."),
            S::zle);
        bezpieczne.insert(K::dataICzas);
        if (d > 86400)
            ryzykowne.insert(K::ustawGodzineNatychmiast);
    }

    // 7. A rejected certificate on a network that otherwise works is nearly always the date.
    if (certyfikatOdrzucony && !nazwyZawodza && !siecLogowania)
        bezpieczne.insert(K::dataICzas);

    // 8, 9. The address.
    if (jest("INFO")) {
        const AdresSieci a = adresWSieci(tekst("INFO"));
        if (a.konfiguracjaReczna) {
            wpis("adres", "Adres w sieci",
                QStringLiteral("Adres jest wpisany ręcznie. Nie zmieniamy tego bez Twojej zgody - "
                               "to świadome ustawienie."),
                S::uwaga);
        } else if (a.adresSamoprzypisany || a.brakAdresu) {
            wpis("adres", "Adres w sieci",
                a.adresSamoprzypisany
                    ? QStringLiteral("Router nie przydzielił Macowi adresu - Mac nadał sobie "
                                     "zastępczy. Poprosimy o nowy.")
                    : QStringLiteral("Mac nie ma adresu w sieci domowej. Poprosimy router o nowy."),
                S::zle);
            bezpieczne.insert(K::nowyAdres);
            bezpieczne.insert(K::urzadzeniaWSieci);
        } else {
            wpis("adres", "Adres w sieci",
                QStringLiteral("Mac ma poprawny adres, router odpowiada."), S::ok);
        }
        if (a.ipv6Wylaczone) {
            wpis("ipv6", "Nowszy typ adresów",
                QStringLiteral("Nowszy typ adresów internetowych jest wyłączony. Bez niego część "
                               "stron i usług nie działa."),
                S::zle);
            bezpieczne.insert(K::nowszeAdresy);
        }
    }

    // 10. The service switched off.
    if (jest("WLACZONE") && tekst("WLACZONE").contains(QStringLiteral("Disabled"))) {
        wpis("wlaczone", "Połączenie na liście",
            QStringLiteral("Połączenie jest wyłączone w ustawieniach sieci. Włączymy je."), S::zle);
        bezpieczne.insert(K::wlaczPolaczenie);
    }

    const bool cosZawodzi = !internetOdpowiada || stronyZawodza || nazwyZawodza;

    // 11. A card with no service.
    if (cosZawodzi) {
        const QStringList brakujace
            = brakujacePorty(o.kontekst.value(QStringLiteral("PORTY")).tekst,
                o.kontekst.value(QStringLiteral("USLUGI")).tekst);
        if (!brakujace.isEmpty()) {
            wpis("brakujace", "Lista połączeń",
                QStringLiteral("Mac ma kartę ") + brakujace.first()
                    + QStringLiteral(", ale nie ma jej na liście połączeń. Każemy mu wyszukać "
                                     "karty od nowa."),
                S::zle);
            bezpieczne.insert(K::brakujacePolaczenie);
        }
    }

    // 12. A proxy.
    if (const Posrednik posrednik = posrednikWlaczony(odczyty); posrednik.wlaczony) {
        if (!zarzadzany) {
            wpis("posrednik", "Pośrednik połączeń",
                QStringLiteral("Coś przekierowuje Twoje strony przez obcy serwer") + posrednik.gdzie
                    + QStringLiteral(". Jeśli nie ustawiał tego Twój informatyk, to ślad "
                                     "niechcianego programu."),
                S::zle);
            ryzykowne.insert(K::wylaczPosrednika);
        } else {
            wpis("posrednik", "Pośrednik połączeń",
                QStringLiteral("Wszystkie Twoje strony przechodzą przez obcy serwer")
                    + posrednik.gdzie
                    + QStringLiteral(". Tym Makiem zarządza firma lub szkoła - nie zmieniamy "
                                     "tego, zgłoś się do swojego informatyka."),
                S::zle);
        }
    }

    // 13. Name servers set by hand.
    if (jest("SERWERY_NAZW")
        && !tekst("SERWERY_NAZW").contains(QStringLiteral("aren't any DNS Servers"))) {
        QStringList serwery;
        QStringList nieznane;
        for (const QString& linia : linie(tekst("SERWERY_NAZW"))) {
            const QString wpisSerwera = przytnij(linia);
            if (!wpisSerwera.contains(u'.') && !wpisSerwera.contains(u':'))
                continue;
            serwery.append(wpisSerwera);
            if (!znanySerwer(wpisSerwera, srodowisko.ustawienia))
                nieznane.append(wpisSerwera);
        }
        if (!nieznane.isEmpty() && !zarzadzany) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("W połączeniu są wpisane własne serwery odnajdujące strony (")
                    + nieznane.join(QStringLiteral(", "))
                    + QStringLiteral("). Jeśli to nie Twoje ustawienie ani ustawienie firmy, ktoś "
                                     "mógł przekierować Twoje strony."),
                S::uwaga);
            ryzykowne.insert(K::adresyStronAutomatycznie);
        } else if (!nieznane.isEmpty()) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("W połączeniu są wpisane własne serwery odnajdujące strony. Tym "
                               "Makiem zarządza firma - nie zmieniamy tego."),
                S::uwaga);
        } else if (!serwery.isEmpty()) {
            wpis("serwery-nazw", "Serwery odnajdujące strony",
                QStringLiteral("Masz wpisane własne serwery (") + serwery.join(QStringLiteral(", "))
                    + QStringLiteral(") - to znane, bezpieczne adresy albo Twój router. Nic tu nie "
                                     "trzeba zmieniać."),
                S::ok);
        }
    }

    // 14. The hosts file.
    if (const QStringList wpisyHosts = przekierowaniaStron(tekst("HOSTS")); !wpisyHosts.isEmpty()) {
        wpis("przekierowania", "Ręczne przekierowania stron",
            QStringLiteral("Na liście przekierowań Maca jest ")
                + ov3Plural(wpisyHosts.size(), QStringLiteral("wpis"), QStringLiteral("wpisy"),
                    QStringLiteral("wpisów"))
                + QStringLiteral(". Taki wpis potrafi zablokować stronę albo pokazać zamiast niej "
                                 "Twoją lokalną kopię. Zorbelin tego nie zmienia - obejrzyj to i "
                                 "usuń tylko to, czego nie rozpoznajesz."),
            S::uwaga);
        for (const QString& przekierowanie :
            wpisyHosts.first(std::min<qsizetype>(8, wpisyHosts.size())))
            doPokazania.append(QStringLiteral("Przekierowanie: ") + przekierowanie);
    }

    // 15. Programs that take the traffic over.
    const QList<PolaczenieVPN> vpn = polaczeniaVPN(tekst("VPN"));
    const bool tunel = tekst("TRASA").contains(QStringLiteral("utun"));
    if (!vpn.isEmpty() || tunel) {
        QStringList polaczone;
        for (const PolaczenieVPN& polaczenie : vpn) {
            if (polaczenie.polaczone)
                polaczone.append(polaczenie.nazwa);
        }
        bool dodany = true;
        if (!polaczone.isEmpty())
            wpis("przechwytywanie", "Programy przechwytujące ruch",
                QStringLiteral("Połączenie przejął program: ")
                    + polaczone.join(QStringLiteral(", "))
                    + QStringLiteral(". Jeśli strony nie działają, wyłącz go na próbę - Zorbelin "
                                     "nie rozłącza Twoich zabezpieczeń."),
                S::uwaga);
        else if (tunel)
            wpis("przechwytywanie", "Programy przechwytujące ruch",
                QStringLiteral("Cały ruch idzie przez program ochronny albo VPN. Jeśli strony nie "
                               "działają, wyłącz go na próbę - Zorbelin tego za Ciebie nie zrobi."),
                S::uwaga);
        else
            dodany = false;
        if (dodany && tunel && !internetOdpowiada)
            ryzykowne.insert(K::drogiRuchu);
    }

    // 16. A firewall that blocks everything.
    if (jest("ZAPORA")
        && tekst("ZAPORA").toLower().contains(QStringLiteral("block all state set to enabled")))
        wpis("zapora", "Zapora",
            QStringLiteral("Zapora Maca blokuje wszystkie połączenia. Wyłącz tę opcję w "
                           "Ustawieniach systemowych, w części Sieć - Zapora. Zorbelin nie "
                           "zmienia Twoich zabezpieczeń."),
            S::zle);

    // 17. The packet size.
    if (const std::optional<int> mtu = wartoscMTU(tekst("KARTA"));
        jest("KARTA") && mtu && *mtu != 1500) {
        wpis("karta", "Ustawienia karty sieciowej",
            QStringLiteral("Karta ma inne ustawienie niż fabryczne. Objawia się to stronami, które "
                           "otwierają się w połowie."),
            S::zle);
        bezpieczne.insert(K::ustawieniaKarty);
    }

    // 18. A network with a login page.
    if (siecLogowania) {
        wpis("logowanie", "Sieć z logowaniem",
            QStringLiteral("Ta sieć najpierw żąda zalogowania na swojej stronie (tak działają "
                           "sieci w hotelach i kawiarniach). Otwórz stronę logowania i zaakceptuj "
                           "warunki."),
            S::zle);
        bezpieczne.insert(K::pamiecAdresow);
    }

    // 19. A managed Mac.
    if (zarzadzany)
        wpis("firma", "Zarządzanie ustawieniami",
            QStringLiteral("Ustawieniami sieci tego Maca zarządza firma lub szkoła. Zorbelin nie "
                           "zmienia tu pośrednika ani serwerów odnajdujących strony - w razie "
                           "kłopotu zgłoś się do swojego informatyka."),
            S::uwaga);

    if (bezpieczne.isEmpty() && cosZawodzi)
        bezpieczne.unite({ K::pamiecAdresow, K::nowyAdres, K::urzadzeniaWSieci });
    if (!bezpieczne.isEmpty())
        bezpieczne.insert(K::pamiecAdresow);

    DiagnozaInternetu wynik;
    wynik.wpisy = wpisy;
    wynik.kroki = dostepne(bezpieczne, o, srodowisko);
    wynik.krokiRyzykowne = dostepne(ryzykowne, o, srodowisko);
    const qsizetype s = wynik.kroki.size();
    const qsizetype r = wynik.krokiRyzykowne.size();
    if (siecLogowania) {
        wynik.podsumowanie = QStringLiteral("Ta sieć żąda zalogowania na swojej stronie. Otwórz "
                                            "stronę logowania - to załatwi sprawę.");
        wynik.stanOgolny = S::zle;
    } else if (cosZawodzi && s > 0) {
        wynik.podsumowanie = QStringLiteral("Znaleźliśmy ")
            + ov3Plural(s, QStringLiteral("rzecz do naprawy"), QStringLiteral("rzeczy do naprawy"),
                QStringLiteral("rzeczy do naprawy"))
            + QStringLiteral(". Kliknij przycisk Napraw to - wszystko naprawimy za jednym podaniem "
                             "hasła.");
        wynik.stanOgolny = S::zle;
    } else if (cosZawodzi && r > 0) {
        wynik.podsumowanie = QStringLiteral(
            "Znaleźliśmy kłopot, ale jego naprawa wymaga Twojej decyzji - zobacz niżej.");
        wynik.stanOgolny = S::zle;
    } else if (cosZawodzi) {
        // Nothing is offered below, so nothing is pointed at.
        wynik.podsumowanie = QStringLiteral(
            "Znaleźliśmy kłopot, ale na tym komputerze nie ma narzędzi do jego naprawy.");
        wynik.stanOgolny = S::zle;
    } else if (s > 0) {
        wynik.podsumowanie = QStringLiteral("Internet działa. Znaleźliśmy ")
            + ov3Plural(s, QStringLiteral("drobiazg do poprawienia"),
                QStringLiteral("drobiazgi do poprawienia"),
                QStringLiteral("drobiazgów do poprawienia"))
            + QStringLiteral(" - nie musisz nic robić, ale możesz.");
        wynik.stanOgolny = S::uwaga;
    } else if (r > 0) {
        wynik.podsumowanie = QStringLiteral(
            "Internet działa, ale coś w ustawieniach wymaga Twojej decyzji - zobacz niżej.");
        wynik.stanOgolny = S::uwaga;
    } else {
        wynik.podsumowanie = QStringLiteral("Internet działa poprawnie - nic nie wymaga naprawy.");
        wynik.stanOgolny = S::ok;
    }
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
                .arg(slowo(o.pingDostepny, internetOdpowiada), slowo(jest("DIG"), !nazwyZawodza),
                    slowo(true, !stronyZawodza))
                .arg(s)
                .arg(r));
    }
    wynik.wymagaLogowaniaWSieci = siecLogowania;
    wynik.zarzadzanyPrzezFirme = zarzadzany;
    wynik.nazwaUslugi = o.usluga;
    wynik.urzadzenie = o.urzadzenie;
    wynik.doPokazania = doPokazania;
    return wynik;
}

} // namespace NaprawaInternetu
