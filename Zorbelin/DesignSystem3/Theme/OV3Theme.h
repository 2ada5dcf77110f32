#pragma once

#include "Foundation/EnumNames.h"

#include <QColor>
#include <QString>

#include <optional>

namespace OV3
{

// The module theme that tints a screen: its accent pair forms the theme's gradients.
enum class Theme {
    smart,
    junk,
    dup,
    large,
    privacy,
    autoTheme,
    health,
    space,
    settings,
    uninstaller,
    shredder
};

// The case names.
inline constexpr auto themeNames = enumNames<Theme>({
    { Theme::smart, "smart" },
    { Theme::junk, "junk" },
    { Theme::dup, "dup" },
    { Theme::large, "large" },
    { Theme::privacy, "privacy" },
    { Theme::autoTheme, "auto" },
    { Theme::health, "health" },
    { Theme::space, "space" },
    { Theme::settings, "settings" },
    { Theme::uninstaller, "uninstaller" },
    { Theme::shredder, "shredder" },
});

// Every theme in declaration order.
inline constexpr auto allThemes = themeNames.values();

// The case name ("smart", …, "auto", …), and back by exact comparison.
QString rawValue(Theme theme);
std::optional<Theme> themeFromRawValue(const QString& raw);

// The main accent and its companion.
QColor a1(Theme theme);
QColor a2(Theme theme);

} // namespace OV3
