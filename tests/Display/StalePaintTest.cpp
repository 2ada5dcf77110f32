/*
 * Walks the application's window through its screens, sheets and scroll positions on a real X
 * server and compares what the server holds with a fresh render. A test seeds the fakes, calls
 * open(), moves on with go() or by changing a screen's state, then calls expectNoStalePaint() to
 * judge the frame and keep() to save it for people. Both look at shownWindow(), the shell window
 * unless a test has pointed `other` at a window of its own. Tests that cover two sizes open and
 * drop one window for each size, while the fakes and the files on the fake Mac carry over between
 * them.
 */
#include "CutTexts.h"
#include "ShownPaint.h"

#include "App/AppState.h"
#include "App/DupScanStore.h"
#include "App/LargeScanStore.h"
#include "App/MaintenanceStore.h"
#include "App/MenuBarPanelModel.h"
#include "App/ShredStore.h"
#include "App/SpaceScanStore.h"
#include "App/UpdateInstaller.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/OV3Tarcza.h"
#include "DesignSystem3/Overlays/OVInstantTooltipCenter.h"
#include "DesignSystem3/Overlays/OVInstantTooltipHost.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "Models/ScanState.h"
#include "Platform/PropertyList.h"
#include "Services/Core/CleanupJournal.h"
#include "Services/Core/ErrorReportCenter.h"
#include "Services/Monitor/ProcessCPUService.h"
#include "Services/Monitor/TemperatureMonitor.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Services/Updates/WhatsNewContent.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Components/ScreenPage.h"
#include "Views3/MainWindow3.h"
#include "Views3/MenuBarPanel3.h"
#include "Views3/MenuBarPanelWindow3.h"
#include "Views3/Screens/BugReportSheet3.h"
#include "Views3/Screens/Junk/JunkScreen3.h"
#include "Views3/Screens/Monitor/AppListCard.h"
#include "Views3/Screens/Monitor/LoadTile.h"
#include "Views3/Screens/Monitor/MemoryCard.h"
#include "Views3/Screens/Monitor/MonitorBar.h"
#include "Views3/Screens/Monitor/TemperatureScreen3.h"
#include "Views3/Screens/Onboarding/Onboarding3.h"
#include "Views3/Screens/Protection/OchronaScreen3.h"
#include "Views3/Screens/Protection/OchronaWiersze.h"
#include "Views3/Screens/Settings/SettingsScreen3.h"
#include "Views3/Screens/Shredder/ShredConfirmSheet.h"
#include "Views3/Screens/Shredder/ShredderScreen3.h"
#include "Views3/Screens/Uninstaller/UninstallerAppList.h"
#include "Views3/Screens/Uninstaller/UninstallerDetail.h"
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"
#include "Views3/Screens/Updates/UpdateAvailableView.h"
#include "Views3/Screens/Updates/WhatsNewView.h"
#include "Views3/SheetHost3.h"
#include "Views3/ShellWindow3.h"
#include "Views3/Sidebar3.h"
#include "support/FakeAccessibility.h"
#include "support/FakeHostStatistics.h"
#include "support/FakeHttpTransport.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeProcessTable.h"
#include "support/FakeReportSender.h"
#include "support/FakeToolPaths.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"
#include "support/OchronaFindingsHome.h"
#include "support/ShellHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <future>

