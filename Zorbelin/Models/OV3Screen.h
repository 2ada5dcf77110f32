#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

#include <array>
#include <optional>
#include <string_view>

// The seventeen screens of the main window. The raw values double as the cleanup
// journal's module names ("junk", "dup", "large"), so they must never change.
enum class OV3Screen {
    welcome,
    scan,
    results,
    junk,
    dup,
    large,
    privacy,
    autoStart,
    health,
    battery,
    space,
    settings,
    uninstaller,
    shredder,
    temps,
    maintenance,
    ochrona,
};

// What a screen is, as data: its raw value, the title bar's title (also the sidebar label),
// the symbol of its sidebar entry and the help shown when the pointer rests on that entry
// (empty for the screens the sidebar does not list). How it is drawn and where the sidebar
// lists it is the screen catalogue's row.
struct OV3ScreenFacts {
    OV3Screen screen;
    std::string_view rawValue;
    const char* title;
    const char* symbol;
    const char* help;
};

namespace OV3Screens
{

// One row per screen, in the order of the enumeration.
inline constexpr OV3ScreenFacts facts[] = {
    { OV3Screen::welcome, "welcome", "Mój Mac", "sparkles",
        "Werdykt o stanie Maca i jedno bezpieczne sprzątanie." },
    { OV3Screen::scan, "scan", "Skanowanie", "sparkles", "" },
    { OV3Screen::results, "results", "Wyniki skanowania", "sparkles", "" },
    { OV3Screen::junk, "junk", "Niepotrzebne pliki", "trash",
        "Znajduje pliki tymczasowe, raporty i dzienniki, które można bezpiecznie przenieść do "
        "Kosza." },
    { OV3Screen::dup, "dup", "Duplikaty plików", "doc.on.doc",
        "Znajduje identyczne kopie plików. Jedna kopia zawsze zostaje na miejscu." },
    { OV3Screen::large, "large", "Największe pliki", "shippingbox.fill",
        "Pokazuje największe filmy, archiwa i inne pliki. Sam wybierasz, co trafi do Kosza." },
    { OV3Screen::privacy, "privacy", "Wyczyść ślady", "shield",
        "Historia przeglądania i dane stron. Hasła, zakładki i konta zostają." },
    { OV3Screen::autoStart, "auto", "Aplikacje przy starcie", "bolt",
        "Programy uruchamiane razem z Makiem. Zbędne możesz wyłączyć." },
    { OV3Screen::health, "health", "Stan dysku", "waveform.path.ecg",
        "Sprawdza, jak czuje się dysk: zdrowie zgłaszane przez dysk, temperaturę i zużycie." },
    { OV3Screen::battery, "battery", "Stan baterii", "battery.100",
        "Pełne ładowania, pojemność i zużycie baterii MacBooka." },
    { OV3Screen::space, "space", "Foldery i rozmiary", "folder.fill",
        "Lista folderów od największego do najmniejszego. Niczego nie usuwa." },
    { OV3Screen::settings, "settings", "Ustawienia", "gearshape",
        "Uruchamianie przy logowaniu, aktualizacje i pomoc." },
    { OV3Screen::uninstaller, "uninstaller", "Usuń aplikacje", "macwindow",
        "Usuwa wybraną aplikację razem z wykrytymi plikami powiązanymi." },
    { OV3Screen::shredder, "shredder", "Usuń trwale", "flame",
        "Usuwa wskazane pliki z pominięciem Kosza. Zawsze pyta o potwierdzenie." },
    { OV3Screen::temps, "temps", "Zasoby", "gauge.medium",
        "Temperatura procesora, grafiki, dysku i baterii na żywo, także w pasku menu." },
    { OV3Screen::maintenance, "maintenance", "Konserwacja", "wrench.and.screwdriver",
        "Porządki systemowe jednym kliknięciem: migawki Time Machine, sieć, wyszukiwanie, "
        "pamięć." },
    { OV3Screen::ochrona, "ochrona", "Ochrona", "checkmark.shield",
        "Sprawdza autostart i rozszerzenia przeglądarek pod kątem programów reklamowych." },
};

inline constexpr auto names = []() consteval
{
    std::array<std::pair<OV3Screen, std::string_view>, std::size(facts)> entries {};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = { facts[i].screen, facts[i].rawValue };
    return EnumNames<OV3Screen, std::size(facts)>(entries);
}
();

} // namespace OV3Screens

inline constexpr auto allScreens = OV3Screens::names.values();

namespace OV3Screens
{

QString rawValue(OV3Screen screen);
// Exact, case-sensitive match of a raw value.
std::optional<OV3Screen> fromRawValue(const QString& raw);
QString titlebarTitle(OV3Screen screen);
QString systemImage(OV3Screen screen);
QString sidebarHelp(OV3Screen screen);

} // namespace OV3Screens
