/*
 * Picks a screen's module theme with a switch in which screens sharing a theme share a branch.
 */
#include "Views3/Screens/ScreenThemes.h"

namespace ScreenThemes
{

OV3::Theme of(OV3Screen screen)
{
    using T = OV3::Theme;
    // Without a default, a compiler that warns about unhandled enumerators can point at a screen
    // added without a theme.
    switch (screen) {
    case OV3Screen::welcome:
    case OV3Screen::scan:
    case OV3Screen::results:
        return T::smart;
    case OV3Screen::junk:
        return T::junk;
    case OV3Screen::dup:
        return T::dup;
    case OV3Screen::large:
        return T::large;
    case OV3Screen::privacy:
    case OV3Screen::ochrona:
        return T::privacy;
    case OV3Screen::autoStart:
    case OV3Screen::maintenance:
        return T::autoTheme;
    case OV3Screen::health:
    case OV3Screen::battery:
    case OV3Screen::temps:
        return T::health;
    case OV3Screen::space:
        return T::space;
    case OV3Screen::settings:
        return T::settings;
    case OV3Screen::uninstaller:
        return T::uninstaller;
    case OV3Screen::shredder:
        return T::shredder;
    }
    // Reached only by a value that has no case above.
    return T::smart;
}

} // namespace ScreenThemes