namespace
{

constexpr int kWaitMs = 60'000;
const QSize kUsual(1360, 850);
const QSize kSmallest(1024, 700);

// The real window on a fake Mac, shown by a real X server. After every step the test asks
// the server for the window's pixels and compares them with a fresh render of the window.
class StalePaintTest : public ::testing::Test
{
protected:
    StalePaintTest()
    {
        // Enough junk for a list taller than the smallest window.
        const char* bundles[] = { "com.spotify.client", "com.google.Chrome", "com.apple.Safari",
            "com.tinyspeck.slackmacgap", "com.microsoft.VSCode", "org.mozilla.firefox" };
        // Each bundle gets a 2,400,000-byte cache file and a 40,000-byte log, so the six add
        // 14,400,000 and 240,000 bytes.
        for (const char* bundle : bundles) {
            mac.cacheFile(QString::fromLatin1(bundle), QStringLiteral("data/blob"), 2'400'000);
            mac.appLog(QString::fromLatin1(bundle), QStringLiteral("app.log"), 40'000);
        }
        // Applications for the uninstaller, with leftovers in the Library.
        const char* apps[][3] = { { "Spotify", "com.spotify.client", "1.2.31" },
            { "Slack", "com.tinyspeck.slackmacgap", "4.36.140" },
            { "Visual Studio Code", "com.microsoft.VSCode", "1.85.1" },
            { "Firefox", "org.mozilla.firefox", "121.0" } };
        // The name serves as the bundle's folder, its executable and its folder in the Library, so
        // the three stay in step. The uninstaller test expects exactly as many rows as there are
        // entries here.
        for (const auto& [name, bundle, version] : apps) {
            const QString path = QStringLiteral("/Applications/%1.app").arg(QLatin1String(name));
            mac.appBundle(path,
                Platform::PlistValue::dictionary({
                    { QStringLiteral("CFBundleIdentifier"),
                        Platform::PlistValue::string(QLatin1String(bundle)) },
                    { QStringLiteral("CFBundleName"),
                        Platform::PlistValue::string(QLatin1String(name)) },
                    { QStringLiteral("CFBundleShortVersionString"),
                        Platform::PlistValue::string(QLatin1String(version)) },
                }));
            mac.fileOfSize(
                path + QStringLiteral("/Contents/MacOS/") + QLatin1String(name), 800'000);
            mac.fileOfSize(
                QStringLiteral("Library/Application Support/%1/state.db").arg(QLatin1String(name)),
                60'000);
        }
        mac.crashReport(QStringLiteral("Tool-2026-01-02.ips"));
        mac.trashItem(QStringLiteral("old.txt"), 700'000);
        mac.trashItem(QStringLiteral("folder/nested.bin"), 900'000);

        shell.gate->state = FakePrivacyGate::State::granted;
        shell.setDisk(500'000'000'000, 100'000'000'000);
        shell.settings->setValue(WhatsNewService::lastSeenKey, QStringLiteral("2.1.9"));
    }

    ~StalePaintTest() override
    {
        // The error-report centre is shared by the whole process. A report left pending by a test
        // that stopped early would open its sheet over the next test's window.
        ErrorReportCenter::shared().setPending(std::nullopt);
        // The window holds a reference to the application state, so it has to go while that state
        // still exists.
        window.reset();
        // The space map's last scan jobs write into the application state.
        QCoreApplication::processEvents();
        // There is no state when SetUp() failed or the test never made one. Otherwise the loop
        // keeps handling events until the scan reports its end, because the scan's last results
        // are delivered into this object.
        if (app)
            while (app->spaceScan().state().isScanning())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::processEvents();
    }

    void SetUp() override
    {
        // Without an X server the comparison means nothing: fail, never pass by skipping.
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "this program needs an X server (run it through tests/Display/run-under-x)";
    }

    void open(QSize size = kUsual)
    {
        // Assigning here destroys the state of an earlier pass. Any window built on that state
        // must have been reset before, which is why the loops over sizes end in window.reset().
        app = shell.makeState();
        window = std::make_unique<ShellWindow3>(*app);
        window->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    MainWindow3& main() const { return *window->mainWindow(); }
    // The window on the server: the application's own, or one a test shows instead.
    QWidget& shownWindow() const { return other ? *other : *window; }

    // Lets every posted update reach the server. Replies come in order, so the grab that
    // follows sees every flushed frame.
    static void settle()
    {
        // One round is not enough, because a handled event may post a further update. Three rounds
        // of 30 ms also leave the server at least 90 ms to take in the frame.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QTest::qWait(30);
        }
    }

    // Waits until the shown screen has its data: the space map's walk, the junk estimate and
    // the duplicate and large-file scans all end in a settled, still frame. A scan still
    // running when the window is grabbed has moved on by the fresh render. The screen is
    // shown, and starts its work, on a later turn of the event loop than the click.
    void waitForScreen()
    {
        // Without this the wait below could look before the new screen has started its work, find
        // nothing scanning and return at once.
        settle();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !app->spaceScan().state().isScanning() && !app->dupScan().scanning()
                    && !app->largeScan().scanning() && !app->maintenance().listingSnapshots();
            },
            kWaitMs));
        // The junk and uninstaller screens keep their progress in their own state, not in the
        // stores asked above. The cast gives null on the other screens, which skips the wait.
        if (auto* junk = qobject_cast<JunkScreen3*>(main().currentScreen())) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !junk->state().scanning(); }, kWaitMs));
        }
        // Leftovers are loaded for a chosen application after the list itself is ready, so both
        // flags have to be down. The uninstaller test relies on this after it ticks a row.
        if (auto* apps = qobject_cast<UninstallerScreen3*>(main().currentScreen())) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !apps->state().scanning() && !apps->state().loadingLeftovers(); },
                kWaitMs));
        }
        settle();
    }

    // Through its sidebar entry where it has one, as a user goes there.
    void go(OV3Screen screen)
    {
        QWidget* entry = main().sidebar()->button(screen);
        if (entry && entry->isVisible())
            QTest::mouseClick(entry, Qt::LeftButton);
        // The state is set directly when there was nothing to click, or when the click left
        // another screen chosen. Both routes end in the same wait.
        if (app->screen3() != screen)
            app->setScreen3(screen);
        waitForScreen();
    }

    // The window as the server shows it matches a fresh render of it; the step's name and
    // both pictures (and the differing pixels in red) are kept when it does not.
    void expectNoStalePaint(const QString& step)
    {
        settle();
        const QImage shown = ShownPaint::shown(shownWindow());
        const QImage fresh = ShownPaint::fresh(shownWindow());
        const ShownPaint::Difference difference = ShownPaint::compare(shown, fresh);
        // A text caret or a one-pixel edge of antialiasing, no more.
        const int allowed = shown.width() * shown.height() / 2000;
        // The limit follows the window's area: 1360 × 850 gives 1,156,000 / 2000 = 578 pixels, and
        // 1024 × 700 gives 716,800 / 2000 = 358, rounded down. If the two pictures differ in size,
        // compare() counts the whole larger area, which is far over the limit.
        if (difference.pixels <= allowed)
            return;
        // A step named "junk" leaves display-stale-junk-xserver.png, -render.png and -diff.png.
        // ADD_FAILURE does not stop the test, so one run reports all of its stale steps.
        const QString name = QStringLiteral("stale-") + step;
        ShownPaint::save(shown, name + QStringLiteral("-xserver"));
        ShownPaint::save(fresh, name + QStringLiteral("-render"));
        ShownPaint::save(ShownPaint::marked(shown, fresh), name + QStringLiteral("-diff"));
        const QRect b = difference.bounds;
        ADD_FAILURE() << step.toStdString() << ": " << difference.pixels
                      << " pixels shown differ from a fresh render, within " << b.x() << ','
                      << b.y() << ' ' << b.width() << "×" << b.height() << " (see "
                      << ShownPaint::folder().toStdString() << "/display-" << name.toStdString()
                      << "-*.png)";
    }

    // What the server shows, for people to look at.
    void keep(const QString& name)
    {
        // Settles on its own account, since some callers scroll and save a picture without
        // comparing it first.
        settle();
        ShownPaint::save(ShownPaint::shown(shownWindow()), name);
    }

    // Scrolls every scroll area of the shown screen down in steps and back up.
    void scrollThrough(const QString& step)
    {
        for (QScrollArea* area : main().currentScreen()->findChildren<QScrollArea*>()) {
            // A hidden area, or one whose content fits (maximum 0), has nothing to move and would
            // only repeat the previous comparison.
            QScrollBar* bar = area->verticalScrollBar();
            if (!area->isVisible() || bar->maximum() == 0)
                continue;
            // With a maximum of 300 the positions are 100, 300, 150 and 0. That covers moves both
            // down and up, and leaves the area at its top for the step that follows.
            const int positions[] = { bar->maximum() / 3, bar->maximum(), bar->maximum() / 2, 0 };
            for (int position : positions) {
                bar->setValue(position);
                expectNoStalePaint(step + QStringLiteral("-scrolled-") + QString::number(position));
            }
        }
    }

    // Scrolls the shown screen's page down and back up by the wheel's notches, as a user does,
    // each notch a few lines: what the page scrolls by lands partly on what it moved.
    void wheelThrough(const QString& step)
    {
        for (QScrollArea* area : main().currentScreen()->findChildren<QScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            if (!area->isVisible() || bar->maximum() == 0)
                continue;
            const QPoint at = area->viewport()->rect().center();
            for (const int notch : { -120, -120, 120, 120 }) {
                // Only the angle delta is filled in: 120 is one notch in Qt, and a negative value
                // scrolls down. Two notches down and two up bring a page that started at its top
                // back there. The event goes straight to the viewport, so the place of the real
                // pointer does not matter.
                QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, notch),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(area->viewport(), &wheel);
                expectNoStalePaint(
                    step + QStringLiteral("-wheel-at-") + QString::number(bar->value()));
            }
        }
    }

    void resizeThrough(const QString& step)
    {
        // Growing back uncovers what the smaller window did not have: from 1024 × 700 to 1360 ×
        // 850 that is 336 columns and 150 rows, which have to be painted anew.
        const QSize before = window->size();
        window->resize(kSmallest);
        expectNoStalePaint(step + QStringLiteral("-smallest"));
        window->resize(before);
        expectNoStalePaint(step + QStringLiteral("-resized-back"));
    }

    // The order of these members matters. The paths come from mac, and both seams stand before the
    // shell, the state and the window, so they are in place when those are made and are removed
    // only after those are destroyed.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    // Motions jump to their end, so every frame is a settled one.
    std::shared_ptr<FakeAccessibility> accessibility = [] {
        auto fake = std::make_shared<FakeAccessibility>();
        fake->reduce = true;
        return fake;
    }();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ShellHarness shell;
    std::unique_ptr<AppState> app;
    std::unique_ptr<ShellWindow3> window;
    // Borrowed, not owned. A test that sets it clears it again before its window goes, or the next
    // grab would reach a destroyed widget.
    QWidget* other = nullptr;
};

