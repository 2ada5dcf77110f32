#pragma once

#include "Foundation/EnumNames.h"

#include <QString>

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

namespace OV3Screens
{

inline constexpr auto names = enumNames<OV3Screen>({
    { OV3Screen::welcome, "welcome" },
    { OV3Screen::scan, "scan" },
    { OV3Screen::results, "results" },
    { OV3Screen::junk, "junk" },
    { OV3Screen::dup, "dup" },
    { OV3Screen::large, "large" },
    { OV3Screen::privacy, "privacy" },
    { OV3Screen::autoStart, "auto" },
    { OV3Screen::health, "health" },
    { OV3Screen::battery, "battery" },
    { OV3Screen::space, "space" },
    { OV3Screen::settings, "settings" },
    { OV3Screen::uninstaller, "uninstaller" },
    { OV3Screen::shredder, "shredder" },
    { OV3Screen::temps, "temps" },
    { OV3Screen::maintenance, "maintenance" },
    { OV3Screen::ochrona, "ochrona" },
});

} // namespace OV3Screens

inline constexpr auto allScreens = OV3Screens::names.values();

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
