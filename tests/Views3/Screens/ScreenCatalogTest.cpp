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
#include "Views3/Screens/PlaceholderScreen3.h"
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

class ScreenCatalogTest : public ::testing::Test
{
protected:
    ScreenCatalogTest() { shell.completeOnboarding(); }

    // A view of the screen, built but never shown, so no screen starts its work.
    std::unique_ptr<QWidget> make(OV3Screen screen)
    {
        return std::unique_ptr<QWidget>(ScreenCatalog::make(screen, context, &window));
    }

    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    QWidget window;
    SheetHost3* sheets = new SheetHost3(&window);
    OV3ToastCenter toasts;
    SmartCareOrchestrator orchestrator;
    ScreenContext context { *app, *sheets, toasts, shell.logger(), orchestrator };
};

TEST_F(ScreenCatalogTest, EveryScreenHasOneRowInTheOrderOfTheEnumeration)
{
    const auto rows = ScreenCatalog::rows();
    ASSERT_EQ(rows.size(), allScreens.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].screen, allScreens[i]) << i;
        EXPECT_NE(rows[i].make, nullptr) << OV3Screens::rawValue(allScreens[i]).toStdString();
    }
}

TEST_F(ScreenCatalogTest, BuiltScreensGiveTheirOwnViewAndEveryOtherThePlaceholder)
{
    for (OV3Screen screen : allScreens) {
        const std::string raw = OV3Screens::rawValue(screen).toStdString();
        const std::unique_ptr<QWidget> view = make(screen);
        ASSERT_NE(view, nullptr) << raw;
        // The main window and its tests tell the screen shown by this name.
        EXPECT_EQ(view->objectName().toStdString(), "screen-" + raw);
        EXPECT_EQ(view->parentWidget(), &window) << raw;
        auto* placeholder = qobject_cast<PlaceholderScreen3*>(view.get());
        switch (screen) {
        case OV3Screen::junk:
            EXPECT_NE(qobject_cast<JunkScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::space:
            EXPECT_NE(qobject_cast<SpaceScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::dup:
            EXPECT_NE(qobject_cast<DupScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::battery:
            EXPECT_NE(qobject_cast<BatteryScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::health:
            EXPECT_NE(qobject_cast<HealthScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::autoStart:
            EXPECT_NE(qobject_cast<AutoScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::welcome:
            EXPECT_NE(qobject_cast<WelcomeScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::scan:
            EXPECT_NE(qobject_cast<ScanScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::results:
            EXPECT_NE(qobject_cast<ResultsScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::large:
            EXPECT_NE(qobject_cast<LargeScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::privacy:
            EXPECT_NE(qobject_cast<PrivacyScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::maintenance:
            EXPECT_NE(qobject_cast<MaintenanceScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::uninstaller:
            EXPECT_NE(qobject_cast<UninstallerScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::shredder:
            EXPECT_NE(qobject_cast<ShredderScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::ochrona:
            EXPECT_NE(qobject_cast<OchronaScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::settings:
            EXPECT_NE(qobject_cast<SettingsScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        case OV3Screen::temps:
            EXPECT_NE(qobject_cast<TemperatureScreen3*>(view.get()), nullptr);
            EXPECT_EQ(placeholder, nullptr);
            break;
        default:
            ASSERT_NE(placeholder, nullptr) << raw;
            EXPECT_EQ(placeholder->screen(), screen) << raw;
        }
    }
}

TEST_F(ScreenCatalogTest, ScreensWorkWithTheContextTheyAreGiven)
{
    std::unique_ptr<QWidget> junkView = make(OV3Screen::junk);
    auto* junk = qobject_cast<JunkScreen3*>(junkView.get());
    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->sheets(), sheets) << "no host of its own over the screen";
    junk->state().setShowFullFileList(true);
    QCoreApplication::processEvents();
    EXPECT_NE(qobject_cast<FullFileListSheet*>(sheets->currentSheet()), nullptr)
        << "the file list opens over the window";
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
        const std::unique_ptr<QWidget> view = make(screen);
        for (const ScreenPage* page : view->findChildren<ScreenPage*>())
            EXPECT_EQ(page->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff)
                << OV3Screens::rawValue(screen).toStdString();
    }
}

} // namespace
