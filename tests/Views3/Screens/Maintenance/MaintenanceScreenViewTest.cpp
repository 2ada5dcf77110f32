/*
 * Builds a MaintenanceScreen3 over a real MaintenanceStore whose engines are lambdas on the
 * fixture, then clicks its buttons and reads the Polish texts and button states. Task runs,
 * snapshot listings and internet checks go to worker threads; two gates keep a worker waiting, so
 * a test can look at the screen halfway. A test prepares the fixture's data, opens the gates it
 * needs, calls open(), and calls settle() when finished work has to reach the widgets. The store
 * outlives the screen, so a screen can be rebuilt in the middle of a run.
 */
#include "App/MaintenanceStore.h"
#include "DesignSystem3/Controls/OV3Button.h"
#include "DesignSystem3/Surfaces/OV3InfoBox.h"
#include "DesignSystem3/Surfaces/OV3TextBlock.h"
#include "DesignSystem3/Theme/OV3Palette.h"
#include "Views3/Screens/Maintenance/MaintenanceInternetCard.h"
#include "Views3/Screens/Maintenance/MaintenanceRow.h"
#include "Views3/Screens/Maintenance/MaintenanceScreen3.h"
#include "support/NamedWidgets.h"
#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace
{

using T = MaintenanceTask;
using K = KrokNaprawy;

// Holds a worker until the test lets it go.
struct MaintenanceViewGate {
    std::promise<void> open;
    // Made from the promise above, so the order of these two members matters. A shared future lets
    // several workers wait on the same gate, and waits after the release return at once.
    std::shared_future<void> opened = open.get_future().share();
    bool released = false;

    // set_value() throws when called a second time. The exchange lets it through once, so a test
    // may release a gate and TearDown() may do so again.
    void release()
    {
        if (!std::exchange(released, true))
            open.set_value();
    }
};

// A failed check with two safe steps and two risky ones, kept in separate lists because the card
// offers them differently. The two raw lines are equal, and the report test expects both on the
// card.
DiagnozaInternetu reportWithSteps()
{
    DiagnozaInternetu d;
    d.wpisy = { { "siec", "Połączenie", "Wi-Fi, adres 192.168.1.20", StanSprawdzenia::ok },
        { "nazwy", "Nazwy stron", "Serwer nazw nie odpowiada", StanSprawdzenia::zle },
        { "czas", "Zegar", "Nie wiadomo", StanSprawdzenia::nieznany } };
    d.kroki = { K::pamiecAdresow, K::nowyAdres };
    d.krokiRyzykowne = { K::wylaczPosrednika, K::adresyStronAutomatycznie };
    d.podsumowanie = "Strony nie otwierają się, bo serwer nazw nie odpowiada.";
    d.stanOgolny = StanSprawdzenia::zle;
    d.nazwaUslugi = "Wi-Fi";
    d.urzadzenie = "en0";
    d.doPokazania = { "Serwer nazw: 10.0.0.1", "Serwer nazw: 10.0.0.1" };
    return d;
}

class MaintenanceScreenViewTest : public ::testing::Test, protected NamedWidgets
{
protected:
    void SetUp() override
    {
        MaintenanceStore::Engines e;
        e.run = [this](const QList<T>& tasks) {
            // The gate comes before the lock. A worker that waited with the mutex held would also
            // block a repair in the other pool, which takes the same mutex.
            runGate.opened.wait();
            std::lock_guard lock(mutex);
            runs.append(tasks);
            return runResult;
        };
        e.listSnapshots = [this] {
            listGate.opened.wait();
            return snapshots;
        };
        e.toolPresent = [this](T task) { return !missing.contains(task); };
        e.diagnoza = [this] { return diagnoza; };
        e.napraw = [this](const QList<K>& kroki, const std::optional<QString>&,
                       const std::optional<QString>&, const MaintenanceStore::Czekaj&) {
            std::lock_guard lock(mutex);
            repairs.append(kroki);
            return repairResult;
        };
        // Two pools let settle() drain one while a worker is held in the other: a task run can
        // stay at its gate while an internet check finishes.
        e.maintenancePool = &taskPool;
        e.internetPool = &pool;
        e.now = [] { return QDateTime(QDate(2024, 5, 6), QTime(14, 5)); };
        store = std::make_unique<MaintenanceStore>(e);
    }

    void TearDown() override
    {
        // Both gates open first, or waitForDone() would wait forever for a held worker. The pools
        // are drained before the store goes, as workers still use the fixture and the store's
        // engines; the screen goes before the store it points to.
        runGate.release();
        listGate.release();
        pool.waitForDone();
        taskPool.waitForDone();
        screen.reset();
        store.reset();
    }

    // May be called again after screen.reset(): the store and what it has under way stay, and only
    // the widgets are new.
    void open(QSize size = { 1100, 820 })
    {
        MaintenanceScreenState::Services s;
        s.store = store.get();
        s.zone = QTimeZone("Europe/Warsaw");
        screen = std::make_unique<MaintenanceScreen3>(s);
        screen->resize(size);
        screen->show();
        settle();
    }
    // Brings finished work onto the screen. One round drains the workers and then handles their
    // posted events; those events may start more work or rebuild widgets, so the round is repeated
    // three times. Widget pointers taken earlier may be gone afterwards and have to be looked up
    // again.
    void settle()
    {
        // A worker held at its gate is not waited for.
        for (int i = 0; i < 3; ++i) {
            if (listGate.released)
                pool.waitForDone();
            if (runGate.released)
                taskPool.waitForDone();
            for (int j = 0; j < 3; ++j) {
                QCoreApplication::processEvents();
                // A body built anew leaves its old widgets for deferred deletion.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
    void snap(const QString& name)
    {
        settle();
        EXPECT_TRUE(Screenshots::renderOn(
            *screen, OV3::Palette::windowBgStart(), QStringLiteral("maintenance-") + name));
    }
    // Relies on the screen listing its rows in the numeric order of the enum.
    MaintenanceRow* row(T task) const { return screen->rows()[static_cast<int>(task)]; }
    const QWidget* lookupRoot() const override { return screen.get(); }
    OV3Button* button(const QString& name) const { return named<OV3Button>(name); }
    static void click(QAbstractButton* b)
    {
        // The assertion ends only this helper. After a missing button the test is marked failed
        // and goes on.
        ASSERT_NE(b, nullptr);
        b->click();
    }
    // Collects the texts of the visible blocks with this name, in child order. Blocks hidden
    // inside the screen are left out, so an empty list means that nothing is shown, not that
    // nothing exists.
    QStringList texts(const QString& name) const
    {
        QStringList found;
        for (auto* block : screen->findChildren<OV3TextBlock*>(name))
            if (block->isVisibleTo(screen.get()))
                found.append(block->text());
        return found;
    }
    void checked()
    {
        // The header button starts the first check and each later one. listGate has to be released
        // beforehand, because settle() drains the pool of the internet work only then.
        click(screen->internetCard()->headerButton());
        settle();
    }

    QThreadPool pool;
    QThreadPool taskPool;
    MaintenanceViewGate runGate;
    MaintenanceViewGate listGate;
    std::mutex mutex;
    QList<QList<T>> runs;
    QList<QList<K>> repairs;
    QList<T> missing;
    QList<TimeMachineSnapshot> snapshots;
    MaintenanceService::RunResult runResult;
    DiagnozaInternetu diagnoza = reportWithSteps();
    WynikNaprawy repairResult;
    std::unique_ptr<MaintenanceStore> store;
    std::unique_ptr<MaintenanceScreen3> screen;
};

QDateTime warsaw(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute), QTimeZone("Europe/Warsaw"));
}

TEST_F(MaintenanceScreenViewTest, AFreshScreenChecksTheSnapshotsAndOffersTheCheck)
{
    // listGate is still closed here, so the row keeps its waiting text and the listing has not yet
    // said whether there is anything to delete.
    open();
    EXPECT_EQ(row(T::snapshots)->extraText()->text(), "Sprawdzam migawki na dysku…");
    EXPECT_TRUE(screen->runAllButton()->isEnabled());
    EXPECT_EQ(screen->internetCard()->headerButton()->text(), "Sprawdź połączenie");
    ASSERT_NE(named("internet-idle-hint"), nullptr);
    EXPECT_TRUE(named("internet-idle-hint")->isVisibleTo(screen.get()));
    snap("fresh");

    // A run started before the listing ends includes the snapshots.
    click(screen->runAllButton());
    EXPECT_EQ(store->running(), (QList<T> { T::snapshots, T::periodic }));
}

struct SnapshotLineCase {
    const char* name;
    QList<TimeMachineSnapshot> snapshots;
    QString line;
    bool runnable;
};

class MaintenanceSnapshotLine : public MaintenanceScreenViewTest,
                                public testing::WithParamInterface<SnapshotLineCase>
{
};

TEST_P(MaintenanceSnapshotLine, TellsTheCountAndTheDates)
{
    snapshots = GetParam().snapshots;
    listGate.release();
    open();
    EXPECT_EQ(row(T::snapshots)->extraText()->text(), GetParam().line);
    EXPECT_EQ(row(T::snapshots)->runButton()->isEnabled(), GetParam().runnable);
    EXPECT_EQ(row(T::snapshots)->iconOpacity(), GetParam().runnable ? 1.0 : 0.5);
}

// The noun follows Polish plurals: 2 and 3 take migawki, 5 takes migawek. Two dated snapshots are
// listed one by one in the order given; five, given newest first, become a range from the
// earliest, 2 May 9:00, to the latest, 6 May 21:15. Without dates only the count remains, and an
// empty list gives a line of its own and a disabled button.
INSTANTIATE_TEST_SUITE_P(Cases, MaintenanceSnapshotLine,
    testing::Values(
        SnapshotLineCase { "None", {}, "Brak migawek na dysku - nic do usunięcia.", false },
        SnapshotLineCase { "TwoNewestFirst",
            { { "a", warsaw(5, 6, 21, 15) }, { "b", warsaw(5, 2, 9, 0) } },
            "Na dysku: 2 migawki (6 maj, 21:15, 2 maj, 9:00)", true },
        SnapshotLineCase { "ThreeUndated",
            { { "a", std::nullopt }, { "b", std::nullopt }, { "c", std::nullopt } },
            "Na dysku: 3 migawki", true },
        SnapshotLineCase { "FiveFromEarliestToLatest",
            { { "a", warsaw(5, 6, 21, 15) }, { "b", warsaw(5, 5, 9, 0) },
                { "c", warsaw(5, 4, 9, 0) }, { "d", warsaw(5, 3, 9, 0) },
                { "e", warsaw(5, 2, 9, 0) } },
            "Na dysku: 5 migawek, od 2 maj, 9:00 do 6 maj, 21:15", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaintenanceScreenViewTest, WithoutSnapshotsOrThePeriodicToolThereIsNothingToRunAll)
{
    // Two separate reasons leave the button with nothing to do: the finished listing is empty, and
    // periodic has no tool. Only the missing tool is named in the hint, since tmutil is there.
    missing = { T::periodic, T::memory };
    listGate.release();
    open();
    EXPECT_FALSE(screen->runAllButton()->isEnabled());
    EXPECT_EQ(row(T::periodic)->extraText()->text(),
        "Na tym Macu nie ma już tego narzędzia - nowsze wersje macOS robią te porządki same.");
    EXPECT_FALSE(row(T::periodic)->runButton()->isEnabled());
    EXPECT_EQ(row(T::memory)->iconOpacity(), 0.5);
    EXPECT_TRUE(row(T::searchIndex)->runButton()->isEnabled());
    // The greyed button says why: nothing of what it runs has anything to do.
    EXPECT_EQ(texts("maintenance-run-all-hint"),
        QStringList { "Ten komputer nie ma narzędzi zalecanych zadań: periodic." });
}

TEST_F(MaintenanceScreenViewTest, WithoutTheRecommendedTasksToolsTheRunAllButtonNamesThem)
{
    // All four tools are missing but the hint names two, tmutil and periodic: the run-all button
    // covers just the recommended snapshots and periodic tasks.
    missing = { T::snapshots, T::searchIndex, T::periodic, T::memory };
    listGate.release();
    open();
    EXPECT_FALSE(screen->runAllButton()->isEnabled());
    EXPECT_EQ(texts("maintenance-run-all-hint"),
        QStringList { "Ten komputer nie ma narzędzi zalecanych zadań: tmutil, periodic." });
    EXPECT_EQ(screen->runAllButton()->toolTip(),
        "Ten komputer nie ma narzędzi zalecanych zadań: tmutil, periodic.");

    // With the tools there, the button runs and needs no word.
    missing.clear();
    screen.reset();
    open();
    EXPECT_TRUE(screen->runAllButton()->isEnabled());
    EXPECT_TRUE(texts("maintenance-run-all-hint").isEmpty());
}

// A task this machine has no tool for is recommended to no one: its row has no badge.
TEST_F(MaintenanceScreenViewTest, OnlyATaskThatCanRunHereIsMarkedRecommended)
{
    missing = { T::periodic };
    listGate.release();
    open();
    const auto badge = [this](T task) {
        auto* found = row(task)->findChild<QWidget*>(QStringLiteral("maintenance-recommended"));
        return found && found->isVisibleTo(screen.get());
    };
    EXPECT_FALSE(badge(T::periodic));
    EXPECT_TRUE(badge(T::snapshots));
    EXPECT_FALSE(badge(T::searchIndex));
}

TEST_F(MaintenanceScreenViewTest, ARunningTaskDisablesEveryStartButtonButTheConfirmation)
{
    // runGate stays closed, so the memory run below remains in progress. The internet check still
    // finishes, as it uses the other pool, and the question about wylaczPosrednika is already open
    // when the run starts.
    listGate.release();
    snapshots = { { "a", warsaw(5, 6, 21, 15) } };
    open();
    checked();
    click(button("internet-krok-wylaczPosrednika-wykonaj"));
    settle();
    click(row(T::memory)->runButton());
    settle();

    EXPECT_TRUE(row(T::memory)->progress()->isVisibleTo(screen.get()));
    EXPECT_FALSE(row(T::memory)->runButton()->isVisibleTo(screen.get()));
    for (const T task : { T::snapshots, T::searchIndex, T::periodic })
        EXPECT_FALSE(row(task)->runButton()->isEnabled());
    EXPECT_FALSE(screen->runAllButton()->isEnabled());
    EXPECT_FALSE(screen->internetCard()->headerButton()->isEnabled());
    EXPECT_FALSE(button("internet-repair")->isEnabled());
    EXPECT_FALSE(button("internet-krok-adresyStronAutomatycznie-wykonaj")->isEnabled());
    EXPECT_TRUE(button("internet-krok-wylaczPosrednika-tak")->isEnabled());
    EXPECT_TRUE(button("internet-krok-wylaczPosrednika-nie")->isEnabled());
    snap("running");

    // A click on another row while the run goes on starts nothing.
    row(T::searchIndex)->runButton()->click();
    // QAbstractButton::click() does nothing on a disabled button, so the store still runs the one
    // task.
    EXPECT_EQ(store->running(), QList<T> { T::memory });
}

TEST_F(MaintenanceScreenViewTest, OutcomesShowAsASuccessLineOrABoxThatClosesItself)
{
    listGate.release();
    runGate.release();
    snapshots = { { "a", warsaw(5, 6, 21, 15) } };
    open();
    runResult.outcomes = { { T::searchIndex,
                               MaintenanceOutcome::success("indeks buduje się od nowa w tle, "
                                                           "wyszukiwanie może przez chwilę "
                                                           "działać wolniej") },
        { T::memory,
            MaintenanceOutcome::failed("Nie udało się zwolnić pamięci. Spróbuj ponownie.") },
        { T::periodic,
            MaintenanceOutcome::failed("Nie udało się uruchomić porządków systemowych. Spróbuj "
                                       "ponownie.") } };
    store->run({ T::searchIndex, T::memory, T::periodic });
    settle();

    EXPECT_EQ(row(T::searchIndex)->successText()->text(),
        "Wykonano 14:05 - indeks buduje się od nowa w tle, wyszukiwanie może przez chwilę "
        "działać wolniej");
    EXPECT_TRUE(row(T::memory)->errorSlot()->isVisibleTo(screen.get()));
    EXPECT_FALSE(row(T::memory)->successLine()->isVisibleTo(screen.get()));
    snap("outcomes");

    // Finds the first push button in the slot, the box's close button. Closing it must leave the
    // error of the periodic row in place.
    auto* close = row(T::memory)->errorSlot()->findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    close->click();
    settle();
    EXPECT_FALSE(row(T::memory)->errorSlot()->isVisibleTo(screen.get()));
    EXPECT_TRUE(row(T::periodic)->errorSlot()->isVisibleTo(screen.get()));
}

TEST_F(MaintenanceScreenViewTest, TheReportOffersTheSafeStepsTogetherAndTheRiskyOnesOneByOne)
{
    listGate.release();
    open();
    checked();
    EXPECT_EQ(screen->internetCard()->headerButton()->text(), "Sprawdź jeszcze raz");
    auto* summary = named<OV3InfoBox>("internet-summary");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->messageText()->text(), diagnoza.podsumowanie);
    EXPECT_EQ(screen->findChildren<QWidget*>("internet-raw").size(), 2);
    EXPECT_EQ(texts("internet-warning").size(), 2);
    EXPECT_EQ(named("internet-idle-hint"), nullptr);
    snap("report");

    click(button("internet-krok-wylaczPosrednika-wykonaj"));
    settle();
    EXPECT_NE(button("internet-krok-wylaczPosrednika-tak"), nullptr);
    // Asking about another step moves the question there.
    click(button("internet-krok-adresyStronAutomatycznie-wykonaj"));
    settle();
    EXPECT_NE(button("internet-krok-wylaczPosrednika-wykonaj"), nullptr);
    EXPECT_NE(button("internet-krok-adresyStronAutomatycznie-tak"), nullptr);
    snap("confirming");
    click(button("internet-krok-adresyStronAutomatycznie-nie"));
    settle();
    EXPECT_TRUE(repairs.isEmpty());
    EXPECT_NE(button("internet-krok-adresyStronAutomatycznie-wykonaj"), nullptr);

    click(button("internet-repair"));
    settle();
    click(button("internet-krok-wylaczPosrednika-wykonaj"));
    settle();
    click(button("internet-krok-wylaczPosrednika-tak"));
    settle();
    // The inner lists are separate repair calls: one with both safe steps in their order, then one
    // with the single confirmed step.
    EXPECT_EQ(
        repairs, (QList<QList<K>> { { K::pamiecAdresow, K::nowyAdres }, { K::wylaczPosrednika } }));
}

TEST_F(MaintenanceScreenViewTest, AfterARepairTheResultStandsOverTheNewReport)
{
    listGate.release();
    open();
    checked();
    // Both the repair's outcome and the next diagnosis are prepared before the click. The repair
    // is followed by a new check, and its report without steps is what makes both step groups
    // disappear below.
    repairResult = { false, { K::pamiecAdresow }, { K::nowyAdres },
        "Internet działa, ale strony wciąż się nie otwierają.", true };
    diagnoza.kroki.clear();
    diagnoza.krokiRyzykowne.clear();
    diagnoza.doPokazania.clear();
    click(button("internet-repair"));
    settle();

    auto* result = named<OV3InfoBox>("internet-result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->titleText()->text(), "Gotowe");
    EXPECT_EQ(
        texts("internet-done"), QStringList { MaintenanceScreenState::doneLine(K::pamiecAdresow) });
    EXPECT_TRUE(texts("internet-done").first().at(0).isUpper());
    EXPECT_EQ(texts("internet-failed"),
        QStringList { "Nie udało się: " + KrokiNaprawy::nazwa(K::nowyAdres).toLower() });
    EXPECT_EQ(named("internet-safe-steps"), nullptr);
    EXPECT_EQ(named("internet-risky-steps"), nullptr);
    snap("after-repair");

    // A new check clears the result box.
    checked();
    EXPECT_EQ(named("internet-result"), nullptr);
}

TEST_F(MaintenanceScreenViewTest, AScreenBuiltMidRunShowsItAndItsOutcome)
{
    listGate.release();
    snapshots = { { "a", warsaw(5, 6, 21, 15) } };
    open();
    runResult.outcomes = { { T::memory, MaintenanceOutcome::success("pamięć zwolniona") } };
    // runGate is closed, so the run outlives the screen that started it. The new screen has to
    // learn of it from the store and must still receive its outcome once the gate opens.
    click(row(T::memory)->runButton());
    screen.reset();

    open();
    EXPECT_TRUE(row(T::memory)->progress()->isVisibleTo(screen.get()));
    EXPECT_FALSE(screen->runAllButton()->isEnabled());
    runGate.release();
    settle();
    EXPECT_EQ(row(T::memory)->successText()->text(), "Wykonano 14:05 - pamięć zwolniona");
}

} // namespace
