#include "Models/OV3SidebarItem.h"

QList<OV3SidebarItem> OV3SidebarItem::buildAnalysisSection(bool sandboxed, bool hasBattery)
{
    QList<OV3SidebarItem> items;
    items.append({ OV3Screen::space,
        QStringLiteral("Lista folderów od największego do najmniejszego. Niczego nie usuwa.") });
    if (!sandboxed) {
        items.append({ OV3Screen::health,
            QStringLiteral("Sprawdza, jak czuje się dysk: zdrowie zgłaszane przez dysk, "
                           "temperaturę i zużycie.") });
    }
    if (hasBattery) {
        items.append({ OV3Screen::battery,
            QStringLiteral("Pełne ładowania, pojemność i zużycie baterii MacBooka.") });
    }
    if (!sandboxed) {
        items.append({ OV3Screen::temps,
            QStringLiteral("Temperatura procesora, grafiki, dysku i baterii na żywo, także "
                           "w pasku menu.") });
    }
    return items;
}
