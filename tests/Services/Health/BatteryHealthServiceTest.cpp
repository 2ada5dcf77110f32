#include "Services/Health/BatteryHealthService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

void addSupply(const QTemporaryDir& root, const QString& name, const QByteArray& type,
    const QByteArray& scope = {})
{
    QDir(root.path()).mkpath(name);
    QFile typeFile(root.filePath(name + QStringLiteral("/type")));
    ASSERT_TRUE(typeFile.open(QIODevice::WriteOnly));
    typeFile.write(type + "\n");
    if (!scope.isEmpty()) {
        QFile scopeFile(root.filePath(name + QStringLiteral("/scope")));
        ASSERT_TRUE(scopeFile.open(QIODevice::WriteOnly));
        scopeFile.write(scope + "\n");
    }
}

TEST(BatteryHealthServiceTest, OnlyTheSystemsOwnBatteryCounts)
{
    QTemporaryDir none;
    EXPECT_FALSE(BatteryHealthService::hasBattery(none.path()));
    EXPECT_FALSE(BatteryHealthService::hasBattery(none.filePath(QStringLiteral("missing"))));

    QTemporaryDir mains;
    addSupply(mains, QStringLiteral("AC"), "Mains");
    addSupply(mains, QStringLiteral("hidpp_battery_0"), "Battery", "Device");
    EXPECT_FALSE(BatteryHealthService::hasBattery(mains.path()));

    QTemporaryDir notebook;
    addSupply(notebook, QStringLiteral("AC"), "Mains");
    addSupply(notebook, QStringLiteral("BAT0"), "Battery");
    EXPECT_TRUE(BatteryHealthService::hasBattery(notebook.path()));

    QTemporaryDir scoped;
    addSupply(scoped, QStringLiteral("BAT1"), "Battery", "System");
    EXPECT_TRUE(BatteryHealthService::hasBattery(scoped.path()));
}

} // namespace
