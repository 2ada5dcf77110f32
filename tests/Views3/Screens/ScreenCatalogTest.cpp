/*
 * Checks the table that turns each screen of the enumeration into a view, and the lists of screens
 * shown in the sidebar. The fixture tests build real views through ScreenCatalog::make, with one
 * shared context and a hidden window as parent, then look at their class, name, parent and the
 * services they work with. The sidebar tests need no application state: they call ScreenCatalog
 * directly and compare item ids. Order counts throughout, since both the table and the sections
 * are compared position by position.
 */
#include "Views3/Screens/ScreenCatalog.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/Screens/Duplicates/DupScreen3.h"
#include "Views3/Screens/Health/BatteryScreen3.h"
#include "Views3/Screens/Health/HealthScreen3.h"
#include "Views3/Screens/Junk/FullFileListSheet.h"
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
#include "Views3/Screens/Space/SpaceScreenModel.h"
#include "Views3/Screens/Startup/AutoScreen3.h"
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/ShellHarness.h"

#include <QCoreApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Keeps order and duplicates, so comparing the result with an expected list fails on a missing,
// extra or misplaced item, and a failure prints readable ids.
QStringList sidebarIds(const QList<OV3SidebarItem>& items)
{
    QStringList result;
    for (const OV3SidebarItem& item : items)
        result.append(item.id());
    return result;
}

class ScreenCatalogTest : public ::testing::Test
{
protected:
    // The body runs after every member initialiser, so the application state below already exists
    // when onboarding is completed.
    ScreenCatalogTest() { shell.completeOnboarding(); }

    // A view of the screen, built but never shown, so no screen starts its work.
    std::unique_ptr<QWidget> make(OV3Screen screen)
    {
        // The view has two ties: the returned pointer deletes it, and the window is its parent.
        // Deleting a child widget first detaches it from its parent, so the pointer must go before
        // the window. Locals of a test body do, as the fixture is destroyed after them.
        return std::unique_ptr<QWidget>(ScreenCatalog::make(screen, context, &window));
    }

    // Members are initialised in the order of declaration, and later ones use earlier ones: the
    // state comes from the shell, and the sheet host is given the window's address.
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    QWidget window;
    SheetHost3* sheets = new SheetHost3(&window);
    OV3ToastCenter toasts;
    SmartCareOrchestrator orchestrator;
    // Stays last, because its initialiser dereferences the state and the sheet host and asks the
    // shell for its logger.
    ScreenContext context { *app, *sheets, toasts, shell.logger(), orchestrator };
};

TEST_F(ScreenCatalogTest, EveryScreenHasOneRowInTheOrderOfTheEnumeration)
{
    const auto rows = ScreenCatalog::rows();
    // Fatal on purpose: the loop uses one index for both sequences and would read past the shorter
    // one.
    ASSERT_EQ(rows.size(), allScreens.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].screen, allScreens[i]) << i;
        EXPECT_NE(rows[i].make, nullptr) << OV3Screens::rawValue(allScreens[i]).toStdString();
    }
}

// Walks the enumeration and a hand-written table side by side, so the expected classes do not come
// from the catalog under test.
TEST_F(ScreenCatalogTest, EveryRowBuildsItsOwnScreensView)
{
    // The class of each screen's view, in the order of the enumeration.
    const std::pair<OV3Screen, const QMetaObject*> views[] = {
        { OV3Screen::welcome, &WelcomeScreen3::staticMetaObject },
        { OV3Screen::scan, &ScanScreen3::staticMetaObject },
        { OV3Screen::results, &ResultsScreen3::staticMetaObject },
        { OV3Screen::junk, &JunkScreen3::staticMetaObject },
        { OV3Screen::dup, &DupScreen3::staticMetaObject },
        { OV3Screen::large, &LargeScreen3::staticMetaObject },
        { OV3Screen::privacy, &PrivacyScreen3::staticMetaObject },
        { OV3Screen::autoStart, &AutoScreen3::staticMetaObject },
        { OV3Screen::health, &HealthScreen3::staticMetaObject },
        { OV3Screen::battery, &BatteryScreen3::staticMetaObject },
        { OV3Screen::space, &SpaceScreen3::staticMetaObject },
        { OV3Screen::settings, &SettingsScreen3::staticMetaObject },
        { OV3Screen::uninstaller, &UninstallerScreen3::staticMetaObject },
        { OV3Screen::shredder, &ShredderScreen3::staticMetaObject },
        { OV3Screen::temps, &TemperatureScreen3::staticMetaObject },
        { OV3Screen::maintenance, &MaintenanceScreen3::staticMetaObject },
        { OV3Screen::ochrona, &OchronaScreen3::staticMetaObject },
    };
    // A screen added to the enumeration without a line in this table stops the test here, before
    // the table is indexed out of range.
    ASSERT_EQ(std::size(views), allScreens.size());
    for (std::size_t i = 0; i < allScreens.size(); ++i) {
        const OV3Screen screen = allScreens[i];
        const std::string raw = OV3Screens::rawValue(screen).toStdString();
        // Checks the test's own table first, so a line out of order is not mistaken for a wrong
        // view from the catalog.
        ASSERT_EQ(views[i].first, screen) << raw;
        // Each view is destroyed at the end of its turn, so the screens are built one at a time
        // and do not pile up in the window.
        const std::unique_ptr<QWidget> view = make(screen);
        ASSERT_NE(view, nullptr) << raw;
        // The exact class, not a stand-in derived from some other screen's.
        EXPECT_STREQ(view->metaObject()->className(), views[i].second->className()) << raw;
        // The main window and its tests tell the screen shown by this name.
        EXPECT_EQ(view->objectName().toStdString(), "screen-" + raw);
        EXPECT_EQ(view->parentWidget(), &window) << raw;
    }
}

