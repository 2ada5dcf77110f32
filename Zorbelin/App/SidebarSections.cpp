/*
 * A function-local static holds the section, so later calls return the same list without asking
 * either service again.
 */
#include "App/SidebarSections.h"

#include "Services/Core/PermissionsService.h"
#include "Services/Health/BatteryHealthService.h"

const QList<OV3SidebarItem>& SidebarSections::analysis()
{
    static const QList<OV3SidebarItem> section = OV3SidebarItem::buildAnalysisSection(
        PermissionsService::isSandboxed(), BatteryHealthService::hasBattery());
    return section;
}
