#pragma once

#include "Foundation/EnumNames.h"

#include <QList>
#include <QString>
#include <QStringList>

// The closed catalogue of internet repair steps, in catalogue order. The order they are
// offered and run in is `kolejnosc`, not this one.
enum class KrokNaprawy {
    dataICzas,
    wlaczPolaczenie,
    brakujacePolaczenie,
    nowszeAdresy,
    ustawieniaKarty,
    urzadzeniaWSieci,
    nowyAdres,
    pamiecAdresow,
    wylaczPosrednika,
    adresyStronAutomatycznie,
    drogiRuchu,
    ustawGodzineNatychmiast,
};

namespace KrokiNaprawy
{

inline constexpr auto names = enumNames<KrokNaprawy>({
    { KrokNaprawy::dataICzas, "dataICzas" },
    { KrokNaprawy::wlaczPolaczenie, "wlaczPolaczenie" },
    { KrokNaprawy::brakujacePolaczenie, "brakujacePolaczenie" },
    { KrokNaprawy::nowszeAdresy, "nowszeAdresy" },
    { KrokNaprawy::ustawieniaKarty, "ustawieniaKarty" },
    { KrokNaprawy::urzadzeniaWSieci, "urzadzeniaWSieci" },
    { KrokNaprawy::nowyAdres, "nowyAdres" },
    { KrokNaprawy::pamiecAdresow, "pamiecAdresow" },
    { KrokNaprawy::wylaczPosrednika, "wylaczPosrednika" },
    { KrokNaprawy::adresyStronAutomatycznie, "adresyStronAutomatycznie" },
    { KrokNaprawy::drogiRuchu, "drogiRuchu" },
    { KrokNaprawy::ustawGodzineNatychmiast, "ustawGodzineNatychmiast" },
});

// Which of the examined connection's names a step's command is written with.
enum class Potrzeba { nic, usluga, urzadzenie };

QString nazwa(KrokNaprawy krok);
QString opis(KrokNaprawy krok);
// Mostly begins in lower case: it continues a sentence, and a screen showing it alone
// capitalises it.
QString komunikatSukcesu(KrokNaprawy krok);
int kolejnosc(KrokNaprawy krok);
// The macOS tools the step's command needs, by the path a Mac has them at.
QStringList narzedzia(KrokNaprawy krok);
Potrzeba potrzeba(KrokNaprawy krok);
// The four steps that change what the user set up are confirmed and run one by one.
bool ryzykowny(KrokNaprawy krok);

// Ascending `kolejnosc`, equal keys keeping their order.
QList<KrokNaprawy> posortowane(QList<KrokNaprawy> kroki);

} // namespace KrokiNaprawy
