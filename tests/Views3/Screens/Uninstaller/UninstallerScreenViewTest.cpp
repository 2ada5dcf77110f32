/*
 * Drives the uninstaller screen in a window through clicks, keys and accessibility calls, then
 * checks both the visible widgets and the state behind them. The fixture joins the real removal
 * store to a fake workspace, clock, trash and privacy gate, while the applications and leftovers
 * come from its own containers through two callbacks. A test fills those containers and sets its
 * hold flags, then builds and shows the screen, since the scan reads them from there on. After
 * each action, settle or until pumps the event loop so that posted results reach the widgets. The
 * store belongs to the fixture rather than the window, so a run of removals outlives the screen
 * that started it.
 */
#include "Views3/Screens/Uninstaller/UninstallerScreen3.h"

#include "DesignSystem3/Controls/OV3Badge.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Controls/OV3Check.h"
#include "DesignSystem3/Controls/OV3Disclosure.h"
#include "DesignSystem3/Controls/OV3MenuPicker.h"
#include "DesignSystem3/Controls/OV3SearchField.h"
#include "DesignSystem3/Measures/OV3SizeLabel.h"
#include "DesignSystem3/Surfaces/OV3SymbolButton.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Fonts.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Foundation/ByteCountText.h"
#include "Platform/PropertyList.h"
#include "Platform/Settings.h"
#include "Services/Core/AppLogger.h"
#include "Views3/Components/JunkConfirmDialog.h"
#include "Views3/Screens/Uninstaller/LeftoverRow3.h"
#include "Views3/Screens/Uninstaller/UninstallerAppList.h"
#include "Views3/Screens/Uninstaller/UninstallerDetail.h"
#include "Views3/SheetHost3.h"
#include "support/FakeClock.h"
#include "support/FakeFileIcons.h"
#include "support/FakePrivacyGate.h"
#include "support/FakeTrash.h"
#include "support/FakeWorkspace.h"
#include "support/MacHomeBuilder.h"
#include "support/NamedWidgets.h"
#include "support/ScopedTestSettings.h"
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace
{

// Makes an application record without touching the disk; the path is only stored, so tests that
// really remove something create the files themselves. The bundle identifier is the lower-cased
// name behind a fixed prefix, so "Notatnik" becomes "pl.example.notatnik". The id is not set here,
// and tests read it from the returned object to key leftovers and ticks.
InstalledAppPtr uninstallerApp(const QString& name, const QByteArray& path, qint64 size,
    std::optional<QString> version = std::nullopt, bool apple = false)
{
    auto made = std::make_shared<InstalledApp>();
    made->name = name;
    made->path = path;
    made->size = size;
    made->version = std::move(version);
    made->isAppleSystem = apple;
    made->bundleID = QStringLiteral("pl.example.") + name.toLower();
    return made;
}

// The uninstaller screen in a window over the real removal store and recycle on a fake Mac;
// the list and the leftovers are the test's, and a test can hold either search at its start.
// Widgets are found by the names the screen gives them; situations are saved as pictures.
class UninstallerScreenViewTest : public ::testing::Test, protected NamedWidgets
{
protected:
    // Declared first because the path seam below is built from it; members are destroyed in
    // reverse, so the seam goes before the home it points into.
    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> paths { mac.paths() };
    std::shared_ptr<FakeTrash> trash = std::make_shared<FakeTrash>();
    Platform::ScopedSeam<Platform::Trash> trashSeam { trash };
    // Access is granted unless a test changes the state, which it may do while the screen is open.
    std::shared_ptr<FakePrivacyGate> gate
        = std::make_shared<FakePrivacyGate>(FakePrivacyGate::State::granted);
    Platform::ScopedSeam<Platform::PrivacyGate> gateSeam { gate };
    std::shared_ptr<FakeWorkspace> revealer = std::make_shared<FakeWorkspace>();
    Platform::ScopedSeam<Platform::Workspace> workspaceSeam { revealer };
    ScopedTestSettings settings;
    QTemporaryDir logs;
    AppLogger logger { logs.filePath(QStringLiteral("Orvelune")) };
    FakeWorkspace workspace;
    // Stands still except when until advances it, so waits inside the store end without real time
    // passing and settle can inspect a run halfway.
    FakeClock clock;
    // A pool of the fixture's own, so that TearDown can wait for exactly this test's work.
    QThreadPool pool;
    // Keeps pointers to the workspace, clock and logger, and so has to be declared after them.
    UninstallRemovalStore store { { &workspace, &clock, &logger, {} } };

    // What the next scan answers. Its order is the order of seeding, not the order of the lines on
    // screen, so an index here and an index in the list usually mean different applications.
    QList<InstalledAppPtr> installed;
    // Keyed by the application's id; an application with no entry gets an empty list of leftovers.
    QHash<QUuid, QList<AppLeftoverPtr>> leftoversOf;
    // Released by the test when it holds the scan or the searches.
    bool holdScan = false;
    bool holdSearches = false;
    // Both semaphores start empty, so a held call blocks until the test releases a permit, and
    // each permit lets one call through.
    QSemaphore scanGo;
    QSemaphore searchGo;

    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout, so the pointer is valid only from build until the
    // window is reset.
    UninstallerScreen3* screen = nullptr;

    // The order matters. Permits go out first, or a call still held would keep waitForDone from
    // returning; the pool is drained next, because the callbacks use the fixture's members; only
    // then does the window go.
    void TearDown() override
    {
        scanGo.release(100);
        searchGo.release(100);
        pool.waitForDone();
        window.reset();
    }

    // Makes a fresh screen over the same store, pool and containers. It can be called again after
    // the window is reset, which is how tests open the screen a second time.
    void build(QSize size = { 1100, 760 })
    {
        UninstallerScreenState::Services services;
        services.removal = &store;
        services.logger = &logger;
        services.pool = &pool;
        // The flag is read as the scan starts, so a test sets it before build. The returned list
        // shares its application objects with the fixture, which keeps the ids equal on both
        // sides.
        services.scanApps = [this] {
            if (holdScan)
                scanGo.acquire();
            return installed;
        };
        services.findLeftovers = [this](const InstalledApp& app) {
            if (holdSearches)
                searchGo.acquire();
            return leftoversOf.value(app.id);
        };
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* layout = new QVBoxLayout(window.get());
        // Without margins the screen gets the exact size passed to build, which the test of the
        // smallest window depends on.
        layout->setContentsMargins(0, 0, 0, 0);
        screen = new UninstallerScreen3(std::move(services), nullptr, nullptr);
        layout->addWidget(screen);
    }
    void show()
    {
        window->show();
        settle();
    }
    // Not for use with a held scan that has no permit: the state would stay scanning until the
    // wait ran out.
    void showAndScan()
    {
        show();
        until([&] { return !state().scanning(); });
    }
    // Handling one event can post another, such as a layout request after a text change, so a
    // single pass could leave work behind. The fake clock does not move here.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    // Each round delivers events, moves the fake clock 200 ms and sleeps about 1 ms so that pool
    // threads can run. The limit of 2000 rounds is therefore 400 s of fake time in a few real
    // seconds. A failed assertion leaves only this helper, and the calling test carries on.
    void until(const std::function<bool()>& done)
    {
        for (int round = 0; round < 2000 && !done(); ++round) {
            QCoreApplication::processEvents();
            clock.advance(std::chrono::milliseconds(200));
            QTest::qWait(1);
        }
        ASSERT_TRUE(done());
        settle();
    }
    // Settles first so that pending layout and repaints are in the picture. A failed rendering is
    // reported without ending the test.
    void snap(const QString& name)
    {
        settle();
        EXPECT_TRUE(Screenshots::renderOn(
            *window, OV3::Palette::windowBgStart(), QStringLiteral("uninstaller-") + name));
    }
    UninstallerScreenState& state() const { return screen->state(); }
    // Reads the pointer at each lookup, so names resolve in the newest screen after a rebuild.
    const QWidget* lookupRoot() const override { return screen; }
    QString textOf(const QString& name) const
    {
        const auto* block = named<OV3TextBlock>(name);
        return block ? block->text() : QStringLiteral("<none>");
    }
    UninstallerAppList& list() const { return *screen->list(); }
    // Names in the order of the lines, after filter and sorting.
    QStringList listedNames() const
    {
        QStringList names;
        for (const InstalledAppPtr& app : list().apps())
            names << app->name;
        return names;
    }
    // Clicks the middle of the tick box or of the whole line; the index counts lines as shown. The
    // click goes to the viewport because the line rectangles are in its coordinates.
    void clickLine(int index, bool onTick)
    {
        const QRectF line = list().lineRect(index);
        const QRectF target = onTick ? AppListRow3::tickRect(line) : AppListRow3::rowRect(line);
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, target.center().toPoint());
        settle();
    }
    // Selects the old text first, so the keys replace it rather than add to it. An empty string
    // sends no keys and so leaves the field as it was.
    void type(const QString& text)
    {
        auto* field = named<OV3SearchField>(QStringLiteral("uninstaller-search"))->field();
        field->selectAll();
        QTest::keyClicks(field, text);
        settle();
    }
    void seedThree()
    {
        installed = { uninstallerApp(QStringLiteral("Kalkulator"), "/Applications/Kalkulator.app",
                          30'000, QStringLiteral("2.1")),
            uninstallerApp(QStringLiteral("Notatnik"), "/Applications/Notatnik.app", 90'000),
            uninstallerApp(QStringLiteral("Safari"), "/Applications/Safari.app", 60'000,
                QStringLiteral("17.0"), true) };
    }
};

} // namespace

// Holding the scan keeps the placeholder on screen long enough to check it; without that the scan
// could finish before the first look.
TEST_F(UninstallerScreenViewTest, TheScanShowsItsPlaceholderThenTheCountAndTheListLargestFirst)
{
    seedThree();
    holdScan = true;
    build();
    show();
    until([&] { return state().scanning(); });
    EXPECT_TRUE(visible(QStringLiteral("uninstaller-scanning")));
    EXPECT_FALSE(visible(QStringLiteral("uninstaller-count")));
    EXPECT_TRUE(visible(QStringLiteral("empty-detail")));
    snap(QStringLiteral("scanning"));
    // One permit is enough for the single scan of this screen.
    scanGo.release();
    until([&] { return !state().scanning(); });
    EXPECT_FALSE(visible(QStringLiteral("uninstaller-scanning")));
    EXPECT_TRUE(visible(QStringLiteral("uninstaller-app-list")));
    // Polish inflects the noun by number: three takes "aplikacje", while the empty list elsewhere
    // takes "aplikacji".
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-count")), QStringLiteral("3 aplikacje"));
    EXPECT_EQ(listedNames(),
        (QStringList {
            QStringLiteral("Notatnik"), QStringLiteral("Safari"), QStringLiteral("Kalkulator") }));
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")),
        QStringLiteral("Zaznaczono: 0 · ") + OV3::Format::fileSize(0));
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("footer-note"))->designFont().font,
        OV3Fonts::system(12.5).font);
    // With nothing ticked there is nothing to remove, so the button stays disabled.
    EXPECT_FALSE(named(QStringLiteral("uninstall"))->isEnabled());
    snap(QStringLiteral("list"));
}

