/*
 * Maps a theme to its two accent colours and to its text name. The colours come from one switch,
 * from which a1() and a2() each take one half, so a pair is edited in a single place. The names
 * are not kept here: both directions go through the themeNames table, which keeps them consistent
 * with each other.
 */
#include "DesignSystem3/Theme/OV3Theme.h"

#include "DesignSystem3/Theme/OV3Palette.h"

namespace OV3
{

namespace
{

struct ThemeValues {
    QColor a1;
    QColor a2;
};

ThemeValues values(Theme theme)
{
    switch (theme) {
    case Theme::smart:
        return { rgb(67, 91, 250), rgb(76, 201, 240) };
    case Theme::junk:
        return { rgb(47, 158, 68), rgb(148, 216, 45) };
    case Theme::dup:
        return { rgb(18, 184, 134), rgb(21, 170, 191) };
    case Theme::large:
        return { rgb(240, 140, 0), rgb(255, 212, 59) };
    case Theme::privacy:
        return { rgb(247, 37, 133), rgb(255, 95, 162) };
    case Theme::autoTheme:
        return { rgb(67, 91, 250), rgb(76, 201, 240) };
    case Theme::health:
        return { rgb(132, 94, 247), rgb(76, 201, 240) };
    // The same two colours as smart, in reverse order.
    case Theme::space:
        return { rgb(76, 201, 240), rgb(67, 91, 250) };
    case Theme::settings:
        return { rgb(92, 90, 120), rgb(63, 61, 92) };
    case Theme::uninstaller:
        return { rgb(114, 9, 183), rgb(169, 139, 255) };
    case Theme::shredder:
        return { rgb(224, 49, 49), rgb(255, 107, 107) };
    }
    // A value outside the enumeration gets the smart pair.
    return { rgb(67, 91, 250), rgb(76, 201, 240) };
}

} // namespace

QString rawValue(Theme theme)
{
    return themeNames.rawValue(theme);
}

// The name can differ from the enumerator: autoTheme is stored as "auto", which is a C++ keyword
// and cannot name a case.
std::optional<Theme> themeFromRawValue(const QString& raw)
{
    return themeNames.fromRaw(raw);
}

QColor a1(Theme theme)
{
    return values(theme).a1;
}

QColor a2(Theme theme)
{
    return values(theme).a2;
}

} // namespace OV3
