/*
 * Maps each state of the shield to its look and wording: three gradient colours, a symbol name, an
 * accessibility text and whether the state counts as a result. The functions keep no data, so the
 * widget can ask for the previous and the current state side by side and blend between them.
 */
#include "DesignSystem3/Graphics/StanTarczy.h"

namespace OV3TarczaStyle
{

std::array<QColor, 3> kolory(StanTarczy stan)
{
    switch (stan) {
    case StanTarczy::czysto:
        return { QColor(140, 233, 154), QColor(47, 158, 68), QColor(27, 110, 46) };
    case StanTarczy::znaleziono:
        return { QColor(255, 212, 59), QColor(240, 140, 0), QColor(194, 65, 12) };
    case StanTarczy::spoczynek:
    case StanTarczy::sprawdzanie:
        break;
    }
    // Rest and checking share these blues, so a change between them alters the symbol but not the
    // colours.
    return { QColor(127, 195, 255), QColor(67, 91, 250), QColor(42, 47, 168) };
}

QString symbol(StanTarczy stan)
{
    switch (stan) {
    case StanTarczy::sprawdzanie:
        return QStringLiteral("magnifyingglass");
    case StanTarczy::czysto:
        return QStringLiteral("checkmark");
    case StanTarczy::znaleziono:
        return QStringLiteral("exclamationmark");
    case StanTarczy::spoczynek:
        break;
    }
    return QStringLiteral("lock.fill");
}

QString etykieta(StanTarczy stan)
{
    switch (stan) {
    case StanTarczy::sprawdzanie:
        return QStringLiteral("Trwa sprawdzanie");
    case StanTarczy::czysto:
        return QStringLiteral("Nic groźnego nie znaleziono");
    case StanTarczy::znaleziono:
        return QStringLiteral("Znaleziono rzeczy do przejrzenia");
    case StanTarczy::spoczynek:
        break;
    }
    return QStringLiteral("Ochrona czeka na sprawdzenie");
}

bool jestWynikiem(StanTarczy stan)
{
    // Going from one result straight to the other leaves this true, so setStan starts no new
    // bounce.
    return stan == StanTarczy::czysto || stan == StanTarczy::znaleziono;
}

} // namespace OV3TarczaStyle