TEST_F(UninstallerScreenViewTest, SearchFiltersByNameAndSaysWhenNothingMatches)
{
    seedThree();
    build();
    showAndScan();
    auto* clear = named<OV3SearchField>(QStringLiteral("uninstaller-search"))->clearButton();
    // Spaces alone do not filter, yet the field holds text and offers to clear it.
    type(QStringLiteral("   "));
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-count")), QStringLiteral("3 aplikacje"));
    EXPECT_TRUE(clear->isVisibleTo(screen));
    // Letter case aside, accents counted, names only.
    type(QStringLiteral("NOTA"));
    EXPECT_EQ(listedNames(), QStringList { QStringLiteral("Notatnik") });
    // A filtered count gives the matches and the total, here 1 of 3, and the noun still follows
    // the total.
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-count")), QStringLiteral("1 z 3 aplikacje"));
    // Each seeded bundle identifier begins with this text, so finding no match shows that
    // identifiers are not searched.
    type(QStringLiteral("pl.example"));
    EXPECT_FALSE(visible(QStringLiteral("uninstaller-app-list")));
    EXPECT_TRUE(visible(QStringLiteral("uninstaller-empty")));
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-empty-text")),
        QStringLiteral("Żadna aplikacja nie pasuje do „pl.example”."));
    snap(QStringLiteral("no-match"));
    clear->click();
    settle();
    // Clearing has to reach the state as well as the field, or the list would stay filtered under
    // an empty field.
    EXPECT_EQ(state().search(), QString());
    EXPECT_EQ(list().rowCount(), 3);
    EXPECT_FALSE(clear->isVisibleTo(screen));
}

