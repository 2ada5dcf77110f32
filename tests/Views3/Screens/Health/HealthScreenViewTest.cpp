/*
 * Puts the disk-health screen in a window and checks what a user would see: the visible cards, the
 * Polish texts, the picker, the colours and the log. The fixture builds the screen over scans that
 * finishScan() ends and a ScanState whose figures the tests set, and finds widgets by object name.
 * show() brings the screen into view, which starts the first scan, and settle() lets updates land
 * before widgets are read. The last test uses no fixture: it creates the screen through
 * HealthScreen3::make, feeds it recorded tool output and waits for a scan on a background pool.
 */
#include "App/AppState.h"
#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Graphics/SymbolGlyph.h"
#include "DesignSystem3/Measures/OV3DiskGauge.h"
#include "DesignSystem3/Measures/OV3StorageBar.h"
#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Models/ScanState.h"
#include "Services/SmartCare/SmartCareOrchestrator.h"
#include "Views3/Screens/Health/HealthScreen3.h"
#include "Views3/Screens/ScreenContext.h"
#include "Views3/SheetHost3.h"
#include "support/FakeDiskTools.h"
#include "support/FakeProcessRunner.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"
#include "support/ShellHarness.h"

#include "PendingDiskScans.h"
#include "Settle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A decimal gigabyte, as the screen counts: 500 * GB reads "500 GB". The 64-bit type matters,
// since 40'000 * GB is 40,000,000,000,000 and would overflow an int.
constexpr qint64 GB = 1'000'000'000;

// Fills the fields behind all ten parameter rows that the refresh test expects, so a row missing
// there points to the screen and not to the data. The 3 percent of wear also gives the gauge its
// 0.97.
DiskHealthInfo internalDisk()
{
    DiskHealthInfo disk;
    disk.id = QUuid::createUuid();
    disk.deviceNode = QStringLiteral("/dev/disk0");
    disk.mediaName = QStringLiteral("APPLE SSD AP0512Z");
    disk.model = QStringLiteral("APPLE SSD AP0512Z");
    disk.serialNumber = QStringLiteral("0ba0146b4c2a2c3d");
    disk.protocolName = QStringLiteral("Apple Fabric");
    disk.isSolidState = true;
    disk.trimSupport = true;
    disk.powerOnHours = 1200;
    disk.smartStatus = QStringLiteral("Verified");
    disk.capacityBytes = 500 * GB;
    DiskSmartMetrics& m = disk.smartMetrics;
    m.percentageUsed = 3;
    m.dataUnitsWrittenBytes = 40'000 * GB;
    m.dataUnitsReadBytes = 61'000 * GB;
    m.powerCycles = 1234;
    m.unsafeShutdowns = 12;
    m.mediaDataIntegrityErrors = 0;
    m.criticalWarning = 0;
    m.temperatureCelsius = 38.4;
    return disk;
}

// Leaves the model, the hours, TRIM and the SMART metrics unset. The disk therefore yields no
// parameter rows, no wear percentage and no clear verdict, and its title has to come from the
// media name.
DiskHealthInfo usbDisk()
{
    DiskHealthInfo disk;
    disk.id = QUuid::createUuid();
    disk.deviceNode = QStringLiteral("/dev/disk4");
    disk.mediaName = QStringLiteral("Samsung T7");
    disk.protocolName = QStringLiteral("USB");
    disk.isRemovable = true;
    disk.smartStatus = QStringLiteral("Not Supported");
    disk.capacityBytes = 1000 * GB;
    return disk;
}

// Refreshed results are new records of the same disks, as every scan makes them.
QList<DiskHealthInfo> rescanned(QList<DiskHealthInfo> disks)
{
    // The list came in by value, so the caller's records keep their ids. The device node stays the
    // same, which is what lets a choice survive the new ids.
    for (DiskHealthInfo& disk : disks)
        disk.id = QUuid::createUuid();
    return disks;
}

// The disk-health screen in a window at the size of a small main window, over scans the test
// ends by hand and volume figures it sets.
class HealthScreenViewTest : public ::testing::Test, protected NamedWidgets
{
protected:
    // The window is built but not shown, so no scan starts until a test calls show(). That lets
    // the first test check that building the screen scans nothing.
    HealthScreenViewTest()
    {
        shell.completeOnboarding();
        // The figures are total, used and free. At 300 of 500 GB the volume is 60 percent full,
        // well under the critical mark, so tests about other cards get an ordinary space card.
        volume.setDiskFigures(500 * GB, 300 * GB, 200 * GB);
        window = std::make_unique<QWidget>();
        window->resize(1100, 780);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        HealthScreenState::Services services { scans.run(), &shell.logger() };
        screen = new HealthScreen3(services,
            { app.get(), &volume, QStringLiteral("Macintosh HD"), QLocale(QLocale::Polish) });
        // Adding the screen to the layout makes the window its parent and owner. The raw pointer
        // is therefore valid only until window.reset().
        layout->addWidget(screen);
    }

