/*
 * Ties each screen to its factory, theme and sidebar place in one constant table. Creating a view
 * and looking up a theme index the table directly by the enumerator, which is why its order is
 * checked at compile time. The sidebar lists are filtered from the same rows and sorted by rank,
 * and the lists for this machine are computed once and shared.
 */
#include "Views3/Screens/ScreenCatalog.h"

#include "Services/Core/PermissionsService.h"
#include "Services/Health/BatteryHealthService.h"
#include "Views3/Screens/Duplicates/DupScreen3.h"
#include "Views3/Screens/Health/BatteryScreen3.h"
#include "Views3/Screens/Health/HealthScreen3.h"
#include "Views3/Screens/Junk/JunkScreen3.h"
#include "Views3/Screens/LargeFiles/LargeScreen3.h"
#include "Views3/Screens/Maintenance/MaintenanceScreen3.h"
#include "Views3/Screens/Monitor/TemperatureScreen3.h"
#include "Views3/Screens/Privacy/PrivacyScreen3.h"
#include "Views3/Screens/Protection/OchronaScreen3.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/Screens/Settings/SettingsScreen3.h"
#include "Views3/Screens/Shredder/ShredderScreen3.h"
#include "Views3/Screens/SmartCare/ResultsScreen3.h"
#include "Views3/Screens/SmartCare/ScanScreen3.h"
#include "Views3/Screens/SmartCare/WelcomeScreen3.h"
#include "Views3/Screens/Space/SpaceScreen3.h"
#include "Views3/Screens/Startup/AutoScreen3.h"
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"

#include <algorithm>
#include <array>

namespace
{

using ScreenCatalog::Row;

using Section = OV3SidebarSection;
using Need = OV3SidebarNeed;
using Theme = OV3::Theme;

// The position of a row follows the enumeration and says nothing about the sidebar, where the
// section and the rank decide. Empty braces leave the sidebar place at its defaults.
constexpr Row kRows[] = {
    { OV3Screen::welcome, WelcomeScreen3::make, Theme::smart, { Section::home, 1 } },
    { OV3Screen::scan, ScanScreen3::make, Theme::smart, {} },
    { OV3Screen::results, ResultsScreen3::make, Theme::smart, {} },
    { OV3Screen::junk, JunkScreen3::make, Theme::junk, { Section::tools, 1 } },
    { OV3Screen::dup, DupScreen3::make, Theme::dup, { Section::tools, 2 } },
    { OV3Screen::large, LargeScreen3::make, Theme::large, { Section::tools, 3 } },
    { OV3Screen::privacy, PrivacyScreen3::make, Theme::privacy, { Section::tools, 4 } },
    { OV3Screen::autoStart, AutoScreen3::make, Theme::autoTheme, { Section::tools, 5 } },
    { OV3Screen::health, HealthScreen3::make, Theme::health,
        { Section::analysis, 2, Need::noSandbox } },
    { OV3Screen::battery, BatteryScreen3::make, Theme::health,
        { Section::analysis, 3, Need::battery } },
    { OV3Screen::space, SpaceScreen3::make, Theme::space, { Section::analysis, 1 } },
    { OV3Screen::settings, SettingsScreen3::make, Theme::settings, { Section::settings, 1 } },
    { OV3Screen::uninstaller, UninstallerScreen3::make, Theme::uninstaller, { Section::tools, 6 } },
    { OV3Screen::shredder, ShredderScreen3::make, Theme::shredder, { Section::tools, 7 } },
    { OV3Screen::temps, TemperatureScreen3::make, Theme::health,
        { Section::analysis, 4, Need::noSandbox } },
    { OV3Screen::maintenance, MaintenanceScreen3::make, Theme::autoTheme, { Section::tools, 8 } },
    { OV3Screen::ochrona, OchronaScreen3::make, Theme::privacy, { Section::tools, 9 } },
};

// A table that is too short passes the loop and fails the comparison of sizes. One that is too
// long would read past allScreens, which a constant expression does not allow, so it does not
// compile either.
constexpr bool inEnumerationOrder()
{
    for (std::size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].screen != allScreens[i])
            return false;
    return std::size(kRows) == allScreens.size();
}
static_assert(inEnumerationOrder(), "one row per screen, in the order of the enumeration");

} // namespace

namespace ScreenCatalog
{

// The span views the static table, so it stays valid for the whole run.
std::span<const Row> rows()
{
    return kRows;
}

// The enumerator's value is the row's index. This relies on the values counting up from zero in
// the order of allScreens, to which the assertion above ties the table.
QWidget* make(OV3Screen screen, const ScreenContext& context, QWidget* parent)
{
    return kRows[static_cast<std::size_t>(screen)].make(context, parent);
}

OV3::Theme theme(OV3Screen screen)
{
    return kRows[static_cast<std::size_t>(screen)].theme;
}

QList<OV3SidebarItem> sidebarSection(OV3SidebarSection section, bool sandboxed, bool hasBattery)
{
    // Pointers into the constant table, so sorting moves no rows and leaves the table's order
    // alone.
    QList<const Row*> listed;
    for (const Row& row : kRows)
        if (row.sidebar.section == section && row.sidebar.listedOn(sandboxed, hasBattery))
            listed << &row;
    // With all analysis screens listed, ranks 1 to 4 give space, health, battery, temperatures,
    // though space stands after battery in the table. Equal ranks would keep the table's order.
    std::stable_sort(listed.begin(), listed.end(),
        [](const Row* a, const Row* b) { return a->sidebar.rank < b->sidebar.rank; });
    QList<OV3SidebarItem> items;
    for (const Row* row : listed)
        items.append({ row->screen });
    return items;
}

// The static is initialised once, even with several threads calling, and the returned reference
// stays valid afterwards.
const QList<OV3SidebarItem>& sidebarSection(OV3SidebarSection section)
{
    static const auto sections = [] {
        const bool sandboxed = PermissionsService::isSandboxed();
        const bool hasBattery = BatteryHealthService::hasBattery();
        // One slot per section, indexed by the section's value. A new section needs both a larger
        // array and an entry in the list below.
        std::array<QList<OV3SidebarItem>, 5> built;
        for (const OV3SidebarSection each :
            { OV3SidebarSection::none, OV3SidebarSection::home, OV3SidebarSection::tools,
                OV3SidebarSection::analysis, OV3SidebarSection::settings })
            built[static_cast<std::size_t>(each)] = sidebarSection(each, sandboxed, hasBattery);
        return built;
    }();
    return sections[static_cast<std::size_t>(section)];
}

} // namespace ScreenCatalog