TEST_F(UninstallerScreenViewTest, WithNoApplicationsTheCardSaysSo)
{
    build();
    showAndScan();
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-count")), QStringLiteral("0 aplikacji"));
    EXPECT_TRUE(visible(QStringLiteral("uninstaller-empty")));
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-empty-text")),
        QStringLiteral("Nie znaleziono żadnych zainstalowanych aplikacji."));
    snap(QStringLiteral("empty"));
}

// The setting is written before build because the screen takes its first order from it. The cases
// cover two known orders and one unknown word, which falls back to largest first.
TEST_F(UninstallerScreenViewTest, TheStoredSortOrderOpensTheListAndTheMenuWritesIt)
{
    struct Case {
        std::optional<QString> stored;
        QStringList expected;
    };
    const Case cases[] = {
        { QStringLiteral("nameAscending"),
            { QStringLiteral("Kalkulator"), QStringLiteral("Notatnik"),
                QStringLiteral("Safari") } },
        { QStringLiteral("smallest"),
            { QStringLiteral("Kalkulator"), QStringLiteral("Safari"),
                QStringLiteral("Notatnik") } },
        { QStringLiteral("no such order"),
            { QStringLiteral("Notatnik"), QStringLiteral("Safari"),
                QStringLiteral("Kalkulator") } },
    };
    for (const Case& c : cases) {
        seedThree();
        if (c.stored)
            Platform::settings().setValue(UninstallerScreenState::sortKey, *c.stored);
        build();
        showAndScan();
        EXPECT_EQ(listedNames(), c.expected) << c.stored->toStdString();
        // The old screen goes before the next case seeds new applications and builds again.
        window.reset();
    }
    build();
    showAndScan();
    auto* sort = named<OV3MenuPicker>(QStringLiteral("uninstaller-sort"));
    ASSERT_EQ(sort->count(), 6);
    EXPECT_EQ(sort->itemText(4), QStringLiteral("Nazwa: A\u2013Z"));
    // In Qt's combo boxes a change of index from code does not emit activated, which stands for a
    // choice by the user. The test therefore sets the index and emits the signal itself.
    sort->setCurrentIndex(5);
    Q_EMIT sort->activated(5);
    settle();
    EXPECT_EQ(listedNames(),
        (QStringList {
            QStringLiteral("Safari"), QStringLiteral("Notatnik"), QStringLiteral("Kalkulator") }));
    // The choice is stored as a word, not as the menu's index.
    EXPECT_EQ(Platform::settings().value(UninstallerScreenState::sortKey)->toString(),
        QStringLiteral("nameDescending"));
}