    void show()
    {
        window->show();
        settle();
    }

    void finishScan(const QList<DiskHealthInfo>& disks) { scans.finish(disks); }

    const QWidget* lookupRoot() const override { return screen; }
    // Visibility is asked relative to the window, so a hidden parent in between counts as hidden
    // while the window's own state does not matter. A name that matches no widget also gives
    // false, so a negative check passes for a missing widget as well as for a hidden one.
    bool shows(const QString& name) const
    {
        QWidget* widget = named(name);
        return widget && widget->isVisibleTo(window.get());
    }
    // Gives an empty string when no text block has the name, so a missing block fails the text
    // comparison instead of crashing the test.
    QString textOf(const QString& name) const
    {
        auto* block = named<OV3TextBlock>(name);
        return block ? block->text() : QString();
    }
    QStringList pickerEntries() const
    {
        QStringList entries;
        for (int i = 0; i < screen->picker()->count(); ++i)
            entries << screen->picker()->itemText(i);
        return entries;
    }
    // Each parameter line as "label=value (hover help)".
    QStringList lines() const
    {
        // Relies on each row holding exactly two labels, the caption before the value. A row built
        // differently is left out, which shows up as a shorter list. A wear of 3 percent becomes
        // "Zużycie dysku=3% (bardzo małe zużycie)".
        QStringList out;
        for (QWidget* line : screen->body()->findChildren<QWidget*>(QStringLiteral("health-row"))) {
            const QList<QLabel*> labels = line->findChildren<QLabel*>();
            if (labels.size() == 2)
                out << labels[0]->text() + u'=' + labels[1]->text() + QStringLiteral(" (")
                        + line->toolTip() + u')';
        }
        return out;
    }

    void screenshot(const QString& name)
    {
        // Lets pending updates land first, so that the picture matches the state just checked.
        settle();
        Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("health-") + name);
    }

    // The order of these members matters. The application state is made from the shell, and the
    // screen uses the logger, the application state, the volume and the scans. The window comes
    // after them all, so it is destroyed first and takes the screen with it while they still
    // exist.
    ShellHarness shell;
    std::unique_ptr<AppState> app = shell.makeState();
    ScanState volume;
    PendingDiskScans scans;
    std::unique_ptr<QWidget> window;
    HealthScreen3* screen = nullptr;
};

TEST_F(HealthScreenViewTest, WaitsThenShowsTheEmptyCardWhoseRetryWaitsAgain)
{
    // The screen already exists at this point, so zero shows that coming into view, and not
    // construction, starts the scan.
    EXPECT_EQ(scans.count(), 0u);
    show();
    ASSERT_EQ(scans.count(), 1u);
    EXPECT_TRUE(shows(QStringLiteral("health-loading")));
    EXPECT_EQ(named(QStringLiteral("health-loading"))->accessibleName(),
        QStringLiteral("Sprawdzam, jak czuje się dysk"));
    EXPECT_FALSE(shows(QStringLiteral("health-empty")));
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_FALSE(screen->picker()->isVisibleTo(window.get()));
    // With no disk known the subtitle is the general "Stan dysku", without the volume name the
    // fixture passed in.
    EXPECT_EQ(screen->subtitle(), QStringLiteral("Stan dysku"));
    screenshot(QStringLiteral("waiting"));

    finishScan({});
    EXPECT_TRUE(shows(QStringLiteral("health-empty")));
    EXPECT_FALSE(shows(QStringLiteral("health-loading")));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    screenshot(QStringLiteral("nothing-found"));

    named<OV3Button>(QStringLiteral("health-retry"))->click();
    settle();
    // One again, not two, because the first scan has ended and only pending scans are counted.
    EXPECT_EQ(scans.count(), 1u);
    EXPECT_TRUE(shows(QStringLiteral("health-loading")));
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    finishScan({ internalDisk() });
    EXPECT_TRUE(shows(QStringLiteral("health-cards")));
    // Two starts and two ends: the click on retry began exactly one new scan. Asking for one
    // category gives the messages without the level and category prefix.
    EXPECT_EQ(shell.logLines(QStringLiteral("health")),
        (QStringList { "disk health scan start", "disk health scan returned no disks",
            "disk health scan start", "disk health scan done: disks=1" }));
}

