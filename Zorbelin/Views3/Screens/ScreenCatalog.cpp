#include "Views3/Screens/ScreenCatalog.h"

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

namespace
{

using ScreenCatalog::Row;

constexpr Row kRows[] = {
    { OV3Screen::welcome, WelcomeScreen3::make },
    { OV3Screen::scan, ScanScreen3::make },
    { OV3Screen::results, ResultsScreen3::make },
    { OV3Screen::junk, JunkScreen3::make },
    { OV3Screen::dup, DupScreen3::make },
    { OV3Screen::large, LargeScreen3::make },
    { OV3Screen::privacy, PrivacyScreen3::make },
    { OV3Screen::autoStart, AutoScreen3::make },
    { OV3Screen::health, HealthScreen3::make },
    { OV3Screen::battery, BatteryScreen3::make },
    { OV3Screen::space, SpaceScreen3::make },
    { OV3Screen::settings, SettingsScreen3::make },
    { OV3Screen::uninstaller, UninstallerScreen3::make },
    { OV3Screen::shredder, ShredderScreen3::make },
    { OV3Screen::temps, TemperatureScreen3::make },
    { OV3Screen::maintenance, MaintenanceScreen3::make },
    { OV3Screen::ochrona, OchronaScreen3::make },
};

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

std::span<const Row> rows()
{
    return kRows;
}

QWidget* make(OV3Screen screen, const ScreenContext& context, QWidget* parent)
{
    return kRows[static_cast<std::size_t>(screen)].make(context, parent);
}

} // namespace ScreenCatalog
