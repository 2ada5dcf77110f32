#pragma once

#include <QString>

#include <array>
#include <optional>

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

inline constexpr std::array<OV3Screen, 17> allScreens { OV3Screen::welcome, OV3Screen::scan,
    OV3Screen::results, OV3Screen::junk, OV3Screen::dup, OV3Screen::large, OV3Screen::privacy,
    OV3Screen::autoStart, OV3Screen::health, OV3Screen::battery, OV3Screen::space,
    OV3Screen::settings, OV3Screen::uninstaller, OV3Screen::shredder, OV3Screen::temps,
    OV3Screen::maintenance, OV3Screen::ochrona };

namespace OV3Screens
{

QString rawValue(OV3Screen screen);
// Exact, case-sensitive match of a raw value.
std::optional<OV3Screen> fromRawValue(const QString& raw);
// The title bar's title, also the sidebar label.
QString titlebarTitle(OV3Screen screen);
// The symbol of the screen's sidebar entry.
QString systemImage(OV3Screen screen);
// The help of the screen's sidebar entry; empty for the screens the sidebar does not list.
QString sidebarHelp(OV3Screen screen);

} // namespace OV3Screens