TEST_F(HealthScreenViewTest, TheCardsFollowThePickedDiskAcrossARefresh)
{
    show();
    finishScan({ internalDisk(), usbDisk() });
    ASSERT_TRUE(shows(QStringLiteral("health-cards")));
    EXPECT_TRUE(screen->picker()->isVisibleTo(window.get()));
    // The entries keep the order of the scan, and only the removable disk gets the "(zewnętrzny)"
    // suffix.
    EXPECT_EQ(pickerEntries(), (QStringList { "APPLE SSD AP0512Z", "Samsung T7 (zewnętrzny)" }));
    EXPECT_EQ(screen->picker()->currentIndex(), 0);
    EXPECT_EQ(screen->subtitle(), QStringLiteral("APPLE SSD AP0512Z - Macintosh HD"));
    EXPECT_EQ(textOf(QStringLiteral("health-verdict")), QStringLiteral("Dysk sprawny"));
    // The gauge shows what is left, not what is used: 100 - 3 = 97 percent, hence 0.97.
    EXPECT_DOUBLE_EQ(named<OV3DiskGauge>(QStringLiteral("health-gauge"))->shownFraction(), 0.97);
    EXPECT_EQ(named<QLabel>(QStringLiteral("health-params-subtitle"))->text(),
        QStringLiteral(
            "Pojemność całego dysku 500 GB · Numer seryjny 0ba0146b4c2a2c3d · Apple Fabric"));
    EXPECT_EQ(
        named<OV3Badge>(QStringLiteral("health-smart-badge"))->text(), QStringLiteral("Sprawny"));
    // The figures follow from internalDisk(): 1200 h / 24 = 50 days, 40'000 GB = 40 TB, and 38.4
    // degrees round to 38. Polish leaves four-digit numbers ungrouped, so 1200 and 1234 carry no
    // separator. The list also fixes the order of the rows.
    EXPECT_EQ(lines(),
        (QStringList { QStringLiteral("Czas pracy=1200 h (ok. 50 dni) (normalny przebieg)"),
            QStringLiteral("Zużycie dysku=3% (bardzo małe zużycie)"),
            QStringLiteral("Zapisano danych=40 TB (umiarkowany zapis, w normie)"),
            QStringLiteral("Odczytano danych=61 TB (W normie)"),
            QStringLiteral("Uruchomienia zasilania=1234 (podwyższone)"),
            QStringLiteral("Nagłe wyłączenia=12 (warto unikać)"),
            QStringLiteral("Błędy nośnika=0 (bardzo dobrze)"),
            QStringLiteral("Ostrzeżenia dysku=brak (brak ostrzeżeń)"),
            QStringLiteral("Temperatura=38°C (dobra)"),
            QStringLiteral("Automatyczne porządkowanie dysku=włączone (W normie)") }));
    screenshot(QStringLiteral("two-disks"));

    // Qt sends activated() only when a user picks an entry, not when code sets the index. The test
    // has to do both: move the index, then emit the signal by hand.
    screen->picker()->setCurrentIndex(1);
    Q_EMIT screen->picker()->activated(1);
    settle();
    // The start-up volume's name is left out here, since that volume is not on the removable disk.
    EXPECT_EQ(screen->subtitle(), QStringLiteral("Samsung T7"));
    EXPECT_EQ(textOf(QStringLiteral("health-verdict")), QStringLiteral("Dysk nie zgłasza stanu"));
    // Without a wear percentage the centre of the gauge shows the status in words. The expected
    // text comes from a second usbDisk(), which carries the same status.
    EXPECT_EQ(named<OV3DiskGauge>(QStringLiteral("health-gauge"))->centreText(),
        usbDisk().localizedSmartStatus());
    EXPECT_EQ(textOf(QStringLiteral("health-ring-note")),
        QStringLiteral("Dysk nie podaje procentu zużycia"));
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(shows(QStringLiteral("health-no-rows")));
    screenshot(QStringLiteral("external-disk"));

    // The refresh keeps the cards and the choice, with the button off while it runs.
    screen->refreshButton()->click();
    settle();
    EXPECT_FALSE(screen->refreshButton()->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("health-cards")));
    EXPECT_EQ(screen->subtitle(), QStringLiteral("Samsung T7"));
    // The records arrive with new ids but the same nodes. The picker stays on index 1, so the
    // choice is not tied to the id.
    finishScan(rescanned({ internalDisk(), usbDisk() }));
    EXPECT_TRUE(screen->refreshButton()->isEnabled());
    EXPECT_EQ(screen->picker()->currentIndex(), 1);
    EXPECT_EQ(screen->subtitle(), QStringLiteral("Samsung T7"));

    // One disk left: no picker, and it is the one shown.
    screen->refreshButton()->click();
    // The picked USB disk is gone from this list, so the choice falls to the first disk and the
    // volume name returns to the subtitle.
    finishScan({ internalDisk() });
    EXPECT_FALSE(screen->picker()->isVisibleTo(window.get()));
    EXPECT_EQ(screen->subtitle(), QStringLiteral("APPLE SSD AP0512Z - Macintosh HD"));
}