// The same raw value names the pictures and, after "screen-", the screen's widget, so a test can
// check that it arrived where it meant to.
QString raw(OV3Screen screen)
{
    return OV3Screens::rawValue(screen);
}

} // namespace

TEST_F(StalePaintTest, EveryScreenShowsWhatItPaintsAfterSwitchesScrollsAndResizes)
{
    shell.completeOnboarding();
    open();
    expectNoStalePaint(QStringLiteral("first-frame"));

    // The space map first, so the junk screen comes after a screen with a header of its own.
    std::vector<OV3Screen> order { OV3Screen::space, OV3Screen::junk, OV3Screen::welcome };
    // The remaining screens follow in the order of allScreens; the search keeps the three chosen
    // above from being queued twice.
    for (OV3Screen screen : allScreens)
        if (std::find(order.begin(), order.end(), screen) == order.end())
            order.push_back(screen);
    // Junk comes a second time, now after whichever screen ends the list instead of after the
    // space map.
    order.push_back(OV3Screen::junk);
    for (OV3Screen screen : order) {
        go(screen);
        expectNoStalePaint(raw(screen));
        scrollThrough(raw(screen));
        resizeThrough(raw(screen));
    }
}

TEST_F(StalePaintTest, ClosedSheetsTooltipsAndCardsLeaveNoTrace)
{
    shell.completeOnboarding();
    open();
    go(OV3Screen::space);
    go(OV3Screen::junk);
    expectNoStalePaint(QStringLiteral("junk-after-space"));
    keep(QStringLiteral("junk-after-space"));

    // This pointer is used to the end of the test, which is possible because the test never leaves
    // the screen: the sheets and the tooltip only lie over it.
    auto* junk = qobject_cast<JunkScreen3*>(main().currentScreen());
    ASSERT_NE(junk, nullptr);
    // The file list shows what is chosen: the safe rows first.
    auto* selectSafe = junk->findChild<QAbstractButton*>(QStringLiteral("select-safe"));
    ASSERT_NE(selectSafe, nullptr);
    QTest::mouseClick(selectSafe, Qt::LeftButton);
    expectNoStalePaint(QStringLiteral("junk-safe-chosen"));
    auto* fileList = junk->findChild<QAbstractButton*>(QStringLiteral("show-file-list"));
    ASSERT_NE(fileList, nullptr);
    // A click on a disabled button does nothing, so this tells a choice that did not register from
    // a sheet that failed to open.
    ASSERT_TRUE(fileList->isEnabled());
    QTest::mouseClick(fileList, Qt::LeftButton);
    settle();
    ASSERT_NE(main().sheets()->currentSheet(), nullptr);
    expectNoStalePaint(QStringLiteral("file-list-open"));
    main().sheets()->dismissCurrent();
    settle();
    ASSERT_EQ(main().sheets()->currentSheet(), nullptr);
    expectNoStalePaint(QStringLiteral("file-list-closed"));
    keep(QStringLiteral("junk-after-file-list"));

    app->setWhatsNewRelease(
        WhatsNewRelease { QStringLiteral("2.1.9"), QStringLiteral("Nowości 2.1.9"),
            { WhatsNewItem { .icon = QStringLiteral("bolt.fill"),
                .title = QStringLiteral("Szybciej"),
                .detail = QStringLiteral("Opis.") } } });
    app->setActiveSheet(ActiveSheet::whatsNew);
    settle();
    ASSERT_NE(main().sheets()->currentSheet(), nullptr);
    expectNoStalePaint(QStringLiteral("whats-new-open"));
    // No settle() is needed before the comparison, which settles first. Only the checks on
    // currentSheet() need one of their own.
    app->setActiveSheet(std::nullopt);
    expectNoStalePaint(QStringLiteral("whats-new-closed"));

    // Nothing here opens the sheet directly. The window shows it when the shared centre has a
    // pending report and takes it down when the report is cleared.
    ErrorReportCenter::shared().setPending(
        ErrorReportRequest::make(ErrorReportRequest::Source::crash,
            QStringLiteral("SIGSEGV w wątku głównym"), QStringLiteral("crash")));
    settle();
    ASSERT_NE(main().sheets()->currentSheet(), nullptr);
    expectNoStalePaint(QStringLiteral("bug-report-open"));
    ErrorReportCenter::shared().setPending(std::nullopt);
    expectNoStalePaint(QStringLiteral("bug-report-closed"));

    // A tooltip over the sidebar's first entry, then gone.
    QWidget* anchor = main().sidebar()->button(OV3Screen::junk);
    const OVInstantTooltipPayload tip { QUuid::createUuid(), QStringLiteral("Niepotrzebne pliki"),
        QStringLiteral("Pliki tymczasowe, pamięć podręczna i dzienniki."),
        QRectF(anchor->mapTo(&main(), QPoint()), anchor->size()), 320 };
    // The tip is handed straight to the centre, with its anchor rectangle mapped into the main
    // window, so the test does not depend on hovering or on any delay. hide() below is given the
    // same id.
    main().tooltips()->center().setCurrent(tip);
    expectNoStalePaint(QStringLiteral("tooltip-shown"));
    main().tooltips()->center().hide(tip.id);
    expectNoStalePaint(QStringLiteral("tooltip-hidden"));

    // A new estimate puts the scanning card up and takes it down again.
    auto* rescan = junk->findChild<QAbstractButton*>(QStringLiteral("rescan"));
    ASSERT_NE(rescan, nullptr);
    // waitForScreen() returns only when the junk estimate has ended, so the comparison after it
    // sees the screen the card has already left.
    QTest::mouseClick(rescan, Qt::LeftButton);
    waitForScreen();
    expectNoStalePaint(QStringLiteral("junk-rescanned"));
}

TEST_F(StalePaintTest, EveryScreenAsTheServerShowsItAtBothSizes)
{
    shell.completeOnboarding();
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (OV3Screen screen : allScreens) {
            go(screen);
            // The picture is saved under the screen's name, so arriving anywhere else has to stop
            // the test before it is kept.
            ASSERT_EQ(
                main().currentScreen()->objectName(), QStringLiteral("screen-") + raw(screen));
            expectNoStalePaint(raw(screen) + suffix);
            keep(QStringLiteral("screen-") + raw(screen) + suffix);
        }
        window.reset();
    }
}

