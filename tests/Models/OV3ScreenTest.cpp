/*
 * Checks the fixed table of screens: their raw names, titles, symbols and help texts, and the
 * sidebar entry that passes these on. Most checks loop over allScreens, so a new screen is drawn
 * into them automatically. A few literal values pin what the loops cannot, since a loop only
 * compares one lookup with another.
 */
#include "Models/OV3Screen.h"
#include "Models/OV3SidebarItem.h"
#include "Platform/Symbols.h"

#include <QSet>

#include <algorithm>
#include <array>

#include <gtest/gtest.h>

namespace
{

TEST(OV3ScreenTest, RawValuesRoundTripAndMatchExactly)
{
    QSet<QString> seen;
    for (OV3Screen screen : allScreens) {
        const QString raw = OV3Screens::rawValue(screen);
        EXPECT_EQ(OV3Screens::fromRawValue(raw), screen) << raw.toStdString();
        seen.insert(raw);
    }
    // The set drops repeats, so 17 means that no two screens share a raw name. Adding a screen
    // means raising this number.
    EXPECT_EQ(seen.size(), 17);
    // The journal's module names must turn back into their screens.
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("junk")), OV3Screen::junk);
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("dup")), OV3Screen::dup);
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("large")), OV3Screen::large);
    // The raw name is "auto", but that is a keyword in C++, so the enumerator is called autoStart.
    // The enumerator's own name is refused as a raw name below.
    EXPECT_EQ(OV3Screens::fromRawValue(QStringLiteral("auto")), OV3Screen::autoStart);
    for (const char* text : { "Junk", " junk", "", "autoStart" })
        EXPECT_FALSE(OV3Screens::fromRawValue(QString::fromUtf8(text))) << text;
}

TEST(OV3ScreenTest, SidebarEntryTakesItsLabelIdentityAndHelpFromTheScreen)
{
    for (OV3Screen screen : allScreens) {
        // The entry is built from the screen alone, so all its texts have to come from the
        // lookups.
        const OV3SidebarItem item { screen };
        EXPECT_EQ(item.id(), OV3Screens::rawValue(screen));
        EXPECT_EQ(item.label(), OV3Screens::titlebarTitle(screen));
        EXPECT_EQ(item.systemImage(), OV3Screens::systemImage(screen));
        EXPECT_EQ(item.help(), OV3Screens::sidebarHelp(screen));
        // The sidebar draws the symbol from our own table; a name it lacks draws nothing.
        EXPECT_TRUE(Platform::Symbols::resolves(item.systemImage()))
            << item.systemImage().toStdString();
    }
    // The loop above would still pass if a title changed, because both sides would change
    // together. These literals catch that.
    EXPECT_EQ(OV3Screens::titlebarTitle(OV3Screen::welcome), QStringLiteral("Mój Mac"));
    EXPECT_EQ(OV3Screens::titlebarTitle(OV3Screen::temps), QStringLiteral("Zasoby"));
    EXPECT_EQ(OV3Screens::systemImage(OV3Screen::results), QStringLiteral("sparkles"));
}

TEST(OV3ScreenTest, EveryScreenOfTheSidebarHasItsOwnHelpAndNoOtherScreenHasAny)
{
    // The scan and its results are reached from the home screen, never from the sidebar.
    const std::array offSidebar { OV3Screen::scan, OV3Screen::results };
    QSet<QString> texts;
    for (OV3Screen screen : allScreens) {
        const QString help = OV3Screens::sidebarHelp(screen);
        // The comparison works both ways: a sidebar screen without help fails, and so does an
        // off-sidebar screen that has some.
        EXPECT_EQ(help.isEmpty(), std::ranges::find(offSidebar, screen) != offSidebar.end())
            << help.toStdString();
        if (!help.isEmpty())
            texts.insert(help);
    }
    // Repeated texts collapse in the set. With 17 screens and two of them off the sidebar, 15
    // different texts must remain.
    EXPECT_EQ(texts.size(), qsizetype(allScreens.size() - offSidebar.size()))
        << "a help text repeats";
    const struct {
        OV3Screen screen;
        QString help;
    } cases[] = {
        { OV3Screen::welcome,
            QStringLiteral("Werdykt o stanie Maca i jedno bezpieczne sprzątanie.") },
        { OV3Screen::space,
            QStringLiteral("Lista folderów od największego do najmniejszego. Niczego nie usuwa.") },
        { OV3Screen::temps,
            QStringLiteral("Temperatura procesora, grafiki, dysku i baterii na żywo, także w "
                           "pasku menu.") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(OV3Screens::sidebarHelp(c.screen), c.help)
            << OV3Screens::rawValue(c.screen).toStdString();
}

} // namespace