// Covers the two separate notions on this screen: the tick, which puts an application in the
// batch, and the selection, which decides what the detail shows.
TEST_F(UninstallerScreenViewTest, TicksSelectApplicationsButNeverAnApplesOwn)
{
    seedThree();
    build();
    showAndScan();
    // Notatnik, Safari, Kalkulator.
    clickLine(1, true);
    EXPECT_TRUE(state().checkedApps().isEmpty()) << "Apple's own cannot be ticked";
    // A click on the disabled box is swallowed whole: it neither ticks the application nor selects
    // its line.
    EXPECT_EQ(state().selectedApp(), nullptr);
    clickLine(1, false);
    ASSERT_NE(state().selectedApp(), nullptr);
    EXPECT_EQ(state().selectedApp()->name, QStringLiteral("Safari"));
    EXPECT_TRUE(visible(QStringLiteral("apple-banner")));
    EXPECT_TRUE(visible(QStringLiteral("detail-apple")));
    // For Apple's own application the banner takes the place of the bundle card and of the heading
    // over the files.
    EXPECT_FALSE(visible(QStringLiteral("bundle-card")));
    EXPECT_FALSE(visible(QStringLiteral("detail-heading")));
    snap(QStringLiteral("apple"));

    clickLine(2, true);
    // Ticking also selects the application and starts the search for its leftovers, so the test
    // lets that finish before going on.
    until([&] { return !state().loadingLeftovers(); });
    EXPECT_EQ(state().selectedApp()->name, QStringLiteral("Kalkulator")) << "ticking shows it";
    EXPECT_EQ(state().checkedApps().size(), 1);
    // Unticking leaves the selection alone.
    clickLine(2, true);
    EXPECT_TRUE(state().checkedApps().isEmpty());
    EXPECT_EQ(state().selectedApp()->name, QStringLiteral("Kalkulator"));

    // From the keyboard: the arrows move, Space ticks, Return shows.
    list().setFocus();
    QTest::keyClick(&list(), Qt::Key_Home);
    QTest::keyClick(&list(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(state().checkedApps().contains(installed[1]->id));
    QTest::keyClick(&list(), Qt::Key_Down);
    QTest::keyClick(&list(), Qt::Key_Return);
    settle();
    EXPECT_EQ(state().selectedApp()->name, QStringLiteral("Safari"));
    // Return selected the line the Down key had reached.
    EXPECT_EQ(list().currentRow(), 1);
}

// Walks the accessibility tree from the list to its lines and from each line to its single child,
// the tick box, and checks that the links hold in both directions.
TEST_F(UninstallerScreenViewTest, EachLineOffersItsTickBoxToScreenReadersUnderTheAppsName)
{
    seedThree();
    build();
    showAndScan();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&list());
    ASSERT_NE(access, nullptr);
    ASSERT_EQ(access->childCount(), 3);
    // Notatnik, Safari, Kalkulator; Apple's own cannot be ticked.
    const struct {
        QString label;
        bool disabled;
    } expected[] = {
        { QStringLiteral("Zaznacz Notatnik"), false },
        { QStringLiteral("Zaznacz Safari"), true },
        { QStringLiteral("Zaznacz Kalkulator"), false },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* row = access->child(i);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->childCount(), 1);
        QAccessibleInterface* tick = row->child(0);
        ASSERT_NE(tick, nullptr);
        EXPECT_EQ(tick->role(), QAccessible::CheckBox);
        EXPECT_EQ(tick->text(QAccessible::Name), expected[i].label);
        EXPECT_TRUE(tick->state().checkable);
        EXPECT_FALSE(tick->state().checked);
        // The flag is a one-bit field of an integer type, so it is converted before being compared
        // with a bool.
        EXPECT_EQ(bool(tick->state().disabled), expected[i].disabled);
        EXPECT_EQ(tick->parent(), row);
        EXPECT_EQ(row->indexOfChild(tick), 0);
        // Asking twice must give the same object, because a screen reader may hold on to the first
        // answer.
        EXPECT_EQ(row->child(0), tick) << "the element is kept";
        // Accessible rectangles and childAt both work in screen coordinates, which is why the
        // point on the line below is mapped to global first.
        const QPoint centre = tick->rect().center();
        EXPECT_EQ(row->childAt(centre.x(), centre.y()), tick);
        const QPoint onRow = list().viewport()->mapToGlobal(
            AppListRow3::rowRect(list().lineRect(i)).center().toPoint());
        // The middle of the line lies outside the box, so no child is found there.
        EXPECT_EQ(row->childAt(onRow.x(), onRow.y()), nullptr);
    }

    // Toggling the box ticks as a click on it would, and the box then reads ticked.
    QAccessibleInterface* notes = access->child(0)->child(0);
    ASSERT_NE(notes->actionInterface(), nullptr);
    notes->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_EQ(state().checkedApps(), QSet<QUuid> { installed[1]->id });
    EXPECT_TRUE(notes->state().checked);
    // The element kept from before and one fetched anew must agree after the tick.
    EXPECT_TRUE(access->child(0)->child(0)->state().checked);

    QAccessibleInterface* safari = access->child(1)->child(0);
    // The disabled box offers no actions, and a toggle sent regardless has to leave the batch
    // unchanged.
    EXPECT_TRUE(safari->actionInterface()->actionNames().isEmpty());
    safari->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_FALSE(state().checkedApps().contains(installed[2]->id));
    EXPECT_FALSE(safari->state().checked);
}