TEST_F(StalePaintTest, EveryScreenShowsItsTextsWholeAtTheSmallestWindowAndTheFirstSize)
{
    shell.completeOnboarding();
    // A long startup list, which lengthens the startup head's subtitle once it is read.
    for (int i = 0; i < 40; ++i) {
        const QString label = QStringLiteral("com.example.agent%1").arg(i);
        mac.userLaunchAgent(label + QStringLiteral(".plist"),
            { .label = label, .program = QStringLiteral("/bin/true") });
    }
    // A desktop Mac without sensors first, then a laptop with its readings and busy memory.
    const struct {
        QSize size;
        bool laptop;
    } passes[] = { { kSmallest, false }, { QSize(1280, 820), false }, { kSmallest, true },
        { QSize(1280, 820), true } };
    // Nothing in the loop undoes the laptop readings or the memory figures, so both desktop passes
    // have to come before the laptop ones.
    for (const auto& [size, laptop] : passes) {
        if (laptop) {
            shell.setLaptopReadings();
            // Memory figures of the widest shape: every amount with as many digits as it has
            // in practice, which makes the legend longest.
            shell.host->setVm(
                Platform::VmStatistics { 10'000'000'000, 0, 2'300'000'000, 1'000'000'000 });
        }
        open(size);
        const QString suffix = QStringLiteral("-%1x%2%3")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(laptop ? QStringLiteral("-laptop") : QString());
        for (OV3Screen screen : allScreens) {
            go(screen);
            if (laptop && screen == OV3Screen::temps) {
                // The readings come with the monitor's first sample.
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] {
                        auto* memory = main().currentScreen()->findChild<QWidget*>(
                            QStringLiteral("temps-memory"));
                        return memory && memory->isVisible();
                    },
                    kWaitMs));
            }
            settle();
            // Taken before the picture is saved and before any scrolling, so the list describes
            // the page at its top.
            QStringList cut = CutTexts::in(*window);
            keep(QStringLiteral("texts-") + raw(screen) + suffix);
            if (screen == OV3Screen::temps) {
                // What a view draws itself is judged where it is shown: the memory card's
                // legend lies below the fold.
                for (QScrollArea* area : main().currentScreen()->findChildren<QScrollArea*>())
                    if (area->isVisible())
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                settle();
                // A text cut at both scroll positions is found twice; the duplicates are dropped
                // so that it is reported once.
                cut += CutTexts::in(*window);
                cut.removeDuplicates();
                keep(QStringLiteral("texts-") + raw(screen) + suffix + QStringLiteral("-scrolled"));
            }
            // Each cut text becomes a failure of its own and the loop goes on, so one run lists
            // them for every screen and size.
            for (const QString& text : cut)
                ADD_FAILURE() << raw(screen).toStdString() << suffix.toStdString() << ": "
                              << text.toStdString();
        }
        ErrorReportCenter::shared().setPending(
            ErrorReportRequest::make(ErrorReportRequest::Source::crash,
                QStringLiteral("SIGSEGV w wątku głównym"), QStringLiteral("crash")));
        settle();
        ASSERT_NE(qobject_cast<BugReportSheet3*>(main().sheets()->currentSheet()), nullptr);
        keep(QStringLiteral("texts-bug-report") + suffix);
        for (const QString& text : CutTexts::in(*window))
            ADD_FAILURE() << "bug-report" << suffix.toStdString() << ": " << text.toStdString();
        // The shared centre outlives the window. With the report still pending, the next pass
        // would open with the sheet already over its first screen.
        ErrorReportCenter::shared().setPending(std::nullopt);
        settle();
        window.reset();
    }
}

TEST_F(StalePaintTest, TheUninstallerWithAnApplicationShownTickedAndConfirmed)
{
    shell.completeOnboarding();
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        go(OV3Screen::uninstaller);
        auto* screen = qobject_cast<UninstallerScreen3*>(main().currentScreen());
        ASSERT_NE(screen, nullptr);
        UninstallerAppList* list = screen->list();
        // These are the four applications the fixture puts in /Applications. The test only ever
        // cancels the removal, so the second size finds all four again.
        ASSERT_EQ(list->rowCount(), 4);
        // The tick is found by its geometry, not as a child widget: the rectangle is worked out
        // from the first line's own, and its centre is clicked in the viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            AppListRow3::tickRect(list->lineRect(0)).center().toPoint());
        // Ticking a row chooses the application and sets off the loading of its leftovers, which
        // the checks below expect to be there.
        waitForScreen();
        ASSERT_NE(screen->state().selectedApp(), nullptr);
        EXPECT_FALSE(screen->detail()->leftoverRows().isEmpty());
        expectNoStalePaint(QStringLiteral("uninstaller-ticked") + suffix);
        keep(QStringLiteral("uninstaller-ticked") + suffix);
        scrollThrough(QStringLiteral("uninstaller") + suffix);
        // The question is raised through the state, not by a click on a button, and the sheet host
        // answers by showing the dialog. Cancelling the dialog must in turn clear this flag, as
        // checked below.
        screen->state().setConfirmUninstall(true);
        settle();
        auto* dialog = qobject_cast<JunkConfirmDialog*>(main().sheets()->currentSheet());
        ASSERT_NE(dialog, nullptr);
        expectNoStalePaint(QStringLiteral("uninstaller-confirm") + suffix);
        keep(QStringLiteral("uninstaller-confirm") + suffix);
        dialog->cancel();
        settle();
        EXPECT_FALSE(screen->state().confirmUninstall());
        expectNoStalePaint(QStringLiteral("uninstaller-cancelled") + suffix);
        window.reset();
    }
}

