/*
 * Drives the privacy screen the way a user would, over real files in a fake home folder, and
 * checks the widgets, the state behind them and what is left on disk. A test puts its extra files
 * in place, shows the window, waits for the scan to end, finds a source's row by its title and
 * then works through the detail sheet or the confirmation dialog. The seams replace the paths, the
 * privacy gate and the Trash before the screen is built, so files have to exist and seams have to
 * be set before the window is shown. A clean is followed by a second scan, whose rows are then
 * compared with the disk.
 */
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Surfaces/OV3Row.h"
#include "Foundation/ByteCountText.h"
#include "Platform/PrivacyGate.h"
#include "Platform/Seam.h"
#include "Platform/Trash.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Privacy/PrivacyDetailSheet.h"
#include "Views3/Screens/Privacy/PrivacyRow3.h"
#include "Views3/Screens/Privacy/PrivacyScreen3.h"
#include "Views3/SheetHost3.h"
#include "support/FakePrivacyGate.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ShownToolTip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

constexpr int kWaitMs = 60'000;

// The privacy screen over the real engine on a fake Mac: the measurement, the sheet, the
// confirmation and the move into the home folder's Trash.
class PrivacyScreenEndToEndTest : public ::testing::Test
{
protected:
    // Members are built in the order they are written: the shared log exists before the paths seam
    // is set, and the seams are destroyed before `mac`, whose paths they hand out.
    AppLogger& sharedLog = AppLogger::shared();
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    Platform::ScopedSeam<Platform::Trash> trashSeam { std::make_shared<Platform::LinuxTrash>() };
    QTemporaryDir dir;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    // A log of this test's own inside `dir`, which is declared earlier and so is still there when
    // the logger is destroyed. The last test reads this file back.
    AppLogger logger { dir.filePath("log") };
    // Declared after the toasts and the logger, so it is destroyed before them: the screen inside
    // it goes while the services it was given still exist.
    QWidget window;
    // Both pointers are plain because the window owns the widgets through Qt's parent links and
    // deletes them with itself.
    SheetHost3* sheets = nullptr;
    PrivacyScreen3* screen = nullptr;
    QString chromeData = mac.inHome(QStringLiteral("Library/Application Support/Google/Chrome"));

    void SetUp() override
    {
        // The three names become the three details of the Chrome source that the tests count: the
        // cache, the history and the cookies.
        mac.chromiumProfile(QStringLiteral("Library/Application Support/Google/Chrome"),
            QStringLiteral("Default"),
            { QStringLiteral("Cache"), QStringLiteral("History"),
                QStringLiteral("Network/Cookies") },
            3000);
        window.resize(1100, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        sheets = new SheetHost3(&window);
        // Built without a parent; adding it to the layout below makes the window its parent and
        // owner.
        screen = new PrivacyScreen3(
            PrivacyScreenState::Services::standard(toasts, logger), nullptr, sheets);
        layout->addWidget(screen);
    }

    // Waits for the scan and the clean together, because a finished clean goes straight on to a
    // new scan: looking at one flag would let a test go on between the two. The extra round of
    // events lets the widgets catch up with the state. A timeout fails the test but returns from
    // this helper alone, so the caller's next lines still run.
    void waitIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !screen->state().scanning() && !screen->state().cleaning(); }, kWaitMs));
        QCoreApplication::processEvents();
    }

    // Compares the title part of the source's name, not the whole name, and passes over hidden
    // rows. Gives null when nothing matches, which the tests also use to show that a source has
    // gone.
    PrivacyRow3* rowNamed(const QString& title) const
    {
        for (PrivacyRow3* row : screen->findChildren<PrivacyRow3*>())
            if (row->isVisibleTo(screen)
                && PrivacyRow3::splitSourceName(row->item()->name()).title == title)
                return row;
        return nullptr;
    }

    // Presses the middle of the widget and lets the handlers run before it returns. With a null
    // widget it records a fatal failure and skips the press, but the calling test continues.
    static void click(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }

    // Lists the top level of the Trash, hidden entries included so that a stray one cannot go
    // unnoticed. Sorted, because the tests compare whole lists; a Trash folder that does not exist
    // gives an empty list.
    QStringList trashNames() const
    {
        QStringList names = QDir(mac.inHome(QStringLiteral(".Trash")))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        names.sort();
        return names;
    }
};

} // namespace