// Follows one application from the preview, where nothing is ticked, into the batch, where its
// chosen files count towards the total.
TEST_F(UninstallerScreenViewTest, TheDetailShowsSectionsInTheirOrderAndATickPutsTheAppInTheBatch)
{
    seedThree();
    const InstalledAppPtr calc = installed[0];
    // These paths exist only as text; nothing is removed here, so no files are made.
    const QByteArray lib = QFile::encodeName(mac.inHome(QStringLiteral("Library")));
    auto item = [&](const char* path, LeftoverKind kind, qint64 size, LeftoverRisk risk) {
        return std::make_shared<AppLeftover>(lib + path, kind, size, risk);
    };
    // The kinds are mixed on purpose, with a log and a support folder between two caches, so the
    // screen has to group them itself. The sizes all differ, so a wrong sum shows which item is
    // missing.
    leftoversOf[calc->id]
        = { item("/Caches/pl.example.kalkulator", LeftoverKind::caches, 4000, LeftoverRisk::safe),
              item("/Logs/Kalkulator", LeftoverKind::logs, 500, LeftoverRisk::safe),
              item("/Application Support/Kalkulator", LeftoverKind::applicationSupport, 9000,
                  LeftoverRisk::caution),
              item("/Caches/Kalkulator", LeftoverKind::caches, 1000, LeftoverRisk::safe) };
    // Holds the search so that the loading state can be checked; the version and the heading are
    // already there while it lasts.
    holdSearches = true;
    build();
    showAndScan();
    clickLine(2, false);
    EXPECT_TRUE(visible(QStringLiteral("leftovers-loading")));
    EXPECT_FALSE(visible(QStringLiteral("leftover-sections")));
    EXPECT_EQ(textOf(QStringLiteral("detail-version")), QStringLiteral("Wersja 2.1"));
    EXPECT_EQ(textOf(QStringLiteral("detail-heading")), QStringLiteral("PODGLĄD PLIKÓW"));
    snap(QStringLiteral("loading"));
    searchGo.release();
    until([&] { return !state().loadingLeftovers(); });

    QStringList titles;
    // The search by name returns hidden titles too, so those not visible within the screen are
    // skipped.
    for (OV3TextBlock* title :
        screen->findChildren<OV3TextBlock*>(QStringLiteral("leftover-section-title")))
        if (title->isVisibleTo(screen))
            titles << title->text();
    EXPECT_EQ(titles,
        (QStringList { title(LeftoverKind::applicationSupport).toUpper(),
            title(LeftoverKind::caches).toUpper(), title(LeftoverKind::logs).toUpper() }));
    // One flat list across the sections, in their order: support, both caches, then the log.
    const QList<LeftoverRow3*> rows = screen->detail()->leftoverRows();
    ASSERT_EQ(rows.size(), 4);
    // Each pair is divider, then badge. Only the first cache has another row below it in its
    // section, so only it draws a divider; only the support folder, the one item marked caution,
    // carries a badge.
    std::vector<std::pair<bool, bool>> dividersAndBadges;
    for (const LeftoverRow3* row : rows)
        dividersAndBadges.push_back({ row->showsDivider(),
            row->findChild<OV3Badge*>(QStringLiteral("leftover-badge")) != nullptr });
    // Support (one item, the badge), two caches in their order, one log.
    EXPECT_EQ(dividersAndBadges,
        (std::vector<std::pair<bool, bool>> {
            { false, true }, { true, false }, { false, false }, { false, false } }));
    EXPECT_EQ(rows[1]->item()->path, lib + "/Caches/pl.example.kalkulator");
    // Not in the batch: every tick reads off, though the safe items are chosen.
    for (const LeftoverRow3* row : rows)
        EXPECT_FALSE(row->check()->isOn());
    snap(QStringLiteral("detail"));

    // Row 0 is the item marked caution. Ticking it brings the application into the batch together
    // with that item, and the three safe items then read ticked as well.
    rows[0]->check()->click();
    settle();
    EXPECT_TRUE(state().checkedApps().contains(calc->id));
    EXPECT_EQ(textOf(QStringLiteral("detail-heading")), QStringLiteral("WYBRANE DO KOSZA"));
    // The rows are fetched again instead of reusing the earlier pointers, since the detail may
    // have rebuilt them.
    const QList<LeftoverRow3*> after = screen->detail()->leftoverRows();
    ASSERT_EQ(after.size(), 4);
    for (const LeftoverRow3* row : after)
        EXPECT_TRUE(row->check()->isOn());
    // The total is the application plus all four leftovers: 30,000 + 4,000 + 500 + 9,000 + 1,000 =
    // 44,500 bytes.
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")),
        QStringLiteral("Zaznaczono: 1 · ")
            + OV3::Format::fileSize(30'000 + 4000 + 500 + 9000 + 1000));
    // Unticking an item keeps the application and takes off its size.
    after[3]->check()->click();
    settle();
    EXPECT_TRUE(state().checkedApps().contains(calc->id));
    // The last row is the 500-byte log, so 44,500 falls to 44,000.
    EXPECT_EQ(state().batchBytes(), 30'000 + 4000 + 9000 + 1000);
    snap(QStringLiteral("detail-ticked"));
}

// The gate is closed before build, then opened while the screen is up, to check that the button
// follows the current answer.
TEST_F(UninstallerScreenViewTest, TheAccessButtonShowsOnlyWithoutAccess)
{
    seedThree();
    gate->state = FakePrivacyGate::State::denied;
    build();
    showAndScan();
    clickLine(0, false);
    auto* info = named<OV3Disclosure>(QStringLiteral("detail-info"));
    EXPECT_FALSE(visible(QStringLiteral("detail-info-text"))) << "starts collapsed";
    info->header()->click();
    settle();
    EXPECT_TRUE(visible(QStringLiteral("detail-info-text")));
    EXPECT_TRUE(visible(QStringLiteral("detail-access")));
    snap(QStringLiteral("access"));
    gate->state = FakePrivacyGate::State::granted;
    // Selecting another application brings in the new answer from the gate, and the opened
    // disclosure stays open across the change.
    clickLine(2, false);
    EXPECT_TRUE(visible(QStringLiteral("detail-info-text")));
    EXPECT_FALSE(visible(QStringLiteral("detail-access")));
}

// Runs a whole removal on real files in the fake home: confirmation, cancelling, confirming,
// waiting for the application to quit, and the result in the footer.
TEST_F(UninstallerScreenViewTest, TheConfirmationNamesTheAppsAndTheRunEndsInTheFooter)
{
    // Writing this file also creates the bundle's folders; its own path is not needed again.
    const QString notes
        = mac.fileOfSize(QStringLiteral("Applications/Notatnik.app/Contents/MacOS/Notatnik"), 4000);
    const QByteArray bundle
        = QFile::encodeName(mac.inHome(QStringLiteral("Applications/Notatnik.app")));
    const QByteArray cache = QFile::encodeName(
        mac.fileOfSize(QStringLiteral("Library/Caches/pl.example.notatnik/c"), 300));
    Q_UNUSED(notes);
    // The totals use the sizes given in the records, 4096 each for the bundle and the cache
    // folder, not the 4000 and 300 bytes written to disk.
    installed = { uninstallerApp(QStringLiteral("Notatnik"), bundle, 4096) };
    leftoversOf[installed[0]->id] = { std::make_shared<AppLeftover>(
        QFile::encodeName(mac.inHome(QStringLiteral("Library/Caches/pl.example.notatnik"))),
        LeftoverKind::caches, 4096, LeftoverRisk::safe) };
    // The application runs and ignores the request to quit: the run waits on the clock.
    workspace.running = { { installed[0]->bundleID, 77, bundle, 5 } };
    // Uses the process number of the running entry above, so it is that application which ignores
    // the request.
    workspace.ignoresTerminate = { 77 };
    build();
    showAndScan();
    clickLine(0, true);
    // The button becomes available only once ticking has settled, including the search for
    // leftovers.
    until([&] { return state().canUninstall(); });
    auto* button = named<OV3Button>(QStringLiteral("uninstall"));
    EXPECT_TRUE(button->isEnabled());
    // Escape closes the confirmation, whatever had the keyboard before it opened.
    list().setFocus();
    button->click();
    settle();
    ASSERT_NE(screen->sheets()->currentSheet(), nullptr);
    // The key is sent to the window rather than to a widget, so Qt chooses the receiver as it
    // would for a real key press.
    QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(state().confirmUninstall());
    EXPECT_EQ(screen->sheets()->currentSheet(), nullptr);
    button->click();
    settle();
    auto* dialog = qobject_cast<JunkConfirmDialog*>(screen->sheets()->currentSheet());
    ASSERT_NE(dialog, nullptr);
    // Two files means the bundle and one leftover folder, together 4096 + 4096 = 8192 bytes.
    EXPECT_EQ(dialog->title(),
        QStringLiteral("Przenieść 2 pliki (%1) do Kosza?").arg(OV3::Format::fileSize(8192)));
    EXPECT_EQ(dialog->message(),
        QStringLiteral("Notatnik\n\nPliki trafią do Kosza - można je przywrócić."));
    EXPECT_FALSE(named(QStringLiteral("uninstaller-columns"))->isEnabled());
    snap(QStringLiteral("confirm"));
    dialog->confirm();
    // Settling leaves the clock alone, so the run stays at the wait for Notatnik to quit and the
    // checks below can see it.
    settle();
    EXPECT_TRUE(state().uninstalling());
    EXPECT_FALSE(named(QStringLiteral("uninstaller-columns"))->isEnabled());
    EXPECT_FALSE(visible(QStringLiteral("uninstall")));
    EXPECT_TRUE(visible(QStringLiteral("uninstall-progress")));
    EXPECT_EQ(
        textOf(QStringLiteral("uninstall-progress-text")), QStringLiteral("Zamykam Notatnik…"));
    snap(QStringLiteral("running"));
    // Each round here moves the clock, so the wait for the application runs out and the removal
    // goes on.
    until([&] { return !state().uninstalling(); });
    EXPECT_TRUE(visible(QStringLiteral("uninstall")));
    EXPECT_TRUE(named(QStringLiteral("uninstaller-columns"))->isEnabled());
    EXPECT_EQ(textOf(QStringLiteral("footer-headline")),
        QStringLiteral("Przeniesiono do Kosza: %1.").arg(OV3::Format::fileSize(8192)));
    EXPECT_EQ(named<OV3TextBlock>(QStringLiteral("footer-headline"))->color(), OV3::Palette::vOK());
    EXPECT_EQ(textOf(QStringLiteral("footer-note")),
        QStringLiteral("Przeniesione pliki można przywrócić z Kosza."));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(bundle)));
    // This file lies inside the leftover folder, so its absence shows that the folder went with
    // its contents.
    EXPECT_FALSE(QFile::exists(QFile::decodeName(cache)));
    // The fixture's list still holds Notatnik, so the line disappears because of the run and not
    // because a scan answers differently.
    EXPECT_EQ(list().rowCount(), 0);
    snap(QStringLiteral("done"));
}