TEST_F(StalePaintTest, TheShredderQueueItsBannersItsSheetAndItsResultAtBothSizes)
{
    shell.completeOnboarding();
    QStringList files;
    for (int i = 0; i < 9; ++i) {
        const QString relative = QStringLiteral("Desktop/raport-%1.pdf").arg(i);
        // The sizes run from 40,000 to 360,000 bytes, 1,800,000 in all, so the rows of the queue
        // show different amounts.
        files.append(mac.fileOfSize(relative, 40'000 * (i + 1)));
    }
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        go(OV3Screen::shredder);
        auto* screen = qobject_cast<ShredderScreen3*>(main().currentScreen());
        ASSERT_NE(screen, nullptr);
        ShredderScreenState& state = screen->state();
        for (const QString& file : files)
            state.addPath(QFile::encodeName(file));
        // Adding a path returns before its size is known. Both conditions are needed: all nine
        // items present, and no measurement still running that would change a row during the
        // comparison.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return state.items().size() == files.size() && state.measuring() == 0; },
            kWaitMs));
        // Comes after the wait, which asks for exactly the nine files in the queue.
        state.addPath("/System");
        expectNoStalePaint(QStringLiteral("shredder-queue") + suffix);
        keep(QStringLiteral("shredder-queue") + suffix);
        scrollThrough(QStringLiteral("shredder-queue") + suffix);

        // The sheet follows this flag, and Escape has to bring the flag down again as well as
        // close the sheet; the check on confirmShred() below tests that.
        state.setConfirmShred(true);
        settle();
        ASSERT_NE(qobject_cast<ShredConfirmSheet*>(main().sheets()->currentSheet()), nullptr);
        expectNoStalePaint(QStringLiteral("shredder-sheet") + suffix);
        keep(QStringLiteral("shredder-sheet") + suffix);
        // Escape is the host's shortcut, which only an active window hears.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(main().sheets(), Qt::Key_Escape);
        settle();
        EXPECT_FALSE(state.confirmShred());
        expectNoStalePaint(QStringLiteral("shredder-sheet-closed") + suffix);

        // Half the queue goes; the rest stays under the result.
        for (qsizetype i = 0; i < state.items().size(); i += 2)
            state.items()[i]->setSelected(false);
        // With nine items the loop clears 0, 2, 4, 6 and 8 and leaves 1, 3, 5 and 7 as they were.
        // The items were changed one by one, so the state is told once, before the shredding
        // starts.
        state.selectionChanged();
        state.runShred();
        // The files are destroyed in the background; the result can only be judged once the store
        // says that it has finished.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->shredder().shredding(); }, kWaitMs));
        expectNoStalePaint(QStringLiteral("shredder-result") + suffix);
        keep(QStringLiteral("shredder-result") + suffix);
        state.clearList();
        expectNoStalePaint(QStringLiteral("shredder-cleared") + suffix);
        window.reset();
        // The next size queues the same nine paths and waits for nine items, so the files that
        // were shredded are written again. They all come back with 40,000 bytes, whatever their
        // first size was.
        for (qsizetype i = 0; i < files.size(); ++i)
            if (!QFile::exists(files[i]))
                mac.fileOfSize(QStringLiteral("Desktop/raport-%1.pdf").arg(i), 40'000);
    }
}

TEST_F(StalePaintTest, TheProtectionCheckWithFindingsItsQuestionAndACleanCheckAtBothSizes)
{
    shell.completeOnboarding();
    OchronaFindingsHome::plant(mac);
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        go(OV3Screen::ochrona);
        auto* screen = qobject_cast<OchronaScreen3*>(main().currentScreen());
        ASSERT_NE(screen, nullptr);
        OchronaScreenState& state = screen->state();
        EXPECT_EQ(screen->kafleWRzedzie(), size == kUsual);
        expectNoStalePaint(QStringLiteral("ochrona-start") + suffix);
        keep(QStringLiteral("ochrona-start") + suffix);

        // The check starts a turn after the click: the wait is for its result.
        const auto check = [&](const QString& button) {
            // The first check and the repeated one start from different buttons, so the name is
            // passed in. The button is looked up at each call, among those the screen has at that
            // moment.
            auto* start = screen->findChild<QAbstractButton*>(button);
            ASSERT_NE(start, nullptr);
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return state.faza() == OchronaScreenState::Faza::wynik; }, kWaitMs));
            // The shield eases into its new colours and symbol even when motion is reduced.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // All three have to hold in the same frame: the colours of the current state
                    // reached, no earlier symbol still leaving, and no scan layer left. With just
                    // one of them the grab could fall in the middle of the change.
                    const OV3Tarcza& tarcza = *screen->tarcza();
                    const OV3Tarcza::Frame frame = tarcza.frame();
                    return frame.kolory == OV3TarczaStyle::kolory(tarcza.stan())
                        && !frame.leavingSymbol && frame.scanLayers == 0;
                },
                kWaitMs));
            settle();
        };
        // An ASSERT inside the lambda leaves only the lambda. This wrapper carries a fatal failure
        // on to the test, which would otherwise go on without a result.
        ASSERT_NO_FATAL_FAILURE(check(QStringLiteral("ochrona-sprawdz")));
        EXPECT_GE(screen->rows().size(), 5);
        auto* question = qobject_cast<JunkConfirmDialog*>(main().sheets()->currentSheet());
        ASSERT_NE(question, nullptr) << "the harmful files are asked about after the check";
        expectNoStalePaint(QStringLiteral("ochrona-findings-question") + suffix);
        keep(QStringLiteral("ochrona-findings-question") + suffix);
        // Cancelling leaves the planted files where they are, so the list of findings can be shown
        // and scrolled next, and the second size finds them again.
        question->cancel();
        settle();
        EXPECT_FALSE(state.pytanie());
        expectNoStalePaint(QStringLiteral("ochrona-findings") + suffix);
        keep(QStringLiteral("ochrona-findings") + suffix);
        scrollThrough(QStringLiteral("ochrona-findings") + suffix);
        wheelThrough(QStringLiteral("ochrona-findings") + suffix);

        // Every finding trusted: the next check is clean, with the footer of known items.
        for (const Wiersz& wiersz : wiersze(state, {}))
            state.zaufaj(wiersz.kluczZaufania, wiersz.tytul, wiersz.id);
        ASSERT_NO_FATAL_FAILURE(check(QStringLiteral("ochrona-jeszcze-raz")));
        EXPECT_EQ(state.znaleziska(), 0);
        EXPECT_EQ(main().sheets()->currentSheet(), nullptr);
        expectNoStalePaint(QStringLiteral("ochrona-clean") + suffix);
        keep(QStringLiteral("ochrona-clean") + suffix);
        // The four stage cards stayed empty glass once the page had scrolled after a check.
        wheelThrough(QStringLiteral("ochrona-clean") + suffix);
        // Without this the entries added above would make the second size's first check come out
        // clean, while the test expects at least five rows and a question.
        state.zaufane().wyczysc();
        window.reset();
    }
}

TEST_F(StalePaintTest, TheReleaseNotesSheetAtBothSizesAndScrolled)
{
    shell.completeOnboarding();
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        for (const char* version : { "3.4.9", "2.1.9" }) {
            app->setWhatsNewRelease(WhatsNewContent::release(QString::fromLatin1(version)));
            app->setActiveSheet(ActiveSheet::whatsNew);
            settle();
            auto* sheet = qobject_cast<WhatsNewView*>(main().sheets()->currentSheet());
            ASSERT_NE(sheet, nullptr);
            const QString name = QStringLiteral("whats-new-") + QString::fromLatin1(version);
            expectNoStalePaint(name + suffix);
            keep(name + suffix);
            // The pointer belongs to the sheet of this version; the next round of the loop looks
            // both up again.
            QScrollBar* bar = sheet->scrollArea()->verticalScrollBar();
            // Notes that fit into the sheet have no scroll range, and a scrolled picture of them
            // would only repeat the one just taken.
            if (bar->maximum() > 0) {
                bar->setValue(bar->maximum());
                expectNoStalePaint(name + QStringLiteral("-scrolled") + suffix);
                keep(name + QStringLiteral("-scrolled") + suffix);
            }
            // The sheet is closed and the closing settled before the next version is asked for, so
            // currentSheet() cannot hand back the old one.
            app->setActiveSheet(std::nullopt);
            settle();
        }
        window.reset();
    }
}

