/*
 * Checks the sheet that asks for full disk access, first alone and then inside the main window.
 * The fixture makes the sheet the active one in AppState and swaps the workspace and the guide for
 * fakes that record what they were asked. The grant button opens the settings pane, presents the
 * guide if the pane opened, and runs onClose; the later button only runs onClose. Since onClose
 * takes a snapshot when it runs, the tests can check the order of these steps and not just the end
 * result.
 */
#include "Views3/Screens/Onboarding/FDADemandSheet.h"
#include "App/AppState.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Views3/MainWindow3.h"
#include "Views3/SheetHost3.h"
#include "support/FakeFullDiskAccessGuide.h"
#include "support/NothingCut.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

const QString fullDiskAccessPane
    = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

class DemandSheetTest : public ::testing::Test
{
protected:
    // The request is active from the start, so a test can tell a sheet that cleared it from one
    // that left it alone.
    DemandSheetTest()
    {
        shell.completeOnboarding();
        app = shell.makeState();
        app->setActiveSheet(ActiveSheet::fdaDemand);
    }

    // What the sheet's presenter sees when onClose runs, for each run.
    struct Closing {
        std::optional<ActiveSheet> sheet;
        qsizetype panesOpened;
    };
    // The values are read inside the callback. Reading them after the click would not show whether
    // the request was cleared before or after closing.
    std::function<void()> recordClose()
    {
        return [this] { closes.push_back({ app->activeSheet(), shell.workspace->opened.size() }); };
    }

    // The shell is declared before the state it makes, so the state is destroyed first.
    ShellHarness shell;
    std::shared_ptr<FakeFullDiskAccessGuide> guide = std::make_shared<FakeFullDiskAccessGuide>();
    Platform::ScopedSeam<FullDiskAccessGuide> guideSeam { guide };
    std::unique_ptr<AppState> app;
    std::vector<Closing> closes;
};

} // namespace

TEST_F(DemandSheetTest, GrantingAsksSystemSettingsOnceAndClosesAfterTheRequestIsAnswered)
{
    FDADemandSheet sheet(*app, recordClose());
    sheet.resize(sheet.sizeHint());
    sheet.show();
    Screenshots::grab(sheet, QStringLiteral("fda-demand-sheet"));

    // The click is handled before this call returns, so the callback has already run. The
    // assertion guards the access to closes[0].
    QTest::mouseClick(sheet.grantButton(), Qt::LeftButton);
    ASSERT_EQ(closes.size(), 1u);
    // By the time the sheet closes the request is gone and the pane was asked for once.
    EXPECT_EQ(closes[0].sheet, std::nullopt);
    EXPECT_EQ(closes[0].panesOpened, 1);
    EXPECT_EQ(shell.workspace->opened, (QList<QUrl> { QUrl(fullDiskAccessPane) }));
    EXPECT_EQ(guide->presented, 1);

    // Refused, as on Linux: the pane is still asked for once, and no guide follows.
    shell.workspace->opens = false;
    // The callback only records, so the same sheet can be clicked again. The counts carry on from
    // the first click: two panes asked for, still one guide.
    QTest::mouseClick(sheet.grantButton(), Qt::LeftButton);
    EXPECT_EQ(shell.workspace->opened.size(), 2);
    EXPECT_EQ(guide->presented, 1);
    EXPECT_EQ(closes.size(), 2u);
}

TEST_F(DemandSheetTest, LaterOnlyClosesAndWritesNothing)
{
    FDADemandSheet sheet(*app, recordClose());
    sheet.show();
    QTest::mouseClick(sheet.laterButton(), Qt::LeftButton);
    ASSERT_EQ(closes.size(), 1u);
    // The sheet does not clear the request on this path, and the recording callback does not
    // either, so it is still active.
    EXPECT_EQ(app->activeSheet(), ActiveSheet::fdaDemand);
    EXPECT_TRUE(shell.workspace->opened.isEmpty());
    EXPECT_EQ(guide->presented, 0);
}

TEST_F(DemandSheetTest, AtItsFixedWidthEveryTextWrapsInsteadOfBeingCut)
{
    FDADemandSheet sheet(*app, [] {});
    EXPECT_EQ(sheet.sizeHint().width(), FDADemandSheet::sheetWidth);
    sheet.resize(sheet.sizeHint());
    sheet.show();
    QCoreApplication::processEvents();
    int wrapped = 0;
    // Each comparison adds 1 for a text of more than one line. The search also reaches texts
    // nested in inner widgets.
    for (OV3TextBlock* text : sheet.findChildren<OV3TextBlock*>())
        wrapped += text->lines().size() > 1;
    // The explanation and the longer step texts need more than one line at 520 pt.
    EXPECT_GE(wrapped, 2);
    expectNothingCut(sheet);
    // The button fills the width between margins of 28 on both sides: 520 - 56 = 464.
    EXPECT_EQ(sheet.grantButton()->width(), FDADemandSheet::sheetWidth - 2 * 28);
}

TEST_F(DemandSheetTest, InTheMainWindowGrantingLeavesNoSheetOpen)
{
    // No sheet is built by hand here: the window shows the one that the state names as active.
    MainWindow3 window(*app);
    window.resize(1280, 820);
    window.show();
    QCoreApplication::processEvents();
    auto* sheet = qobject_cast<FDADemandSheet*>(window.sheets()->currentSheet());
    ASSERT_NE(sheet, nullptr);
    Screenshots::grab(window, QStringLiteral("fda-demand-sheet-in-window"));
    QTest::mouseClick(sheet->grantButton(), Qt::LeftButton);
    // The sheet may be gone after the click, so the checks go through the state and the window,
    // not through the sheet pointer.
    EXPECT_EQ(app->activeSheet(), std::nullopt);
    EXPECT_TRUE(window.sheets()->isHidden());
    EXPECT_EQ(shell.workspace->opened.size(), 1);
}
