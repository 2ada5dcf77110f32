#include "Platform/SystemInfo.h"

#include "support/FakeSystemInfo.h"

#include <QSysInfo>

#include <gtest/gtest.h>

namespace
{

// This system's own line names it and its kernel: a kernel's version is no macOS version.
TEST(SystemInfoTest, TheLinuxLineNamesTheSystemAndItsKernel)
{
    const QString line = Platform::LinuxSystemInfo().systemLine();
    EXPECT_FALSE(line.contains(QStringLiteral("macOS"))) << line.toStdString();
    EXPECT_TRUE(line.startsWith(QStringLiteral("System: "))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral(", jądro Linux ") + QSysInfo::kernelVersion()))
        << line.toStdString();
    const QString name = QSysInfo::prettyProductName();
    EXPECT_TRUE(line.contains(name.isEmpty() ? QStringLiteral("Linux") : name))
        << line.toStdString();
}

// A Mac's line is the one its diagnostics have always carried.
TEST(SystemInfoTest, AMacsLineIsItsVersion)
{
    FakeSystemInfo mac;
    mac.version = { 14, 5, 0 };
    EXPECT_EQ(mac.systemLine(), QStringLiteral("macOS: 14.5.0"));
}

} // namespace