// Destroys the screen in the middle of a run and opens another, which has to pick up the progress
// from the shared store and put off its own scan.
TEST_F(UninstallerScreenViewTest, ANewScreenShowsTheRunOfTheLastOneAndListsOnlyAfterIt)
{
    const QByteArray bundle = QFile::encodeName(
        mac.appBundle(QStringLiteral("Applications/Notatnik.app"), Platform::PlistValue()));
    installed = { uninstallerApp(QStringLiteral("Notatnik"), bundle, 4096) };
    // Running and deaf to the request to quit: the run goes on until the forced end.
    workspace.running = { { installed[0]->bundleID, 77, bundle, 5 } };
    workspace.ignoresTerminate = { 77 };
    build();
    showAndScan();
    clickLine(0, true);
    until([&] { return state().canUninstall(); });
    // Starts the run straight from the state, without the dialog, which another test covers.
    state().performUninstall();
    settle();
    // Fatal on purpose: everything below needs a run that is still going.
    ASSERT_TRUE(store.removing());
    window.reset();

    build();
    // Shows without waiting for a scan, because none may start while the run lasts.
    show();
    EXPECT_TRUE(state().uninstalling());
    EXPECT_FALSE(state().scanning()) << "no list over bundles still on their way";
    EXPECT_TRUE(visible(QStringLiteral("uninstall-progress")));
    EXPECT_FALSE(visible(QStringLiteral("uninstall")));
    EXPECT_FALSE(named(QStringLiteral("uninstaller-columns"))->isEnabled());
    snap(QStringLiteral("earlier-run"));
    // No scan is reading the list at this point. Emptying it now makes the scan after the run find
    // nothing, as it would once the bundle is gone.
    installed.clear();
    // Waits for both the end of the run and the scan that follows it; the count is only meaningful
    // after the second.
    until([&] { return !store.removing() && !state().scanning(); });
    EXPECT_TRUE(visible(QStringLiteral("uninstall")));
    EXPECT_TRUE(named(QStringLiteral("uninstaller-columns"))->isEnabled());
    EXPECT_EQ(textOf(QStringLiteral("uninstaller-count")), QStringLiteral("0 aplikacji"));
    EXPECT_FALSE(QFile::exists(QFile::decodeName(bundle)));
}

