/*
 * Diagnoses the internet connection, repairs it with chosen steps and checks the result.
 * diagnoza() passes the raw readings straight to zloz(). napraw() drops unsafe names and
 * unavailable steps, sorts what is left, runs it as one administrator script and judges each step
 * from its section of the output; after a pause it calls potwierdzenie(), whose unprivileged
 * readings decide the final message. In both scripts skrypt() and sekcje() must share one token,
 * or the output cannot be cut back into sections.
 */
#include "Services/Maintenance/NaprawaInternetu.h"

#include "Platform/Workspace.h"
#include "Services/Core/AdminRunner.h"
#include "Services/Core/AppLogger.h"
#include "Services/Maintenance/BezpieczneNazwy.h"
#include "Services/Maintenance/NarzedziaPowloki.h"
#include "Services/Maintenance/OdczytPowloki.h"
#include "Services/Maintenance/OdczytyPolaczenia.h"
#include "Services/Maintenance/ParseryOdczytow.h"
#include "Services/Maintenance/PoleceniaKrokow.h"
#include "Services/Maintenance/RegulyDiagnozy.h"

#include <QThread>
#include <QUrl>

namespace NaprawaInternetu
{

namespace
{

const QString kategoria = QStringLiteral("internet");

void info(const SrodowiskoInternetu& s, const QString& tekst)
{
    if (s.logger)
        s.logger->write(QStringLiteral("INFO"), kategoria, tekst);
}

void blad(const SrodowiskoInternetu& s, const QString& tekst)
{
    if (s.logger)
        s.logger->error(tekst, kategoria);
}

bool udany(KrokNaprawy krok, const Sekcja& sekcja)
{
    // These texts overrule the exit code: a step whose output holds one of them fails even with
    // status 0.
    for (const char* znak :
        { "You need administrator access", "** Error", "command is not recognized" })
        if (sekcja.tekst.contains(QString::fromLatin1(znak)))
            return false;
    switch (krok) {
    case KrokNaprawy::ustawGodzineNatychmiast:
        // This step counts as done only when rozjazdZegara() finds a value in the output; the exit
        // code is not consulted.
        return rozjazdZegara(sekcja.tekst).has_value();
    case KrokNaprawy::dataICzas:
        // An output with "already on" passes even with a non-zero code, as the setting is then
        // already in the wanted state.
        return sekcja.tekst.contains(QStringLiteral("already on")) || sekcja.kod == 0;
    default:
        return sekcja.kod == 0;
    }
}

} // namespace

DiagnozaInternetu diagnoza(const SrodowiskoInternetu& srodowisko)
{
    return zloz(odczytajPolaczenie(srodowisko), srodowisko);
}

QString promptHasla(const QList<KrokNaprawy>& kroki)
{
    QStringList nazwy;
    for (const KrokNaprawy krok : kroki)
        nazwy.append(KrokiNaprawy::nazwa(krok).toLower());
    const QString poczatek = kroki.size() == 1
        ? QStringLiteral("Zorbelin chce naprawić połączenie z internetem: ") + nazwy.first()
        : QStringLiteral("Zorbelin chce naprawić połączenie z internetem. Wykona: ")
            + nazwy.join(QStringLiteral(", "));
    return poczatek + QStringLiteral(". Twoje pliki i hasła do Wi-Fi zostają nietknięte.");
}

WynikNaprawy napraw(const QList<KrokNaprawy>& wybrane, const std::optional<QString>& uslugaPodana,
    const std::optional<QString>& urzadzeniePodane, const SrodowiskoInternetu& s)
{
    // These names go into a script run as root.
    const std::optional<QString> usluga
        = uslugaPodana && bezpiecznaNazwa(*uslugaPodana) ? uslugaPodana : std::nullopt;
    const std::optional<QString> urzadzenie
        = urzadzeniePodane && bezpieczneUrzadzenie(*urzadzeniePodane) ? urzadzeniePodane
                                                                      : std::nullopt;

    QList<KrokNaprawy> kroki;
    // Availability is judged with the filtered names, so a name rejected above reads as absent
    // here too. Steps that dostepny() refuses leave the run without being listed as failed.
    for (const KrokNaprawy krok : wybrane)
        if (dostepny(krok, usluga, urzadzenie, *s.narzedzia, s.ustawienia))
            kroki.append(krok);
    // The order of the script comes from posortowane(), not from the order in which the steps were
    // chosen.
    kroki = KrokiNaprawy::posortowane(kroki);
    const std::optional<QString> sh = narzedzie(*s.narzedzia, QStringLiteral("/bin/sh"));
    if (kroki.isEmpty() || !sh)
        return { false, {}, {}, QStringLiteral("Nie było czego naprawiać."), true };

    QStringList id;
    QList<PozycjaSkryptu> pozycje;
    for (const KrokNaprawy krok : kroki) {
        id.append(KrokiNaprawy::names.rawValue(krok));
        // The step's raw value labels its section, and the loop over the results looks it up by
        // the same value.
        pozycje.append({ id.last(),
            polecenie(krok, usluga, urzadzenie, *s.narzedzia, s.ustawienia).value_or(QString()) });
    }
    info(s, QStringLiteral("Napraw internet: naprawa ") + id.join(QStringLiteral(", ")));
    const QString znacznik = nowyZnacznik();
    const AdminRunner::Result wynikRoota = AdminRunner::run(
        *sh, { QStringLiteral("-c"), skrypt(pozycje, znacznik) }, promptHasla(kroki))
                                               .result();
    if (wynikRoota.cancelled) {
        info(s, QStringLiteral("Napraw internet: anulowano w oknie hasła"));
        return { true, {}, {}, QString(), false };
    }

    WynikNaprawy wynik;
    const Sekcje sekcjeRoota = sekcje(wynikRoota.standardOutput, znacznik);
    for (const KrokNaprawy krok : kroki) {
        const QString klucz = KrokiNaprawy::names.rawValue(krok);
        const auto sekcja = sekcjeRoota.constFind(klucz);
        // A step without a section never reported its end, so it counts as failed; only the
        // shell's own code is left to log.
        if (sekcja == sekcjeRoota.cend()) {
            blad(s,
                QStringLiteral("Napraw internet: %1 bez wyniku (kod sh %2)")
                    .arg(klucz)
                    .arg(wynikRoota.exitCode));
            wynik.nieudane.append(krok);
        } else if (udany(krok, *sekcja)) {
            wynik.wykonane.append(krok);
        } else {
            blad(s,
                QStringLiteral("Napraw internet: %1 nie powiodło się (kod %2)")
                    .arg(klucz)
                    .arg(sekcja->kod));
            wynik.nieudane.append(krok);
        }
    }
    // s.czekaj, when set, takes over the waiting; otherwise this thread sleeps. The pause has to
    // come before potwierdzenie(), which could otherwise read a network still changing after the
    // repair.
    if (s.czekaj)
        s.czekaj(s.przerwaPoNaprawie);
    else
        QThread::msleep(static_cast<unsigned long>(s.przerwaPoNaprawie.count()));
    const Potwierdzenie sprawdzenie = potwierdzenie(s);
    wynik.potwierdzenie = sprawdzenie.tekst;
    wynik.internetDziala = sprawdzenie.dziala;
    return wynik;
}

Potwierdzenie potwierdzenie(const SrodowiskoInternetu& s)
{
    const QString znacznik = nowyZnacznik();
    const Sekcje odczyty = sekcje(odczyt(skrypt(skryptPotwierdzenia(s), znacznik), s), znacznik);
    // Without a ping that means what ours asks, nothing is known of reachability: the
    // secure site then tells.
    const bool internetOdpowiada = !pingDostepny(s)
        || odczyty.value(QStringLiteral("PING")).tekst.contains(QStringLiteral("bytes from"));
    // A missing DIG section counts as working names, since the item is left out where dig cannot
    // be run; a section without an answer counts against them.
    const bool nazwyDzialaja = !odczyty.contains(QStringLiteral("DIG"))
        || maOdpowiedzNazwy(odczyty.value(QStringLiteral("DIG")).tekst);
    const WynikTLS tls = wynikTLS(odczyty.value(QStringLiteral("TLS")).tekst);
    if (!internetOdpowiada)
        return { QStringLiteral("Internet wciąż nie odpowiada. Sprawdź router - wyłącz go z prądu "
                                "na minutę i włącz z powrotem."),
            false };
    // The curl command does not follow redirects, so code 301 with certificate result 0 is as good
    // as 200 with 0: the site answered and its certificate was verified. A good code with failing
    // names still falls through to the last message.
    if (tls.kod >= 200 && tls.kod <= 399 && tls.certyfikat == 0 && nazwyDzialaja)
        return { QStringLiteral("Sprawdziliśmy: internet działa, strony się otwierają."), true };
    if (nazwyDzialaja)
        return { QStringLiteral("Połączenie jest, ale bezpieczne strony wciąż się nie otwierają. "
                                "Sprawdź ponownie za chwilę - zegar mógł się jeszcze nie "
                                "zsynchronizować."),
            false };
    return { QStringLiteral("Połączenie jest, ale Mac wciąż nie odnajduje adresów stron. Zobacz "
                            "kroki do potwierdzenia niżej."),
        false };
}

void otworzStroneLogowania(const SrodowiskoInternetu& s)
{
    const QString host = s.ustawienia.hostSondyPortalu;
    // Plain http matters here: a login network can answer in place of the host, which over https
    // would end in a certificate error.
    const QUrl adres(QStringLiteral("http://") + host + QStringLiteral("/hotspot-detect.html"));
    // The host is checked first, so openUrl() is not called for anything but a plain host name.
    if (!zwyklaNazwaHosta(host) || !Platform::workspace().openUrl(adres))
        blad(s,
            QStringLiteral("Napraw internet: nie udało się otworzyć strony logowania: ")
                + QStringLiteral("przeglądarka nie otworzyła adresu ") + adres.toString());
}

} // namespace NaprawaInternetu
