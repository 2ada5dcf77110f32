#include "Models/OV3Screen.h"

namespace
{

struct ScreenFacts {
    const char* title;
    const char* symbol;
};

// In the order of the enumeration.
const ScreenFacts& facts(OV3Screen screen)
{
    static const ScreenFacts table[] = {
        { "Mój Mac", "sparkles" },
        { "Skanowanie", "sparkles" },
        { "Wyniki skanowania", "sparkles" },
        { "Niepotrzebne pliki", "trash" },
        { "Duplikaty plików", "doc.on.doc" },
        { "Największe pliki", "shippingbox.fill" },
        { "Wyczyść ślady", "shield" },
        { "Aplikacje przy starcie", "bolt" },
        { "Stan dysku", "waveform.path.ecg" },
        { "Stan baterii", "battery.100" },
        { "Foldery i rozmiary", "folder.fill" },
        { "Ustawienia", "gearshape" },
        { "Usuń aplikacje", "macwindow" },
        { "Usuń trwale", "flame" },
        { "Zasoby", "gauge.medium" },
        { "Konserwacja", "wrench.and.screwdriver" },
        { "Ochrona", "checkmark.shield" },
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

} // namespace OV3Screens
