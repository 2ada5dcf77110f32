#include "Services/Health/BatteryHealthService.h"

#include <QDir>
#include <QFile>

namespace
{

QString readValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

} // namespace

namespace BatteryHealthService
{

bool hasBattery(const QString& powerSupplyFolder)
{
    const QDir folder(powerSupplyFolder);
    const QStringList supplies = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : supplies) {
        const QString base = folder.filePath(name);
        if (readValue(base + QStringLiteral("/type")) != QStringLiteral("Battery"))
            continue;
        // Devices report "Device"; a supply without the entry is an older kernel's battery.
        const QString scope = readValue(base + QStringLiteral("/scope"));
        if (scope.isEmpty() || scope == QStringLiteral("System"))
            return true;
    }
    return false;
}

} // namespace BatteryHealthService
