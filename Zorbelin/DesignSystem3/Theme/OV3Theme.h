#pragma once

#include <QColor>
#include <QString>

#include <array>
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

// Every theme in declaration order.
inline constexpr std::array<Theme, 11> allThemes { Theme::smart, Theme::junk, Theme::dup,
    Theme::large, Theme::privacy, Theme::autoTheme, Theme::health, Theme::space, Theme::settings,
    Theme::uninstaller, Theme::shredder };

// The case name ("smart", …, "auto", …), and back by exact comparison.
QString rawValue(Theme theme);
std::optional<Theme> themeFromRawValue(const QString& raw);

// The main accent and its companion.
QColor a1(Theme theme);
QColor a2(Theme theme);

} // namespace OV3