namespace
{

// Where a widget of the detail leaves the room its ancestors give it, up to the column, or
// what of its text is drawn past its own edge or broken inside a word; empty when all of it
// is in sight and whole.
QString uninstallerOverflow(const QWidget& widget, const QWidget& column)
{
    if (const auto* block = qobject_cast<const OV3TextBlock*>(&widget)) {
        const QFontMetricsF metrics(block->designFont().font);
        const QStringList lines = block->lines();
        // Half a point is allowed because a measured text width is fractional while the widget's
        // width is a whole number.
        for (const QString& line : lines)
            if (metrics.horizontalAdvance(line) > block->width() + 0.5)
                return QStringLiteral("its line “%1” is wider than its %2 pt")
                    .arg(line)
                    .arg(block->width());
        // Lines broken at spaces join back into the original text. A word cut in two does not:
        // "Kalku" and "lator" join to "Kalku lator". Shortened text is exempt, since part of it is
        // missing by design.
        if (!block->isTruncated() && lines.join(u' ') != block->text().simplified())
            return QStringLiteral("it breaks inside a word: “%1”").arg(lines.join(u'|'));
    }
    // Climbs from the widget to the column and checks each parent, since any of them can cut off
    // its children. Only the horizontal extent is tested. QRect's right edge is x + width - 1, so
    // a widget at 0 with width 100 ends at 99 and just fits a parent of 100.
    for (const QWidget* w = &widget; w != &column; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return QStringLiteral("it lies outside the column");
        if (w->x() < 0 || w->geometry().right() > parent->width() - 1)
            return QStringLiteral("%1 spans %2–%3 in %4 pt of %5")
                .arg(w->objectName())
                .arg(w->x())
                .arg(w->geometry().right() + 1)
                .arg(parent->width())
                .arg(parent->objectName());
    }
    return {};
}

} // namespace

// The window at its smallest, 1024 × 700, leaves the screen 754 pt beside the sidebar: the
// list keeps its 380 pt and the detail has what remains.
TEST_F(UninstallerScreenViewTest, AtTheSmallestWindowEveryTextOfTheDetailStaysInItsColumn)
{
    const QByteArray lib = QFile::encodeName(mac.inHome(QStringLiteral("Library")));
    // Long names with spaces and Polish letters, a long version and large sizes press on each kind
    // of text in the detail at once.
    installed = { uninstallerApp(QStringLiteral("Przeglądarka Zdjęć Profesjonalna"),
        "/Applications/Narzędzia/Przeglądarka Zdjęć Profesjonalna Edycja Rozszerzona.app",
        987'654'321, QStringLiteral("12.4.1 (20931)")) };
    leftoversOf[installed[0]->id] = {
        std::make_shared<AppLeftover>(
            lib + "/Application Support/pl.example.przegladarka-zdjec-profesjonalna/Biblioteki",
            LeftoverKind::applicationSupport, 456'789'012, LeftoverRisk::caution),
        std::make_shared<AppLeftover>(
            lib + "/Caches/pl.example.przegladarka-zdjec-profesjonalna.miniatury",
            LeftoverKind::caches, 98'765'432, LeftoverRisk::safe),
    };
    // With 380 pt kept for the list, at most 754 - 380 = 374 pt remain for the detail.
    build({ 754, 630 });
    showAndScan();
    clickLine(0, true);
    until([&] { return !state().loadingLeftovers(); });
    UninstallerDetail* column = screen->detail();
    ASSERT_EQ(column->leftoverRows().size(), 2);
    snap(QStringLiteral("smallest-window"));

    int checked = 0;
    // Takes the widgets that draw text, sizes or ticks and passes over containers and hidden ones.
    for (QWidget* widget : column->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(column)
            || !(qobject_cast<OV3TextBlock*>(widget) || qobject_cast<OV3Badge*>(widget)
                || qobject_cast<OV3SizeLabel*>(widget) || qobject_cast<OV3Check*>(widget)))
            continue;
        ++checked;
        EXPECT_EQ(uninstallerOverflow(*widget, *column), QString())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        // A badge and a size are never cut short: they keep the width they ask for.
        if (qobject_cast<OV3Badge*>(widget) || qobject_cast<OV3SizeLabel*>(widget)) {
            EXPECT_GE(widget->width(), widget->sizeHint().width())
                << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        }
    }
    // Guards against an empty pass: if the lookup stopped finding widgets, the loop would check
    // nothing and still succeed.
    EXPECT_GE(checked, 12);
    // Version and size must stand whole on a single line, so the lines equal the full text.
    for (const QString& name : { QStringLiteral("detail-version"), QStringLiteral("detail-size") })
        EXPECT_EQ(named<OV3TextBlock>(name)->lines(), QStringList { textOf(name) })
            << name.toStdString();
    // The paths give way, shortened in their middle, so their ends stay readable.
    for (const QString& name : { QStringLiteral("detail-path"), QStringLiteral("bundle-path") }) {
        const auto* path = named<OV3TextBlock>(name);
        ASSERT_EQ(path->lines().size(), 1);
        EXPECT_TRUE(path->isTruncated()) << name.toStdString();
        const QString shown = path->lines().first();
        // Both ends must survive around the ellipsis: the start of "/Applications" and the ".app"
        // suffix.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/Ap")) && shown.contains(u'…')
            && shown.endsWith(QStringLiteral(".app")))
            << shown.toStdString();
    }
}