TEST_F(HealthScreenViewTest, TheSpaceCardAndTheFirstTipFollowTheStartupVolume)
{
    // One set of volume figures and what the space card should make of it. When bar is false, the
    // waiting note has to take its place. The tip symbol is that of the first of three tips.
    struct Case {
        const char* name;
        qint64 total, used, free;
        QString badge;
        bool bar;
        QString tipSymbol;
    };
    // The two middle figures sit on either side of the limit. 900 of 1000 GB is exactly 90 percent
    // and still fine, while 901 used with 99 free is critical. A total of zero means that the
    // figures are not known yet, and this must not raise an alarm.
    const Case cases[] = {
        { "space-unknown", 0, 0, 0, "w normie", false, "checkmark.circle.fill" },
        { "space-90", 1000 * GB, 900 * GB, 100 * GB, "w normie", true, "checkmark.circle.fill" },
        { "space-critical", 1000 * GB, 901 * GB, 99 * GB, "krytycznie mało", true,
            "exclamationmark.circle.fill" },
    };
    show();
    finishScan({ internalDisk() });
    for (const Case& c : cases) {
        // Only the volume changes in this loop. The space card and the tip have to follow it
        // without another disk scan.
        volume.setDiskFigures(c.total, c.used, c.free);
        settle();
        EXPECT_EQ(named<OV3Badge>(QStringLiteral("health-space-badge"))->text(), c.badge) << c.name;
        EXPECT_EQ(shows(QStringLiteral("health-space-bar")), c.bar) << c.name;
        EXPECT_EQ(shows(QStringLiteral("health-space-waiting")), !c.bar) << c.name;
        const auto tips
            = screen->body()->findChildren<SymbolGlyph*>(QStringLiteral("health-tip-symbol"));
        // Fatal, because the next check indexes into the list.
        ASSERT_EQ(tips.size(), 3) << c.name;
        EXPECT_EQ(tips[0]->symbol(), c.tipSymbol) << c.name;
        // The colours are checked only with known figures, as a total of zero gives no segments
        // and first() needs at least one.
        if (c.bar) {
            const bool critical = c.badge == QStringLiteral("krytycznie mało");
            EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("health-space-free"))->color(),
                critical ? OV3::Palette::vWarn() : OV3::Palette::ink2())
                << c.name;
            EXPECT_EQ(
                named<OV3StorageBar>(QStringLiteral("health-space-bar"))->segments().first().color,
                critical ? OV3::Palette::red() : OV3::rgb(132, 94, 247))
                << c.name;
        }
        screenshot(QString::fromLatin1(c.name));
    }

    // One card, one precision: a free figure that ends in a zero keeps it beside the others,
    // and the total says it is the startup volume's, not the disk's.
    volume.setDiskFigures(270'550'000'000, 202'250'000'000, 68'300'000'000);
    // The figures add up, 202.25 + 68.30 = 270.55 GB, and 68.3 has to be written "68,30" to match
    // the two decimals of the others.
    settle();
    QStringList legend;
    for (const auto* block :
        named<QWidget>(QStringLiteral("health-space"))->findChildren<OV3TextBlock*>())
        legend << block->text();
    for (const char* expected :
        { "zajęte: 202,25 GB", "68,30 GB wolne", "z 270,55 GB woluminu startowego" })
        EXPECT_TRUE(legend.contains(QString::fromUtf8(expected)))
            << expected << " not in " << legend.join(u'|').toStdString();
    // Segment 0 is the used part and segment 1 the free part. The amount in the bar must have the
    // same precision as the legend.
    EXPECT_EQ(named<OV3StorageBar>(QStringLiteral("health-space-bar"))->segments()[1].amount,
        QStringLiteral("68,30 GB"));

    // The link writes the screen directly: no log line, no previous screen.
    const QStringList before = shell.logLines();
    named<OV3Button>(QStringLiteral("health-space-link"))->click();
    EXPECT_EQ(app->screen3(), OV3Screen::space);
    // Compares the whole log and not just the health category, so a line from any other part of
    // the application would fail the test too.
    EXPECT_EQ(shell.logLines(), before);
}

