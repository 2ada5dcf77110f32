#include "Models/OV3Screen.h"
#include "Models/OV3SidebarItem.h"
#include "Platform/Symbols.h"

#include <QSet>

#include <gtest/gtest.h>

namespace
{

QStringList ids(const QList<OV3SidebarItem>& items)
{
    QStringList result;
    for (const OV3SidebarItem& item : items)
        result.append(item.id());
    return result;
}

TEST(OV3ScreenTest, RawValuesRoundTripAndMatchExactly)
{
    QSet<QString> seen;
    for (OV3Screen screen : allScreens) {
        const QString raw = OV3Screens::rawValue(screen);
        EXPECT_EQ(OV3Screens::fromRawValue(raw), screen) << raw.toStdString();
        seen.insert(raw);
    }
    EXPECT_EQ(seen.size(), 17);
    // The journal's module names must turn back into their screens.
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("junk")), OV3Screen::junk);
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("dup")), OV3Screen::dup);
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("large")), OV3Screen::large);
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("auto")), OV3Screen::autoStart);
    for (const char* text : { "Junk", " junk", "", "autoStart" })
        EXPECT_FALSE(OV3Screens::fromRawValue(QString::fromUtf8(text))) << text;
}

TEST(OV3ScreenTest, SidebarEntryTakesItsLabelAndIdentityFromTheScreen)
{
    for (OV3Screen screen : allScreens) {
        const OV3SidebarItem item { screen, QStringLiteral("pomoc") };
        EXPECT_EQ(item.id(), OV3Screens::rawValue(screen));
        EXPECT_EQ(item.label(), OV3Screens::titlebarTitle(screen));
        EXPECT_EQ(item.systemImage(), OV3Screens::systemImage(screen));
        // The sidebar draws the symbol from our own table; a name it lacks draws nothing.
        EXPECT_TRUE(Platform::Symbols::resolves(item.systemImage())) << item.systemImage().toStdString();
    }
    EXPECT_EQ(OV3Screens::titlebarTitle(OV3Screen::welcome), QStringLiteral("Mój Mac"));
    EXPECT_EQ(OV3Screens::titlebarTitle(OV3Screen::temps), QStringLiteral("Zasoby"));
    EXPECT_EQ(OV3Screens::systemImage(OV3Screen::results), QStringLiteral("sparkles"));
    const OV3SidebarItem a { OV3Screen::junk, QStringLiteral("a") };
    const OV3SidebarItem b { OV3Screen::junk, QStringLiteral("b") };
    EXPECT_EQ(a.id(), b.id());
}

TEST(OV3ScreenTest, AnalysisSectionFollowsSandboxAndBattery)
{
    struct Case {
        bool sandboxed;
        bool battery;
        QStringList expected;
    };
    const Case cases[] = {
        { false, false, { "space", "health", "temps" } },
        { false, true, { "space", "health", "battery", "temps" } },
        { true, false, { "space" } },
        { true, true, { "space", "battery" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ids(OV3SidebarItem::buildAnalysisSection(c.sandboxed, c.battery)), c.expected)
            << c.sandboxed << c.battery;
    }
}

} // namespace