// Replaces the list's clock with a number the test moves by hand, so the progress of the tint can
// be read at exact moments without waiting.
TEST_F(UninstallerScreenViewTest, ALineUnderThePointerEasesItsTintInAndOutOnTheListClock)
{
    seedThree();
    build();
    showAndScan();
    qint64 now = 1000;
    list().setClock([&now] { return now; });
    auto moveTo = [&](int index) {
        QTest::mouseMove(
            list().viewport(), AppListRow3::rowRect(list().lineRect(index)).center().toPoint());
        settle();
    };
    moveTo(0);
    EXPECT_EQ(list().hoveredRow(), 0);
    EXPECT_TRUE(list().row(0).isHovered);
    EXPECT_EQ(list().row(0).hoverProgress, 0) << "the tint starts from nothing";
    // The tint is complete after 180 on this clock, so 90 is half time.
    now += 90;
    const qreal half = list().row(0).hoverProgress;
    EXPECT_GT(half, 0.5) << "an ease-out has come more than half way at half time";
    EXPECT_LT(half, 1);
    now += 90;
    EXPECT_EQ(list().row(0).hoverProgress, 1);

    // Moving on, the line left fades from where it stood while the next one comes in.
    moveTo(1);
    // Nothing has moved on the clock since the pointer changed lines, so both lines still stand at
    // their starting values.
    EXPECT_EQ(list().row(0).hoverProgress, 1);
    EXPECT_EQ(list().row(1).hoverProgress, 0);
    now += 90;
    // The fade out eases as well, so at half time less than half of the tint is left, while the
    // new line has gained more than half.
    EXPECT_LT(list().row(0).hoverProgress, 0.5);
    EXPECT_GT(list().row(1).hoverProgress, 0.5);
    now += 90;
    EXPECT_EQ(list().row(0).hoverProgress, 0);
    EXPECT_EQ(list().row(1).hoverProgress, 1);
    // The pointer never came to this line, so it must not pick up any tint from its neighbours.
    EXPECT_EQ(list().row(2).hoverProgress, 0);
}

// Checks the icons in the painted picture itself, with no application selected, so that only the
// list can have asked for them.
TEST_F(UninstallerScreenViewTest, TheListLoadsTheIconsOfItsLinesWithoutTheDetail)
{
    auto icons = std::make_shared<FakeFileIcons>();
    Platform::ScopedSeam<Platform::FileIcons> iconSeam { icons };
    // Paths of this test and of this run of it alone: the icon cache is the process's, and
    // a repeated run would find the icon there and never make it.
    static int run = 0;
    const QByteArray suffix = QByteArray::number(++run) + ".app";
    const QByteArray drawn = "/Applications/RysownikIkony" + suffix;
    const QByteArray blank = "/Applications/BezIkonyIkony" + suffix;
    installed = { uninstallerApp(QStringLiteral("Rysownik"), drawn, 5000),
        uninstallerApp(QStringLiteral("Bez ikony"), blank, 4000) };
    icons->present = { QString::fromUtf8(drawn) };
    build();
    showAndScan();
    // Waits until the fake reports the icon made, then settles so that the repaint carrying it is
    // done before the picture is taken.
    until([&] { return icons->iconsMade.contains(QString::fromUtf8(drawn)); });
    settle();
    EXPECT_EQ(state().selectedApp(), nullptr) << "no detail has loaded anything";
    const QImage picture = list().viewport()->grab().toImage();
    // The grabbed picture is in device pixels and the line rectangles are not, so the point is
    // scaled. For a line starting at x = 0, a ratio of 2 samples pixel (14 + 18) * 2 = 64.
    auto iconCentre = [&](int index) {
        const QRectF row = AppListRow3::rowRect(list().lineRect(index));
        const qreal scale = picture.devicePixelRatio();
        return QPoint(int((row.left() + 14 + 18) * scale), int(row.center().y() * scale));
    };
    EXPECT_EQ(picture.pixelColor(iconCentre(0)).rgb(),
        FakeFileIcons::colourFor(QString::fromUtf8(drawn)).rgb());
    // The application without an icon keeps its initials tile and is tested only once.
    EXPECT_NE(picture.pixelColor(iconCentre(1)).rgb(),
        FakeFileIcons::colourFor(QString::fromUtf8(blank)).rgb());
    // A missing icon has to be remembered too; otherwise each repaint would test for the file
    // again and this count would grow.
    const int tests = icons->existenceTests;
    list().viewport()->repaint();
    settle();
    EXPECT_EQ(icons->existenceTests, tests);
}