TEST_F(HealthScreenViewTest, LeavingMidScanDropsTheResultAndStillWritesTheLine)
{
    show();
    ASSERT_EQ(scans.count(), 1u);
    // Destroys the screen along with the window while the scan is pending. From here on the screen
    // pointer dangles, so the test may read only the log and must not call helpers such as shows()
    // or lines().
    window.reset();
    finishScan({ internalDisk(), usbDisk() });
    EXPECT_EQ(shell.logLines(QStringLiteral("health")),
        (QStringList { "disk health scan start", "disk health scan done: disks=2" }));
}

// The catalogue's screen on its own seams: the disk tools answering a recorded Intel Mac and
// the shell's volumes naming the start-up volume.
TEST(HealthScreenMade, ScansTheDiskToolsAndNamesTheStartupVolume)
{
    auto tools = std::make_shared<FakeDiskTools>();
    // Each recorded output is stored under a full command line. These strings must match the
    // commands the scan runs, arguments included.
    tools->answer(QStringLiteral("/usr/sbin/diskutil list -plist"),
        FakeProcessRunner::fixture(QStringLiteral("diskutil/list-intel-sata.plist")));
    tools->answer(QStringLiteral("/usr/sbin/diskutil info -plist disk0"),
        FakeProcessRunner::fixture(QStringLiteral("diskutil/info-intel-sata-disk0.plist")));
    tools->answer(QStringLiteral("/usr/sbin/system_profiler SPSerialATADataType -json"),
        FakeProcessRunner::fixture(
            QStringLiteral("system_profiler/SPSerialATADataType-intel-sata.json")));
    // Set up before the screen is made, because the context passed to make() has no place for disk
    // tools.
    Platform::ScopedSeam<Platform::DiskTools> toolsSeam(tools);
    // The program's locale is Polish whatever the environment's (a bare "C" here): the
    // screen's figures follow the program's.
    const QLocale before;
    // Changes the default for the whole process, so the guard on the next line puts the old one
    // back even when a failed ASSERT leaves the test early.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    ShellHarness shell;
    shell.completeOnboarding();
    Platform::MountedVolume root;
    // The root path marks the start-up volume, and its name is what the subtitle below has to end
    // with.
    root.path = QStringLiteral("/");
    root.localizedName = QStringLiteral("Macintosh HD");
    shell.volumes->volumes = std::vector<Platform::MountedVolume> { root };
    std::unique_ptr<AppState> app = shell.makeState();
    QWidget window;
    window.resize(1100, 780);
    auto* sheets = new SheetHost3(&window);
    OV3ToastCenter toasts;
    SmartCareOrchestrator orchestrator;
    ScreenContext context { *app, *sheets, toasts, shell.logger(), orchestrator };
    // The cast gives null if make() returns another kind of widget, and the fatal check stops the
    // test before the pointer is used.
    auto* screen = qobject_cast<HealthScreen3*>(HealthScreen3::make(context, &window));
    ASSERT_NE(screen, nullptr);
    // This window has no layout, so the screen would not take the window's size by itself.
    screen->resize(window.size());
    window.show();
    // The scan runs on its own pool; its end comes back as a posted event.
    for (int i = 0; i < 2000 && screen->state().loading(); ++i) {
        // The wait is bounded: 2000 rounds, each sleeping at least 1 ms after up to about 5 ms of
        // event handling. A scan that never ends fails the check below after several seconds
        // instead of hanging the run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    ASSERT_FALSE(screen->state().loading());
    ASSERT_EQ(screen->state().disks().size(), 1);
    const DiskHealthInfo& disk = screen->state().disks().first();
    EXPECT_EQ(screen->subtitle(),
        disk.model.value_or(disk.mediaName) + QStringLiteral(" - Macintosh HD"));
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("health-cards")));
    // The expected text uses the capacity the scan found and an explicit Polish locale, while the
    // screen has to get its locale from the default set above.
    const QString capacity = QStringLiteral("Pojemność całego dysku ")
        + OV3::Format::fileSize(disk.capacityBytes, QLocale(QLocale::Polish));
    // Guards the test itself. A whole number of gigabytes would read the same in English and
    // Polish, and the check below would then prove nothing about the locale.
    ASSERT_TRUE(capacity.contains(u',')) << "a size with a fraction, written the Polish way";
    bool shown = false;
    // Only the start is compared, since the serial number and the protocol may follow on the same
    // line.
    for (const QLabel* label : screen->findChildren<QLabel*>())
        shown = shown || label->text().startsWith(capacity);
    EXPECT_TRUE(shown) << "no line reads " << capacity.toStdString();
}

} // namespace