// The detail sheet opened only on a click: Tab reached the row's box alone, where a Return
// pressed the screen's clean button. The row takes the focus and opens on Return.
TEST_F(PrivacyScreenEndToEndTest, ARowOpensItsDetailFromTheKeyboard)
{
    window.show();
    waitIdle();
    PrivacyRow3* chrome = rowNamed(QStringLiteral("Google Chrome"));
    ASSERT_TRUE(chrome);
    // The focus is set on the inner row, the widget that has to answer the key. The check below
    // stops the test if the focus was refused, since the key press would then prove nothing.
    chrome->row()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(chrome->row()->hasFocus());
    QTest::keyClick(chrome->row(), Qt::Key_Return);
    QCoreApplication::processEvents();
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    // The open sheet has to belong to the row that had the focus, not just to some source.
    EXPECT_EQ(screen->state().detailItem(), chrome->item());
}

TEST_F(PrivacyScreenEndToEndTest, UncheckedDetailsStayAndTheRescanShowsThem)
{
    window.show();
    waitIdle();
    // Only the browser profile is chosen: whatever else the fake Mac holds stays.
    for (const PrivacyItemPtr& item : screen->state().items())
        if (item->category() != PrivacyCategory::chrome)
            item->setSelected(false);
    // Setting an item's flag does not update the totals by itself; the state recounts when it is
    // told so here.
    screen->state().selectionChanged();

    PrivacyRow3* chrome = rowNamed(QStringLiteral("Google Chrome"));
    ASSERT_TRUE(chrome);
    ASSERT_EQ(chrome->item()->details().size(), 3);
    click(chrome->row());
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    // The first 15 characters end right after "z ", so the number of chosen details is compared
    // and the text after it is left out.
    EXPECT_EQ(sheet->summaryText().left(15), QStringLiteral("Zaznaczono 3 z "));
    // Leave only the cache checked.
    for (QWidget* row : sheet->rows()) {
        auto* check = row->findChild<OV3Check*>();
        ASSERT_TRUE(check);
        // The box's accessible name ends with the detail's path. The boxes start checked, so
        // clicking the history and the cookies unchecks them and takes the count from 3 to 1.
        if (!check->accessibleName().endsWith(QStringLiteral("/Cache")))
            click(check);
    }
    EXPECT_EQ(sheet->summaryText().left(15), QStringLiteral("Zaznaczono 1 z "));
    click(sheet->doneButton());
    EXPECT_FALSE(screen->state().detailItem());
    // One checked detail is enough for the source to stay selected when the sheet is closed with
    // its button.
    EXPECT_TRUE(chrome->item()->selected());

    click(screen->findChild<QWidget*>(QStringLiteral("clean")));
    auto* dialog = qobject_cast<JunkConfirmDialog*>(sheets->currentSheet());
    ASSERT_TRUE(dialog);
    // The source is counted with what moves of it: the cache alone.
    const PrivacyDetailPtr cache = chrome->item()->details().first();
    // The sizes expected below come from the first detail, so the test makes sure that it is the
    // cache.
    ASSERT_TRUE(cache->rawPath().endsWith("/Default/Cache"));
    EXPECT_EQ(dialog->title(),
        QStringLiteral("Przenieść do Kosza ślady z 1 źródła (")
            + OV3::Format::fileSize(cache->sizeBytes()) + QStringLiteral(")?"));
    EXPECT_TRUE(screen->state().footerLine().endsWith(
        QStringLiteral(" · ") + OV3::Format::fileSize(cache->sizeBytes())))
        << screen->state().footerLine().toStdString();
    dialog->confirm();
    // Covers the move and the scan that follows it; the row looked up below must come from that
    // second scan.
    waitIdle();

    // The cache folder moves as one entry under its own name, without the profile folder above it.
    EXPECT_EQ(trashNames(), QStringList { QStringLiteral("Cache") });
    EXPECT_FALSE(QFileInfo::exists(chromeData + QStringLiteral("/Default/Cache")));
    EXPECT_TRUE(QFileInfo::exists(chromeData + QStringLiteral("/Default/History")));
    ASSERT_TRUE(toasts.current());
    EXPECT_TRUE(toasts.current()->title.startsWith(QStringLiteral("Gotowe. Zwolniono ")));

    // The row is looked up again because the new scan may have replaced the earlier one, so
    // `chrome` is not used past this point.
    PrivacyRow3* after = rowNamed(QStringLiteral("Google Chrome"));
    ASSERT_TRUE(after);
    QStringList left;
    // Cuts off the Chrome folder and the slash after it, which turns ".../Chrome/Default/History"
    // into "Default/History".
    for (const QString& path : after->item()->paths())
        left << path.mid(chromeData.size() + 1);
    left.sort();
    EXPECT_EQ(left,
        (QStringList {
            QStringLiteral("Default/History"), QStringLiteral("Default/Network/Cookies") }));
}

