/*
 * Builds the list of analysis entries: space always comes first, and the others follow if the
 * sandbox and battery flags allow them.
 */
#include "Models/OV3SidebarItem.h"

QList<OV3SidebarItem> OV3SidebarItem::buildAnalysisSection(bool sandboxed, bool hasBattery)
{
    QList<OV3SidebarItem> items { { OV3Screen::space } };
    if (!sandboxed)
        items.append({ OV3Screen::health });
    if (hasBattery)
        items.append({ OV3Screen::battery });
    // Tested again so that temps comes after battery; merging the two checks would change the
    // order.
    if (!sandboxed)
        items.append({ OV3Screen::temps });
    return items;
}