// The update sheet in each phase of its footer, the download driven through the transport
// and the attach tool the test holds.
TEST_F(StalePaintTest, TheUpdateSheetInEachFooterPhaseAtBothSizes)
{
    shell.completeOnboarding();
    auto http = std::make_shared<FakeHttpTransport>();
    // With deferred answers a download stays where it is until the test reports progress or
    // replies, which holds each phase still for its picture.
    http->deferred = true;
    Platform::ScopedSeam<Platform::HttpTransport> httpSeam(http);
    auto tools = std::make_shared<FakeToolPaths>();
    tools->tools.insert(QStringLiteral("/usr/bin/hdiutil"), QStringLiteral("/opt/hdiutil"));
    Platform::ScopedSeam<Platform::ToolPaths> toolSeam(tools);
    auto runner = std::make_shared<FakeProcessRunner>();
    std::promise<void> attachEnds;
    // The rule's lambda is stored in a copyable wrapper, so it takes a shared future, which can be
    // copied where a plain one cannot. Calls to the runner wait on it until the test sets the
    // promise, then end with exit code 1.
    std::shared_future<void> attached = attachEnds.get_future().share();
    runner->addRule(
        [attached](const FakeProcessRunner::Call&) -> std::optional<Platform::ProcessResult> {
            attached.wait();
            return FakeProcessRunner::exited(1);
        });
    Platform::ScopedSeam<Platform::ProcessRunner> runnerSeam(runner);
    auto workspace = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam(workspace);
    mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));

    // The transport numbers the downloads across both sizes, so this is not reset in the loop. The
    // usual size uses 0 (cancelled), 1 (answered 404) and 2 (answered 200); the smallest goes on
    // with 3 and 4.
    int downloads = 0;
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        // The check has to be under way before replyUpdate() can answer it, and the offer has to
        // be known before the sheet that shows it is opened.
        app->checkForUpdates();
        shell.replyUpdate(QStringLiteral("3.5.0"));
        app->setActiveSheet(ActiveSheet::update);
        settle();
        auto* sheet = qobject_cast<UpdateAvailableView*>(main().sheets()->currentSheet());
        ASSERT_NE(sheet, nullptr);
        const auto step = [&](const QString& phase) {
            expectNoStalePaint(QStringLiteral("update-") + phase + suffix);
            keep(QStringLiteral("update-") + phase + suffix);
        };
        step(QStringLiteral("idle"));

        QTest::mouseClick(sheet->downloadButton(), Qt::LeftButton);
        // 42 of 100 bytes is what the footer shows as 42 %. The text is waited for, because it
        // changes only when the progress has come through to the sheet.
        http->reportProgress(downloads, 42, 100);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sheet->footerText()->text() == QStringLiteral("Pobieram… 42 %"); },
            kWaitMs));
        step(QStringLiteral("downloading"));
        QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
        settle();
        step(QStringLiteral("cancelled"));
        // Counted although it was cancelled: the retry below starts a new download with the next
        // number.
        ++downloads;

        QTest::mouseClick(sheet->retryButton(), Qt::LeftButton);
        http->respondToDownload(downloads, FakeHttpTransport::answer(404));
        settle();
        step(QStringLiteral("failed"));
        ++downloads;

        // A promise can be fulfilled only once. In a second pass the attach would no longer wait
        // and the "opening" phase would not hold still, so it is shown at the usual size alone.
        if (size == kUsual) {
            QTest::mouseClick(sheet->retryButton(), Qt::LeftButton);
            http->respondToDownload(downloads, FakeHttpTransport::answer(200, "image"));
            settle();
            step(QStringLiteral("opening"));
            // The attach tool now returns with exit code 1. The installer is shared by the
            // process, so the test waits until it has given up before it starts the next size.
            attachEnds.set_value();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !UpdateInstaller::shared().phase().isUnderWay(); }, kWaitMs));
            ++downloads;
        }
        app->setActiveSheet(std::nullopt);
        settle();
        window.reset();
    }
}

// The sheet over a window of its own, whose error-report centre the test answers.
TEST_F(StalePaintTest, TheBugReportSheetInEachOfItsStates)
{
    shell.completeOnboarding();
    app = shell.makeState();
    FakeReportSender sender;
    // A centre of the test's own, not the shared one, so the fake sender decides how each report
    // ends. It is declared after the sender and before the window, so it outlives the window and
    // is outlived by the sender.
    ErrorReportCenter reports(shell.logger(), sender.dependencies());
    // Pending before the window is built, so the sheet is already there once the window is shown.
    // The long description with an address in it gives the sheet more text than one line holds.
    reports.setPending(ErrorReportRequest::make(ErrorReportRequest::Source::crash,
        QStringLiteral("SIGSEGV (naruszenie ochrony pamięci) w wątku głównym, "
                       "OV3TreeMap::layout(), 0x00007ff8a1b2c3d4"),
        QStringLiteral("crash")));
    MainWindow3 shownMain(*app, reports);
    other = &shownMain;
    shownMain.setGeometry(QRect(QPoint(0, 0), kUsual));
    shownMain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shownMain));
    settle();
    auto* sheet = qobject_cast<BugReportSheet3*>(shownMain.sheets()->currentSheet());
    ASSERT_NE(sheet, nullptr);

    const auto step = [&](const QString& name) {
        expectNoStalePaint(QStringLiteral("bug-report-") + name);
        keep(QStringLiteral("bug-report-") + name);
    };
    step(QStringLiteral("editing"));
    QTest::keyClicks(sheet->descriptionEditor(), QStringLiteral("Skanowalem dysk"));
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    // The report has reached the sender but has no answer yet, and that is what keeps the sheet in
    // its sending state for the picture.
    ASSERT_EQ(sender.reports.size(), 1u);
    step(QStringLiteral("sending"));
    sender.refuse(QStringLiteral("Nie udało się połączyć z serwerem."));
    settle();
    ASSERT_TRUE(sheet->failureBox()->isVisible());
    step(QStringLiteral("failed"));
    // The same button sends again after a failure, and the count of two shows that a new report
    // went out instead of the refused one being reused.
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    ASSERT_EQ(sender.reports.size(), 2u);
    sender.accept(QStringLiteral("A-17"));
    settle();
    ASSERT_TRUE(sheet->closeButton()->isVisible());
    step(QStringLiteral("sent"));

    // The window is a local variable and is destroyed at the end of the test, so the fixture must
    // stop pointing at it.
    shownMain.hide();
    other = nullptr;
}