TEST_F(PrivacyScreenEndToEndTest, AProfileNamedInMarkupIsNamedLiterallyInTheSheetsTooltips)
{
    // The tags are left open on purpose of the path: a closing tag would need a slash, which
    // cannot be part of a folder's name. Read as rich text, the tags would disappear from the
    // tooltip and the comparison below would fail.
    const QString profile = QStringLiteral("Profile <h1>DUŻY <img src=x width=20000 height=20000>");
    // Added next to the "Default" profile from SetUp, and before the window is shown, so that the
    // first scan finds it.
    mac.chromiumProfile(QStringLiteral("Library/Application Support/Google/Chrome"), profile,
        { QStringLiteral("History") }, 3000);
    window.show();
    waitIdle();
    PrivacyRow3* chrome = nullptr;
    // Searches the whole source name for the profile, since rowNamed() compares just the title
    // part, which need not contain it.
    for (PrivacyRow3* row : screen->findChildren<PrivacyRow3*>())
        if (row->isVisibleTo(screen) && row->item()->name().contains(profile))
            chrome = row;
    ASSERT_TRUE(chrome);
    click(chrome->row());
    auto* sheet = qobject_cast<PrivacyDetailSheet*>(sheets->currentSheet());
    ASSERT_TRUE(sheet);
    QStringList shown;
    // Compares the text as the tooltip would show it, not the string set on the widget, which may
    // hold escaped characters.
    for (QWidget* name : sheet->findChildren<QWidget*>(QStringLiteral("detail-name")))
        shown << shownToolTip(name->toolTip());
    EXPECT_TRUE(shown.contains(QStringLiteral("~/Library/Application Support/Google/Chrome/")
        + profile + QStringLiteral("/History")))
        << shown.join(u'\n').toStdString();
}

TEST_F(PrivacyScreenEndToEndTest, TheLogsCleanedWithoutTheCrashReportsLeaveTheReports)
{
    const QString logs = mac.inHome(QStringLiteral("Library/Logs"));
    // The report lies in DiagnosticReports below the logs folder itself, so a clean that moved the
    // logs folder whole would take it along.
    mac.crashReport(QStringLiteral("Finder-2024-01-01.ips"), false, 3000);
    // The two logs make 2000 + 1000 = 3000 bytes. With the report's 3000 counted in, the footer
    // would say 6000.
    mac.fileOfSize(QStringLiteral("Library/Logs/Mail/imap.log"), 2000);
    mac.fileOfSize(QStringLiteral("Library/Logs/install.log"), 1000);
    window.show();
    waitIdle();
    for (const PrivacyItemPtr& item : screen->state().items())
        item->setSelected(item->category() == PrivacyCategory::diagnosticLogs);
    screen->state().selectionChanged();
    // What the header and the footer promise is what the chosen source alone holds.
    EXPECT_TRUE(screen->state().footerLine().endsWith(OV3::Format::fileSize(3000)))
        << screen->state().footerLine().toStdString();

    click(screen->findChild<QWidget*>(QStringLiteral("clean")));
    auto* dialog = qobject_cast<JunkConfirmDialog*>(sheets->currentSheet());
    ASSERT_TRUE(dialog);
    dialog->confirm();
    waitIdle();

    // The entries of the logs folder move one by one, and DiagnosticReports is passed over. "Mail"
    // comes first because the sort puts capital letters before small ones.
    EXPECT_EQ(
        trashNames(), (QStringList { QStringLiteral("Mail"), QStringLiteral("install.log") }));
    EXPECT_TRUE(
        QFileInfo::exists(logs + QStringLiteral("/DiagnosticReports/Finder-2024-01-01.ips")));
    EXPECT_TRUE(rowNamed(QStringLiteral("Raporty awarii")));
    // Nothing is left to find for the logs, so the second scan no longer lists them, while the
    // reports keep their row.
    EXPECT_FALSE(rowNamed(QStringLiteral("Dzienniki diagnostyczne")));

    // The log's lines as they are written for every count: three sources, then two moved,
    // then two left.
    logger.flush();
    QFile file(logger.logPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(log.contains(QStringLiteral("skan znalazł 3 źródeł śladów"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("wyczyszczono 2 elementów, zwolniono ")));
    EXPECT_TRUE(log.contains(QStringLiteral("skan znalazł 2 źródeł śladów")));
}
