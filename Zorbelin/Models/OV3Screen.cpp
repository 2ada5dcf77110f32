#include "Models/OV3Screen.h"

namespace
{

struct ScreenFacts {
    const char* raw;
    const char* title;
    const char* symbol;
    // Shown when the pointer rests on the screen's sidebar entry; empty off the sidebar.
    const char* help;
};

// In the order of the enumeration.
const ScreenFacts& facts(OV3Screen screen)
{
    static const ScreenFacts table[] = {
        { "welcome", "Mój Mac", "sparkles",
            "Werdykt o stanie Maca i jedno bezpieczne sprzątanie." },
        { "scan", "Skanowanie", "sparkles", "" },
        { "results", "Wyniki skanowania", "sparkles", "" },
        { "junk", "Niepotrzebne pliki", "trash",
            "Znajduje pliki tymczasowe, raporty i dzienniki, które można bezpiecznie przenieść do "
            "Kosza." },
        { "dup", "Duplikaty plików", "doc.on.doc",
            "Znajduje identyczne kopie plików. Jedna kopia zawsze zostaje na miejscu." },
        { "large", "Największe pliki", "shippingbox.fill",
            "Pokazuje największe filmy, archiwa i inne pliki. Sam wybierasz, co trafi do Kosza." },
        { "privacy", "Wyczyść ślady", "shield",
            "Historia przeglądania i dane stron. Hasła, zakładki i konta zostają." },
        { "auto", "Aplikacje przy starcie", "bolt",
            "Programy uruchamiane razem z Makiem. Zbędne możesz wyłączyć." },
        { "health", "Stan dysku", "waveform.path.ecg",
            "Sprawdza, jak czuje się dysk: zdrowie zgłaszane przez dysk, temperaturę i zużycie." },
        { "battery", "Stan baterii", "battery.100",
            "Pełne ładowania, pojemność i zużycie baterii MacBooka." },
        { "space", "Foldery i rozmiary", "folder.fill",
            "Lista folderów od największego do najmniejszego. Niczego nie usuwa." },
        { "settings", "Ustawienia", "gearshape",
            "Uruchamianie przy logowaniu, aktualizacje i pomoc." },
        { "uninstaller", "Usuń aplikacje", "macwindow",
            "Usuwa wybraną aplikację razem z wykrytymi plikami powiązanymi." },
        { "shredder", "Usuń trwale", "flame",
            "Usuwa wskazane pliki z pominięciem Kosza. Zawsze pyta o potwierdzenie." },
        { "temps", "Zasoby", "gauge.medium",
            "Temperatura procesora, grafiki, dysku i baterii na żywo, także w pasku menu." },
        { "maintenance", "Konserwacja", "wrench.and.screwdriver",
            "Porządki systemowe jednym kliknięciem: migawki Time Machine, sieć, wyszukiwanie, "
            "pamięć." },
        { "ochrona", "Ochrona", "checkmark.shield",
            "Sprawdza autostart i rozszerzenia przeglądarek pod kątem programów reklamowych." },
    };
    static_assert(std::size(table) == allScreens.size());
    return table[static_cast<int>(screen)];
}

} // namespace

namespace OV3Screens
{

QString rawValue(OV3Screen screen)
{
    return QString::fromUtf8(facts(screen).raw);
}

std::optional<OV3Screen> fromRawValue(const QString& raw)
{
    for (OV3Screen screen : allScreens) {
        if (rawValue(screen) == raw)
            return screen;
    }
    return std::nullopt;
}

QString titlebarTitle(OV3Screen screen)
{
    return QString::fromUtf8(facts(screen).title);
}

QString systemImage(OV3Screen screen)
{
    return QString::fromUtf8(facts(screen).symbol);
}

QString sidebarHelp(OV3Screen screen)
{
    return QString::fromUtf8(facts(screen).help);
}

} // namespace OV3Screens
