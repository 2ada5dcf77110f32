/*
 * Holds the fixed catalogue of repair steps: the Polish texts, the place in the running order, the
 * kind of connection name a step needs, the risk flag and the tools. The accessors look a step up
 * by its enumerator's position and convert the stored literals to Qt types. Nothing is run here;
 * the catalogue is constant data, and sorting uses the same entries through kolejnosc.
 */
#include "Models/KrokNaprawy.h"

#include <algorithm>

namespace KrokiNaprawy
{

namespace
{

// Filled by position in the table below, so a new or moved field has to be matched in the twelve
// entries.
struct Opis {
    const char* nazwa;
    const char* opis;
    const char* komunikatSukcesu;
    // Sort key, lower first. The gaps between the keys leave room for a new step without
    // renumbering the others.
    int kolejnosc;
    Potrzeba potrzeba;
    bool ryzykowny;
    // A view of an array it does not own. Brace-initialising the static table directly keeps those
    // arrays alive as long as the table itself; a list assigned later from a temporary would
    // dangle.
    std::initializer_list<const char*> narzedzia;
};

// In catalogue order, as the enumeration.
const Opis& opisKroku(KrokNaprawy krok)
{
    // Found by position, not by a stored key: drogiRuchu has the value 10 and so gets the eleventh
    // entry, the one with kolejnosc 70. Being static, the table outlives the call, which is what
    // lets the function return a reference into it.
    static const Opis katalog[] = {
        { "Włącz automatyczną datę i godzinę",
            "Mac znów będzie pobierał dokładną godzinę z serwera Apple. Zła data to najczęstsza "
            "przyczyna ostrzeżeń o bezpieczeństwie na stronach.",
            "data i godzina ustawiają się teraz automatycznie", 10, Potrzeba::nic, false,
            { "/usr/sbin/systemsetup", "/bin/launchctl" } },
        { "Włącz połączenie na liście",
            "Połączenie jest wyłączone na liście w ustawieniach - włączymy je z powrotem.",
            "połączenie włączone", 20, Potrzeba::usluga, false, { "/usr/sbin/networksetup" } },
        { "Dodaj brakujące połączenie",
            "Mac ma kartę sieciową, ale nie ma jej na liście połączeń. Każemy mu wyszukać karty "
            "od nowa.",
            "Mac wyszukał karty sieciowe od nowa", 30, Potrzeba::nic, false,
            { "/usr/sbin/networksetup" } },
        { "Przywróć nowszy typ adresów",
            "Ktoś wyłączył nowszy typ adresów internetowych. Bez niego część stron i usług nie "
            "działa.",
            "nowszy typ adresów znów jest automatyczny", 40, Potrzeba::usluga, false,
            { "/usr/sbin/networksetup" } },
        { "Przywróć fabryczne ustawienia karty sieciowej",
            "Wielkość przesyłanych porcji danych jest inna niż fabryczna. Naprawia strony, które "
            "otwierają się w połowie.",
            "ustawienia karty wróciły do fabrycznych", 50, Potrzeba::urzadzenie, false,
            { "/usr/sbin/networksetup" } },
        { "Wyczyść zapamiętane urządzenia w sieci domowej",
            "Mac zapomni, jakie urządzenia widział w sieci domowej, i odnajdzie je od nowa. "
            "Pomaga po wymianie routera.",
            "lista urządzeń w sieci domowej wyczyszczona", 60, Potrzeba::nic, false,
            { "/usr/sbin/arp" } },
        { "Poproś sieć o nowy adres dla komputera",
            "Mac poprosi router o świeży adres i pobierze całą konfigurację połączenia od nowa.",
            "Mac pobrał nowy adres z routera", 80, Potrzeba::urzadzenie, false,
            { "/usr/sbin/scutil" } },
        { "Odśwież pamięć adresów stron",
            "Mac zapomni zapamiętane adresy stron i pobierze je od nowa. Pierwsze wejście na "
            "strony będzie o chwilę wolniejsze.",
            "pamięć adresów stron odświeżona", 90, Potrzeba::nic, false,
            { "/usr/bin/dscacheutil", "/usr/bin/killall" } },
        { "Wyłącz pośrednika połączeń",
            "Ktoś ustawił serwer, przez który przechodzą wszystkie Twoje strony. Wyłączymy go i "
            "przywrócimy zwykłe połączenie.",
            "pośrednik połączeń wyłączony", 5, Potrzeba::usluga, true,
            { "/usr/sbin/networksetup" } },
        { "Wróć do automatycznych adresów stron",
            "W połączeniu są wpisane własne serwery odnajdujące strony. Wrócimy do tych z "
            "routera.",
            "adresy stron znów pobierane automatycznie", 6, Potrzeba::usluga, true,
            { "/usr/sbin/networksetup" } },
        { "Uporządkuj drogi wysyłania danych",
            "Usuniemy nieaktualne drogi do internetu, które zostały po poprzedniej sieci albo po "
            "programie ochronnym, i od razu pobierzemy nowy adres.",
            "drogi wysyłania danych ustawione od nowa", 70, Potrzeba::urzadzenie, true,
            { "/sbin/route", "/usr/sbin/scutil" } },
        { "Ustaw godzinę natychmiast z serwera Apple",
            "Twardo przestawi zegar Maca na czas z serwera Apple. Dla przypadków, gdy data jest "
            "zupełnie nie z tej epoki.",
            "godzina ustawiona z serwera Apple", 7, Potrzeba::nic, true, { "/usr/bin/sntp" } },
    };
    // Catches an entry added or dropped on one side alone. It compares counts, so two entries in
    // the wrong order would still compile and give steps each other's texts, tools and risk flag.
    static_assert(std::size(katalog) == names.values().size());
    // No range check: krok must be one of the declared enumerators, not a number cast from
    // elsewhere.
    return katalog[static_cast<std::size_t>(krok)];
}

} // namespace

QString nazwa(KrokNaprawy krok)
{
    // The literals hold Polish letters in UTF-8, so a Latin-1 conversion would garble them.
    return QString::fromUtf8(opisKroku(krok).nazwa);
}

QString opis(KrokNaprawy krok)
{
    return QString::fromUtf8(opisKroku(krok).opis);
}

QString komunikatSukcesu(KrokNaprawy krok)
{
    return QString::fromUtf8(opisKroku(krok).komunikatSukcesu);
}

int kolejnosc(KrokNaprawy krok)
{
    return opisKroku(krok).kolejnosc;
}

QStringList narzedzia(KrokNaprawy krok)
{
    QStringList paths;
    // Tool paths are plain ASCII, for which Latin-1 gives the same text. They come out in
    // catalogue order.
    for (const char* path : opisKroku(krok).narzedzia)
        paths.append(QString::fromLatin1(path));
    return paths;
}

Potrzeba potrzeba(KrokNaprawy krok)
{
    return opisKroku(krok).potrzeba;
}

bool ryzykowny(KrokNaprawy krok)
{
    return opisKroku(krok).ryzykowny;
}

QList<KrokNaprawy> posortowane(QList<KrokNaprawy> kroki)
{
    // The list is a by-value copy, so the caller's own stays as it was. For example nowyAdres
    // (80), drogiRuchu (70), dataICzas (10) come back as dataICzas, drogiRuchu, nowyAdres.
    // Duplicates are kept, and an empty list stays empty.
    std::stable_sort(kroki.begin(), kroki.end(),
        [](KrokNaprawy a, KrokNaprawy b) { return kolejnosc(a) < kolejnosc(b); });
    return kroki;
}

} // namespace KrokiNaprawy