// Follows the context into three screens and compares addresses, not values: a screen that made
// its own host or state would look the same but fail here.
TEST_F(ScreenCatalogTest, ScreensWorkWithTheContextTheyAreGiven)
{
    std::unique_ptr<QWidget> junkView = make(OV3Screen::junk);
    auto* junk = qobject_cast<JunkScreen3*>(junkView.get());
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->sheets(), sheets) << "no host of its own over the screen";
    junk->state().setShowFullFileList(true);
    // Lets queued events run before the sheet is looked for, so an opening that is not immediate
    // still counts.
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<FullFileListSheet*>(sheets->currentSheet()), nullptr)
        << "the file list opens over the window";
    // Destroys the view early, while the host lives on, to see what the host still holds
    // afterwards.
    junkView.reset();
    EXPECT_EQ(sheets->currentSlot(), QString()) << "the screen takes its sheets with it";

    const std::unique_ptr<QWidget> spaceView = make(OV3Screen::space);
    auto* space = qobject_cast<SpaceScreen3*>(spaceView.get());
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(&space->model().app(), app.get());

    const std::unique_ptr<QWidget> uninstallerView = make(OV3Screen::uninstaller);
    auto* uninstaller = qobject_cast<UninstallerScreen3*>(uninstallerView.get());
    ASSERT_NE(uninstaller, nullptr);
    EXPECT_EQ(uninstaller->sheets(), sheets) << "no host of its own over the screen";
}

TEST_F(ScreenCatalogTest, ScrollingScreensLeaveTheirScrollBarToThePage)
{
    // The page lays its own thin bar over the content's margin; a screen that turns the
    // area's bar back on takes its width from the content but not from the footer.
    for (OV3Screen screen : allScreens) {
        // The search goes through all descendants, so nested pages are checked too. A screen
        // without such a page has nothing to check and passes.
        const std::unique_ptr<QWidget> view = make(screen);
        for (const ScreenPage* page : view->findChildren<ScreenPage*>())
            EXPECT_EQ(page->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
                << OV3Screens::rawValue(screen).toStdString();
    }
}

TEST(ScreenCatalogSidebarTest, AnalysisSectionFollowsSandboxAndBattery)
{
    struct Case {
        bool sandboxed;
        bool battery;
        QStringList expected;
    };
    // The two conditions act independently: the sandbox takes away health and temps, and a missing
    // battery takes away battery. With both, only space is left.
    const Case cases[] = {
        { false, false, { "space", "health", "temps" } },
        { false, true, { "space", "health", "battery", "temps" } },
        { true, false, { "space" } },
        { true, true, { "space", "battery" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sidebarIds(ScreenCatalog::sidebarSection(
                      OV3SidebarSection::analysis, c.sandboxed, c.battery)),
            c.expected)
            << c.sandboxed << c.battery;
    }
}

// Analysis is left out because it alone is tested above with varying conditions. Here each of the
// four sections must give the same list with and without the sandbox, which makes eight
// comparisons, all with a battery present.
TEST(ScreenCatalogSidebarTest, SectionsListTheirScreensInTheSidebarsOrder)
{
    struct Case {
        OV3SidebarSection section;
        QStringList expected;
    };
    const Case cases[] = {
        { OV3SidebarSection::home, { "welcome" } },
        { OV3SidebarSection::tools,
            { "junk", "dup", "large", "privacy", "auto", "uninstaller", "shredder", "maintenance",
                "ochrona" } },
        { OV3SidebarSection::settings, { "settings" } },
        // Reached from other screens only.
        { OV3SidebarSection::none, { "scan", "results" } },
    };
    for (const Case& c : cases)
        for (const bool sandboxed : { false, true })
            EXPECT_EQ(
                sidebarIds(ScreenCatalog::sidebarSection(c.section, sandboxed, true)), c.expected)
                << int(c.section) << sandboxed;
}

TEST(ScreenCatalogSidebarTest, AnalysisSectionIsBuiltOnceAndKept)
{
    // Held by reference so that the next line can compare addresses. Equal addresses mean both
    // calls gave the same list, not two equal ones.
    const QList<OV3SidebarItem>& first = ScreenCatalog::sidebarSection(OV3SidebarSection::analysis);
    EXPECT_EQ(&first, &ScreenCatalog::sidebarSection(OV3SidebarSection::analysis));
    ASSERT_FALSE(first.isEmpty());
    // This call states neither sandbox nor battery, so the test checks only the first item: space
    // leads the section in all four combinations tested above.
    EXPECT_EQ(first.first().screen, OV3Screen::space);
}

} // namespace
