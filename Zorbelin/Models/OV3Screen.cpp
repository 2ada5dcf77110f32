/*
 * Looks up a screen's texts in the facts table and converts between screens and raw values through
 * a name table built from the same rows.
 */
#include "Models/OV3Screen.h"

namespace
{

const OV3ScreenFacts& factsOf(OV3Screen screen)
{
    // The enumerator's value is the row index, so rows out of order would give another screen's
    // texts: junk is 3 and reads the fourth row.
    return OV3Screens::facts[static_cast<std::size_t>(screen)];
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
    return QString::fromUtf8(factsOf(screen).title);
}

QString systemImage(OV3Screen screen)
{
    return QString::fromUtf8(factsOf(screen).symbol);
}

QString sidebarHelp(OV3Screen screen)
{
    return QString::fromUtf8(factsOf(screen).help);
}

} // namespace OV3Screens
