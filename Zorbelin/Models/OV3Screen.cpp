#include "Models/OV3Screen.h"

namespace
{

struct ScreenFacts {
    const char* raw;
    const char* title;
    const char* symbol;
};

// In the order of the enumeration.
const ScreenFacts& facts(OV3Screen screen)
{
    static const ScreenFacts table[] = {
        { "welcome", "Mój Mac", "sparkles" },
        { "scan", "Skanowanie", "sparkles" },
        { "results", "Wyniki skanowania", "sparkles" },
        { "junk", "Niepotrzebne pliki", "trash" },
        { "dup", "Duplikaty plików", "doc.on.doc" },
        { "large", "Największe pliki", "shippingbox.fill" },
        { "privacy", "Wyczyść ślady", "shield" },
        { "auto", "Aplikacje przy starcie", "bolt" },
        { "health", "Stan dysku", "waveform.path.ecg" },
        { "battery", "Stan baterii", "battery.100" },
        { "space", "Foldery i rozmiary", "folder.fill" },
        { "settings", "Ustawienia", "gearshape" },
        { "uninstaller", "Usuń aplikacje", "macwindow" },
        { "shredder", "Usuń trwale", "flame" },
        { "temps", "Zasoby", "gauge.medium" },
        { "maintenance", "Konserwacja", "wrench.and.screwdriver" },
        { "ochrona", "Ochrona", "checkmark.shield" },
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

} // namespace OV3Screens