TEST_F(StalePaintTest, OnboardingStepsShowWhatTheyPaint)
{
    // completeOnboarding() is left out on purpose of the test: that is why the window's content is
    // the onboarding flow here.
    open();
    auto* flow = qobject_cast<Onboarding3*>(window->content());
    ASSERT_NE(flow, nullptr);
    for (int step = 0; step < 5; ++step) {
        ASSERT_EQ(flow->stepIndex(), step);
        const QString name = QStringLiteral("onboarding-step-") + QString::number(step + 1);
        expectNoStalePaint(name);
        keep(name);
        // Four clicks lead through the five steps, indices 0 to 4. The picture names count from
        // one, so the last is onboarding-step-5, and that step is left showing.
        if (step < 4)
            QTest::mouseClick(flow->forwardButton(), Qt::LeftButton);
    }
}

TEST_F(StalePaintTest, TheSettingsWithAnOfferAHistoryAndEachUpdateRowAtBothSizes)
{
    shell.completeOnboarding();
    auto http = std::make_shared<FakeHttpTransport>();
    http->deferred = true;
    Platform::ScopedSeam<Platform::HttpTransport> httpSeam(http);
    mac.paths()->temporaryFolder = mac.folder(QStringLiteral("/private/tmp"));
    // Three cleanups: one to undo, one undone, one whose Trash was emptied.
    CleanupJournal& journal = CleanupJournal::shared();
    const QStringList modules { QStringLiteral("junk"), QStringLiteral("dup"),
        QStringLiteral("large") };
    // Entry 0 is dated today with 1,500,000,000 bytes and 3 files; entry 1 is a day older with
    // 3,000,000,000 and 4; entry 2 is two days old with 4,500,000,000 and 5.
    for (int i = 0; i < 3; ++i) {
        CleanupEntry entry;
        entry.id = QUuid::createUuid();
        entry.date = QDateTime::currentDateTime().addDays(-i);
        entry.module = modules[i];
        entry.bytes = 1'500'000'000LL * (i + 1);
        entry.count = 3 + i;
        entry.undone = i == 1;
        const QString trashed = mac.trashItem(QStringLiteral("stare-%1.log").arg(i), 10);
        // The file is deleted but the entry still names it below, so the history has a cleanup
        // whose files can no longer be put back.
        if (i == 2)
            QFile::remove(trashed);
        entry.moved.append({ mac.home() + QStringLiteral("/stare-%1.log").arg(i), trashed });
        journal.append(entry);
    }

    int downloads = 0;
    for (QSize size : { kUsual, kSmallest }) {
        open(size);
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        go(OV3Screen::settings);
        ASSERT_EQ(main().currentScreen()->objectName(), QStringLiteral("screen-settings"));
        expectNoStalePaint(QStringLiteral("settings-unchecked") + suffix);
        keep(QStringLiteral("settings-unchecked") + suffix);
        scrollThrough(QStringLiteral("settings") + suffix);
        auto* screen = qobject_cast<SettingsScreen3*>(main().currentScreen());
        ASSERT_NE(screen, nullptr);
        QScrollBar* bar = screen->page()->scrollArea()->verticalScrollBar();
        // Saved without a comparison, since scrollThrough() has already judged the bottom. The bar
        // then returns to the top, so the later pictures start from the same place.
        bar->setValue(bar->maximum());
        keep(QStringLiteral("settings-bottom") + suffix);
        bar->setValue(0);

        app->checkForUpdates();
        shell.replyUpdate(QStringLiteral("3.5.0"));
        expectNoStalePaint(QStringLiteral("settings-offered") + suffix);
        keep(QStringLiteral("settings-offered") + suffix);

        // Started on the shared installer, not by a click, with the address from the offer just
        // received. The settings row has to follow the installer's phase by itself.
        UpdateInstaller::shared().downloadAndOpen(app->availableUpdate()->downloadURL);
        http->reportProgress(downloads, 42, 100);
        settle();
        expectNoStalePaint(QStringLiteral("settings-downloading") + suffix);
        keep(QStringLiteral("settings-downloading") + suffix);
        // One download for each size: number 0 in the first pass and 1 in the second, counted on
        // because the transport is the same.
        http->respondToDownload(downloads++, FakeHttpTransport::answer(404));
        settle();
        expectNoStalePaint(QStringLiteral("settings-failed") + suffix);
        keep(QStringLiteral("settings-failed") + suffix);

        // A second check on top of the failed download, this time answered as unsuccessful and
        // without a release, brings up the last of the rows.
        app->checkForUpdates();
        shell.replyToCheck(false, std::nullopt);
        expectNoStalePaint(QStringLiteral("settings-check-failed") + suffix);
        keep(QStringLiteral("settings-check-failed") + suffix);
        window.reset();
    }
}

namespace
{

Platform::ProcessEntry displayProcess(qint32 pid, const char* exe, quint64 cpuNs, qint64 footprint)
{
    return FakeProcessTable::entry(pid, exe, cpuNs, footprint);
}

// The pixels of `widget`'s rectangle, grown by `margin`, as the server shows them.
QImage displayShownPart(QWidget& window, QWidget& widget, int margin)
{
    // The margin is added on all four sides: a 100 × 40 control with a margin of 4 gives a 108 ×
    // 48 picture. It makes room for a focus ring drawn outside the control.
    const QRect part(widget.mapTo(&window, QPoint(-margin, -margin)),
        widget.size() + QSize(2 * margin, 2 * margin));
    return ShownPaint::shown(window).copy(part);
}

} // namespace

