#include "Models/OV3Screen.h"

namespace
{

struct ScreenFacts {
    const char* title;
    const char* symbol;
    // Shown when the pointer rests on the screen's sidebar entry; empty off the sidebar.
    const char* help;
};

// In the order of the enumeration.
const ScreenFacts& facts(OV3Screen screen)
{
    static const ScreenFacts table[] = {
        { "Mój Mac", "sparkles", "Werdykt o stanie Maca i jedno bezpieczne sprzątanie." },
        { "Skanowanie", "sparkles", "" },
        { "Wyniki skanowania", "sparkles", "" },
        { "Niepotrzebne pliki", "trash",
            "Znajduje pliki tymczasowe, raporty i dzienniki, które można bezpiecznie przenieść do "
            "Kosza." },
        { "Duplikaty plików", "doc.on.doc",
            "Znajduje identyczne kopie plików. Jedna kopia zawsze zostaje na miejscu." },
        { "Największe pliki", "shippingbox.fill",
            "Pokazuje największe filmy, archiwa i inne pliki. Sam wybierasz, co trafi do Kosza." },
        { "Wyczyść ślady", "shield",
            "Historia przeglądania i dane stron. Hasła, zakładki i konta zostają." },
        { "Aplikacje przy starcie", "bolt",
            "Programy uruchamiane razem z Makiem. Zbędne możesz wyłączyć." },
        { "Stan dysku", "waveform.path.ecg",
            "Sprawdza, jak czuje się dysk: zdrowie zgłaszane przez dysk, temperaturę i zużycie." },
        { "Stan baterii", "battery.100", "Pełne ładowania, pojemność i zużycie baterii MacBooka." },
        { "Foldery i rozmiary", "folder.fill",
            "Lista folderów od największego do najmniejszego. Niczego nie usuwa." },
        { "Ustawienia", "gearshape", "Uruchamianie przy logowaniu, aktualizacje i pomoc." },
        { "Usuń aplikacje", "macwindow",
            "Usuwa wybraną aplikację razem z wykrytymi plikami powiązanymi." },
        { "Usuń trwale", "flame",
            "Usuwa wskazane pliki z pominięciem Kosza. Zawsze pyta o potwierdzenie." },
        { "Zasoby", "gauge.medium",
            "Temperatura procesora, grafiki, dysku i baterii na żywo, także w pasku menu." },
        { "Konserwacja", "wrench.and.screwdriver",
            "Porządki systemowe jednym kliknięciem: migawki Time Machine, sieć, wyszukiwanie, "
            "pamięć." },
        { "Ochrona", "checkmark.shield",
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
    return names.rawValue(screen);
}

std::optional<OV3Screen> fromRawValue(const QString& raw)
{
    return names.fromRaw(raw);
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
