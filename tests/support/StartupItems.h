#pragma once

#include "Models/StartupItem.h"
#include "Services/Startup/StartupManager.h"

#include <QStringList>

#include <memory>

// Startup items made by hand, for what the screen derives from them alone.
namespace StartupItems
{

inline std::shared_ptr<StartupItem> make(StartupItem::Fields fields)
{
    if (fields.name.isEmpty())
        fields.name = QStringLiteral("com.example.agent");
    if (fields.displayName.isEmpty())
        fields.displayName = QStringLiteral("Przykład");
    return std::make_shared<StartupItem>(std::move(fields));
}

// A verdict of the given level with one finding per explanation, named after it.
inline OcenaPersystencji verdict(PoziomUwagi poziom, const QStringList& explanations)
{
    OcenaPersystencji ocena;
    ocena.poziom = poziom;
    for (const QString& opis : explanations) {
        PersistenceUstalenie finding;
        finding.kod = QStringLiteral("finding");
        finding.plakietka = QStringLiteral("Znak: ") + opis;
        finding.opis = opis;
        finding.punkty = 2;
        ocena.ustalenia.append(finding);
        ocena.punkty += 2;
    }
    return ocena;
}

// `on` items switched on and `off` switched off.
inline StartupManager::Items switched(int on, int off)
{
    StartupManager::Items items;
    for (int i = 0; i < on + off; ++i)
        items.append(make({ .name = QStringLiteral("job%1").arg(i), .enabled = i < on }));
    return items;
}

} // namespace StartupItems