TEST_F(StalePaintTest, TheResourcesScreenWithBothListsOpenFitsAndShowsItsFocusAtBothSizes)
{
    shell.completeOnboarding();
    shell.host->setVm(Platform::VmStatistics { 6ll << 30, 0, 2ll << 30, 1ll << 30 });
    shell.host->setTicks(Platform::CpuTicks { 0, 0, 0, 0 });
    // One second of processor time over the whole machine, in nanoseconds: with four processors it
    // is 4,000,000,000. The divisors below are therefore shares of all processors together.
    const quint64 second = quint64(ProcessCPUService::onlineProcessorCount()) * 1'000'000'000;
    const auto processes = [&](quint64 seconds) {
        // Processor time is cumulative, so a later call with more seconds stands for work done in
        // between. The shares are 1/4 for Electron, 1/10 for its helper, 1/8 for Firefox, 1/50 for
        // node and 1/400 for dbus-daemon.
        shell.processes->set({
            displayProcess(400, "/Applications/Visual Studio Code.app/Contents/MacOS/Electron",
                seconds * second / 4, 1'800'000'000),
            displayProcess(401,
                "/Applications/Visual Studio Code.app/Contents/Frameworks/Code Helper (Renderer)",
                seconds * second / 10, 900'000'000),
            displayProcess(402, "/Applications/Firefox.app/Contents/MacOS/firefox",
                seconds * second / 8, 1'200'000'000),
            displayProcess(403, "/usr/bin/node", seconds * second / 50, 420'000'000),
            displayProcess(404, "/usr/bin/dbus-daemon", seconds * second / 400, 8'000'000),
        });
    };
    TemperatureMonitor& monitor = shell.monitor();
    // The lists change when a pass of the monitor ends, so the test waits for the pass and then
    // lets the repaint through.
    const auto passed = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isReading(); }, kWaitMs));
        settle();
    };
    for (QSize size : { kUsual, kSmallest }) {
        const QString suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        // The table starts at zero processor time before the window opens, which gives the later
        // figures something to be measured against.
        processes(0);
        open(size);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        go(OV3Screen::temps);
        auto* screen = qobject_cast<TemperatureScreen3*>(main().currentScreen());
        ASSERT_NE(screen, nullptr);
        passed();
        // Clicked only when the list is not showing, so a list that is already open in the second
        // pass is not touched.
        if (!screen->showsCPUApps())
            QTest::mouseClick(screen->cpuLoad(), Qt::LeftButton, {}, QPoint(10, 10));
        passed();
        // Usage is time spent over time passed, so the clock and the process table have to move
        // together. At the usual size both advance by two seconds, which makes Electron's growth a
        // quarter of the machine.
        shell.clock.advance(std::chrono::seconds(2));
        processes(size == kUsual ? 2 : 4);
        passed();
        if (!screen->showsMemoryApps())
            QTest::mouseClick(screen->memory(), Qt::LeftButton, {}, QPoint(10, 10));
        settle();
        // Five processes make four rows, because the Code Helper lies inside the Visual Studio
        // Code bundle and is added to that application.
        ASSERT_EQ(screen->cpuApps()->rows().size(), 4) << "the helper counts for its application";
        ASSERT_EQ(screen->memoryApps()->rows().size(), 4);
        expectNoStalePaint(QStringLiteral("temps-lists") + suffix);
        keep(QStringLiteral("temps-lists") + suffix);
        screen->findChild<QScrollArea*>()->ensureWidgetVisible(screen->gpuLoad());
        keep(QStringLiteral("temps-loads") + suffix);
        scrollThrough(QStringLiteral("temps-lists") + suffix);

        // Nothing of a row stands beyond the window's right edge: every quit button and
        // bar is whole.
        QWidget* viewport = screen->findChild<QScrollArea*>()->viewport();
        // A row may lack a bar or a quit button, in which case the pointer is null and the part is
        // skipped.
        for (AppListCard* list : { screen->cpuApps(), screen->memoryApps() })
            for (int row = 0; row < list->rows().size(); ++row)
                for (QWidget* part : { static_cast<QWidget*>(list->bar(row)),
                         static_cast<QWidget*>(list->quitButton(row)) })
                    if (part) {
                        const QRect inViewport(part->mapTo(viewport, QPoint()), part->size());
                        // QRect::right() is the last column inside the rectangle: in a viewport
                        // 800 wide, a part at x 700 with a width of 100 ends at 799 and still
                        // passes.
                        EXPECT_LE(inViewport.right(), viewport->width() - 1)
                            << list->rows()[row].name.toStdString() << suffix.toStdString();
                    }

        // The cards that open the lists, and a row's quit button, draw the focus ring when
        // Tab brings them there.
        for (QWidget* control :
            { static_cast<QWidget*>(screen->cpuLoad()), static_cast<QWidget*>(screen->memory()),
                static_cast<QWidget*>(screen->memoryApps()->quitButton(0)) }) {
            // Scrolled into view before either picture is taken, so the two differ by the focus
            // and not by the position.
            screen->findChild<QScrollArea*>()->ensureWidgetVisible(control);
            // Takes the focus away from the control of the previous round, so that the first
            // picture is of a control without a ring.
            window->setFocus();
            settle();
            const QImage before = displayShownPart(*window, *control, 4);
            control->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(control->hasFocus());
            settle();
            const QImage focused = displayShownPart(*window, *control, 4);
            const int ring = ShownPaint::compare(before, focused).pixels;
            // Width plus height is half the outline. A 200 × 100 control has an outline of about
            // 600 pixels, and at least 300 have to change, which a mere caret or a faint edge
            // would not reach.
            EXPECT_GE(ring, control->width() + control->height())
                << control->metaObject()->className() << suffix.toStdString();
        }
        keep(QStringLiteral("temps-lists-focus") + suffix);
        window.reset();
    }
}

// The menu-bar panel as a window of its own on the server, as the status item opens it, on
// a laptop-like fake: there is no tray here, so it stands at the screen's top right. The
// server holds it at its own size, with the pixels a fresh render gives.
TEST_F(StalePaintTest, TheMenuBarPanelWindowShowsWhatItPaintsAtItsOwnSizeAndPlace)
{
    shell.setLaptopReadings();
    TemperatureMonitor& monitor = shell.monitor();
    // The readings are complete before the panel is made, so its cards have something to show from
    // the first frame. All five are expected to be visible below.
    monitor.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isReading(); }, kWaitMs));
    constexpr qint64 gib = qint64(1) << 30;
    MenuBarPanelModel laptop(true);
    // The used and free amounts add up to the total: 380 + 114 = 494 GiB.
    laptop.setDisk({ 494 * gib, 380 * gib, 114 * gib });

    MenuBarPanelWindow3 panel;
    panel.show({}, monitor, laptop, {});
    QWidget* frame = panel.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    other = frame;
    settle();
    for (const char* card :
        { "menubar-disk", "menubar-memory", "menubar-cpu", "menubar-fans", "menubar-battery" })
        EXPECT_TRUE(frame->findChild<QWidget*>(QLatin1String(card))->isVisible()) << card;

    const QImage shown = ShownPaint::shown(*frame);
    // The grab is measured in device pixels and the frame in logical ones, so this equality also
    // relies on a screen scale of 1.
    EXPECT_EQ(shown.size(), frame->size());
    EXPECT_EQ(frame->width(), MenuBarPanel3::panelWidth);
    const QRect area = frame->screen()->availableGeometry();
    EXPECT_EQ(
        frame->frameGeometry().topLeft(), MenuBarPanelWindow3::placement({}, frame->size(), area));
    expectNoStalePaint(QStringLiteral("menubar-panel"));
    keep(QStringLiteral("menubar-panel"));

    // A new reading redraws the cards in place; the server still shows what they paint.
    shell.smc->table.addFloat("TC0P", 91.0f);
    shell.smc->table.addFloat("F0Ac", 5200.0f);
    // The new sensor values reach the cards only through another pass of the monitor, so the test
    // starts one and waits for its end before it compares.
    monitor.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isReading(); }, kWaitMs));
    expectNoStalePaint(QStringLiteral("menubar-panel-hot"));
    keep(QStringLiteral("menubar-panel-hot"));
    // The frame belongs to the panel, a local variable, so the borrowed pointer is cleared before
    // the panel goes.
    panel.hide();
    other = nullptr;
}
