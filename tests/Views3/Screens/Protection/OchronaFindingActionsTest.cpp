/*
 * Checks what the protection screen's state does once the user acts on a finding: moves it to the
 * Trash, switches it off, hides it or trusts it. Moving and switching off take two steps: a
 * zapytajO call puts up a question and potwierdzPytanie carries it out. Tests queue the outcomes
 * in recycleResults or toggleResults, run the scan, act, and then compare the paths asked for, the
 * findings left, the count of each stage and the toasts. The last test swaps the hand-fed move for
 * the state's own way to the Trash.
 */
#include "OchronaScreenFixture.h"

#include "Platform/PrivilegedExecutor.h"
#include "Views3/Screens/Protection/OchronaWiersze.h"
#include "support/FakePrivilegedExecutor.h"
#include "support/FakeTrash.h"
#include "support/FakeWorkspace.h"
#include "support/TestFiles.h"

#include <QFileInfo>

using Etap = OchronaScreenState::Etap;
using StanEtapu = OchronaScreenState::StanEtapu;
using Kind = StartupToggleResult::Kind;

class OchronaFindingActionsTest : public OchronaScreenFixture
{
protected:
    // Joins title and message into one string for each toast. A later call in the same test lists
    // only what was shown since the one before, so each step can be compared with a complete list.
    QStringList toastLines()
    {
        QStringList lines;
        for (const OV3ToastItem& toast : shownToasts())
            lines << toast.title + " / " + toast.message;
        return lines;
    }
    // Without an open question the assertion leaves this method before anything is confirmed,
    // though the test itself goes on. Settling afterwards lets the answer come back and update the
    // list before it is checked.
    void confirm()
    {
        ASSERT_TRUE(state->pytanie());
        state->potwierdzPytanie();
        settle();
    }
    // The paths in the order of the state's list, so they can be matched with the index given to
    // zapytajOPlik.
    QStringList trafienia() const
    {
        QStringList paths;
        for (const TrafienieRegul& t : state->trafieniaPlikow())
            paths << t.sciezka;
        return paths;
    }
};

TEST_F(OchronaFindingActionsTest, EachQuestionNamesWhatItActsOn)
{
    const auto item = startupItem(QStringLiteral("/Library/LaunchAgents/com.x.plist"), ocena(5));
    struct Case {
        std::function<void()> ask;
        QString title;
        QString body;
        QString button;
    };
    // The functions capture by reference and run only in the loop below, while the item is still
    // alive. None of them closes its question, so each finds the former one still open.
    const QList<Case> cases {
        // An application inside another's Contents: the outer one is what goes.
        { [&] {
             state->zapytajOPlik(
                 hit("/Applications/A.app/Contents/Helpers/B.app/Contents/MacOS/b"));
         },
            "Przenieść „A.app” do Kosza?",
            "Apple rozpoznaje to jako szkodliwy program. Gdyby to jednak było coś potrzebnego, "
            "przywrócisz to z Kosza.",
            "Przenieś do Kosza" },
        { [&] { state->zapytajOWpis(item); }, "Usunąć wpis „com.x”?",
            "Program, który go dodał, już nie istnieje, więc ten wpis nic nie robi. Nic nie "
            "przestanie działać. Wpis trafi do Kosza.",
            "Usuń wpis" },
        { [&] { state->zapytajOWylaczenie(item); }, "Wyłączyć „com.x”?",
            "Nie uruchomi się przy następnym starcie Maca. Jeśli okaże się potrzebny, włączysz go "
            "z powrotem w module Aplikacje przy starcie.",
            "Wyłącz" },
        { [&] {
             state->zapytajOProgram(
                 safariExtension("pl.blok", "/Applications/Blokada.app", 5).fakty);
         },
            "Przenieść program „Blokada” do Kosza?",
            "Rozszerzenie „Safari pl.blok” zniknie z Safari razem z tym programem. Gdyby był "
            "potrzebny, przywrócisz go z Kosza.",
            "Przenieś do Kosza" },
    };
    // Empty at first, so the first comparison of ids holds by itself; from the second case on it
    // shows that the question is a new one.
    std::optional<QUuid> previous;
    for (const Case& c : cases) {
        c.ask();
        ASSERT_TRUE(state->pytanie());
        EXPECT_EQ(state->pytanie()->tytul, c.title);
        EXPECT_EQ(state->pytanie()->tresc, c.body);
        EXPECT_EQ(state->pytanie()->przycisk, c.button);
        // A new question replaces the open one.
        EXPECT_NE(state->pytanie()->id, previous);
        previous = state->pytanie()->id;
    }
    state->potwierdzPytanie();
    settle();
    // Only the last question was confirmed. The three it replaced must leave nothing behind,
    // neither a move nor a switch.
    EXPECT_EQ(recycledBytes, QList<QByteArray>({ "/Applications/Blokada.app" }));
    EXPECT_TRUE(toggles.isEmpty());
}

TEST_F(OchronaFindingActionsTest, TrashingABundleTakesEveryHitInsideIt)
{
    wynikSkanu = dostepnyWynik({ hit(mac.system("/Applications/X.app/Contents/MacOS/x")),
        hit(mac.home() + "/Downloads/a.dmg") });
    run();
    // After a scan with hits the state puts up a question by itself. It is closed here so that the
    // test can ask about one chosen hit.
    state->zamknijPytanie();
    state->zapytajOPlik(state->trafieniaPlikow()[0]);
    confirm();
    // The hit is the executable deep inside, but what goes to the Trash is the whole application.
    EXPECT_EQ(
        recycledBytes, QList<QByteArray>({ QFile::encodeName(mac.system("/Applications/X.app")) }));
    EXPECT_EQ(trafienia(), QStringList({ mac.home() + "/Downloads/a.dmg" }));
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::gotowe(1));
    EXPECT_EQ(toastLines(), QStringList({ "Przeniesiono do Kosza / X.app" }));

    // One refused move: the finding and the count of the stage must stay as they were, and only
    // the toast tells what happened.
    recycleResults = { false };
    state->zapytajOPlik(state->trafieniaPlikow()[0]);
    confirm();
    EXPECT_EQ(trafienia().size(), 1);
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::gotowe(1));
    EXPECT_EQ(toastLines(),
        QStringList({ "Nie udało się przenieść do Kosza / Zamknij ten program, jeśli jest "
                      "otwarty, i spróbuj jeszcze raz." }));
}

// A rule that matches an Internet plug-in names the file it read, Contents/Info.plist.
TEST_F(OchronaFindingActionsTest, AHitInsideAPlugInNamesAndMovesThePlugIn)
{
    const QString plugin = mac.system("/Library/Internet Plug-Ins/Flash Player.plugin");
    // Two of the three paths lie within the same plug-in and fold into one finding, so the list
    // holds two.
    wynikSkanu = dostepnyWynik({ hit(plugin + "/Contents/Info.plist"),
        hit(plugin + "/Contents/MacOS/FlashPlayer-10.6"), hit(mac.home() + "/Downloads/a.dmg") });
    run();
    ASSERT_EQ(trafienia().size(), 2) << "one finding for the plug-in";
    const QList<Wiersz> rows = wiersze(*state, {});
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].tytul, QStringLiteral("Flash Player.plugin"));
    state->zamknijPytanie();
    state->zapytajOPlik(state->trafieniaPlikow()[0]);
    confirm();
    EXPECT_EQ(recycledBytes, QList<QByteArray>({ QFile::encodeName(plugin) }));
    // Moving the plug-in settles both of its hits at once; only the unrelated file is left.
    EXPECT_EQ(trafienia(), QStringList({ mac.home() + "/Downloads/a.dmg" }));
    EXPECT_EQ(toastLines(), QStringList({ "Przeniesiono do Kosza / Flash Player.plugin" }));
}

TEST_F(OchronaFindingActionsTest, AHitUnderUsrLocalBinIsNeverMoved)
{
    wynikSkanu = dostepnyWynik({ hit(mac.system("/usr/local/bin/evil")) });
    run();
    state->zamknijPytanie();
    state->zapytajOPlik(state->trafieniaPlikow()[0]);
    confirm();
    // The question can be asked and confirmed as usual. The refusal comes after that: no path is
    // handed over to be moved, and the finding stays listed beside the toast.
    EXPECT_TRUE(recycledBytes.isEmpty());
    EXPECT_EQ(trafienia().size(), 1);
    EXPECT_EQ(toastLines(),
        QStringList({ "Tego nie usunę / To część systemu macOS. System pilnuje jej sam." }));
}

// One outcome of removing an entry: what the Trash answers, then what the switch answers, if it is
// reached at all. The last two fields are kept apart because leaving the list and being switched
// off are different things: an entry that was trashed is gone, yet its item still reads enabled.
struct OchronaEntryCase {
    bool trashed;
    std::optional<Kind> toggled;
    const char* toast;
    bool removed;
    bool enabledAfter;
};

class OchronaEntryRemovalTest : public OchronaFindingActionsTest,
                                public ::testing::WithParamInterface<OchronaEntryCase>
{
};

TEST_P(OchronaEntryRemovalTest, TrashesTheEntryElseSwitchesItOff)
{
    const OchronaEntryCase c = GetParam();
    const auto item = startupItem(QStringLiteral("/Library/LaunchAgents/com.x.plist"),
        ocena(5, QStringLiteral("brak-programu")));
    run({ item });
    recycleResults = { c.trashed };
    // Left unset when the Trash accepts the entry, since no switch is expected then.
    if (c.toggled)
        toggleResults = { StartupToggleResult { *c.toggled, {} } };
    state->zapytajOWpis(item);
    confirm();
    EXPECT_EQ(recycledBytes, QList<QByteArray>({ "/Library/LaunchAgents/com.x.plist" }));
    // The Trash is always asked first, and the switch exactly once and only after a refusal.
    EXPECT_EQ(toggles.size(), c.trashed ? 0 : 1);
    if (!toggles.isEmpty()) {
        // The second half of a recorded switch is the wanted state, so false means that the entry
        // was told to go off.
        EXPECT_FALSE(toggles[0].second);
    }
    EXPECT_EQ(state->pozycjeAutostartu().isEmpty(), c.removed);
    // The count of the stage has to follow the list: one entry to begin with, none once it is
    // removed.
    EXPECT_EQ(state->stan(Etap::autostart), StanEtapu::gotowe(c.removed ? 0 : 1));
    EXPECT_EQ(item->enabled(), c.enabledAfter);
    EXPECT_EQ(toastLines(), QStringList({ QString::fromUtf8(c.toast) }));
}

// Cancelled and failed end alike: the entry is still listed and still on, and the toast points to
// the startup module.
INSTANTIATE_TEST_SUITE_P(Outcomes, OchronaEntryRemovalTest,
    ::testing::Values(
        OchronaEntryCase { true, std::nullopt, "Gotowe / Wpis „com.x” usunięty.", true, true },
        // The list is still on disk: the toast says what really happened.
        OchronaEntryCase { false, Kind::success, "Wyłączono / com.x", true, false },
        OchronaEntryCase { false, Kind::cancelled,
            "Nie udało się usunąć wpisu / Spróbuj w module Aplikacje przy starcie.", false, true },
        OchronaEntryCase { false, Kind::failed,
            "Nie udało się usunąć wpisu / Spróbuj w module Aplikacje przy starcie.", false,
            true }));

// One answer of the switch. An empty toast means that nothing may be said, and removed also gives
// the item's state: it leaves the list exactly when it was switched off, so the test expects
// enabled() to be the opposite.
struct OchronaSwitchOffCase {
    Kind result;
    std::optional<const char*> toast;
    bool removed;
};

class OchronaSwitchOffTest : public OchronaFindingActionsTest,
                             public ::testing::WithParamInterface<OchronaSwitchOffCase>
{
};

TEST_P(OchronaSwitchOffTest, SwitchesOffAndSaysSoUnlessCancelled)
{
    const OchronaSwitchOffCase c = GetParam();
    const auto item = startupItem(QStringLiteral("/Library/LaunchAgents/com.x.plist"), ocena(5));
    run({ item });
    toggleResults = { StartupToggleResult { c.result, {} } };
    state->zapytajOWylaczenie(item);
    confirm();
    // Switching off never falls back to the Trash, not even when the switch fails.
    EXPECT_TRUE(recycledBytes.isEmpty());
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(
        toggles[0], std::make_pair(QStringLiteral("/Library/LaunchAgents/com.x.plist"), false));
    EXPECT_EQ(state->pozycjeAutostartu().isEmpty(), c.removed);
    EXPECT_EQ(item->enabled(), !c.removed);
    // An unset toast turns into an empty list, so a cancelled switch has to stay silent and not
    // merely avoid an error text.
    EXPECT_EQ(toastLines(), c.toast ? QStringList({ QString::fromUtf8(*c.toast) }) : QStringList());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, OchronaSwitchOffTest,
    ::testing::Values(OchronaSwitchOffCase { Kind::success, "Wyłączono / com.x", true },
        OchronaSwitchOffCase { Kind::cancelled, std::nullopt, false },
        OchronaSwitchOffCase { Kind::systemProtected,
            "Nie udało się wyłączyć / Spróbuj w module Aplikacje przy starcie.", false },
        OchronaSwitchOffCase { Kind::failed,
            "Nie udało się wyłączyć / Spróbuj w module Aplikacje przy starcie.", false }));

// An item launchd could not be asked about has no switch in the startup module either: the
// failure says it cannot be switched off here instead of sending the user there.
TEST_F(OchronaFindingActionsTest, AnItemOfUnknownStateIsNotSentToTheStartupModule)
{
    // enabled is false here but carries no meaning, because enabledKnown says that the state could
    // not be found out.
    const auto item = StartupItems::make({ .name = QStringLiteral("com.x"),
        .displayName = QStringLiteral("com.x"),
        .filePath = QStringLiteral("/Library/LaunchAgents/com.x.plist"),
        .enabled = false,
        .enabledKnown = false,
        .startsByItself = true,
        .ocena = ocena(5) });
    run({ item });
    // The raw reason is not what the user reads; the toast below has a sentence of its own.
    toggleResults = { StartupToggleResult::failed(QStringLiteral("no launchctl")) };
    state->zapytajOWylaczenie(item);
    confirm();
    ASSERT_EQ(toggles.size(), 1);
    EXPECT_EQ(toastLines(),
        QStringList({ "Nie udało się wyłączyć / Na tym komputerze nie da się go wyłączyć: nie ma "
                      "tu narzędzia launchctl." }));
}

TEST_F(OchronaFindingActionsTest, TrashingAnApplicationTakesAllItsExtensions)
{
    // Two extensions belong to one application and the middle one to another, so removal by
    // position or by a single identifier would give a wrong list.
    safari = { safariExtension("pl.a", "/Applications/Blokada.app", 5),
        safariExtension("pl.b", "/Applications/Inna.app", 5),
        safariExtension("pl.c", "/Applications/Blokada.app", 3) };
    chromium = { chromiumExtension("e", "Chrome", 3) };
    run();
    // Three Safari extensions and one from Chrome: the stage counts the browsers together.
    EXPECT_EQ(state->stan(Etap::przegladarki), StanEtapu::gotowe(4));

    // The answers are used up in order: the first attempt is refused, the second succeeds.
    recycleResults = { false, true };
    state->zapytajOProgram(state->rozszerzeniaSafari()[0].fakty);
    confirm();
    // A refused move takes nothing off the list, not even the extension that was asked about.
    EXPECT_EQ(state->rozszerzeniaSafari().size(), 3);
    EXPECT_EQ(toastLines(),
        QStringList({ "Nie udało się / Zamknij program Blokada i spróbuj jeszcze raz." }));

    state->zapytajOProgram(state->rozszerzeniaSafari()[0].fakty);
    confirm();
    ASSERT_EQ(state->rozszerzeniaSafari().size(), 1);
    EXPECT_EQ(state->rozszerzeniaSafari()[0].fakty.identyfikator, "pl.b");
    // Four less the two that went with the application leaves the other Safari extension and the
    // one from Chrome.
    EXPECT_EQ(state->stan(Etap::przegladarki), StanEtapu::gotowe(2));
    EXPECT_EQ(toastLines(), QStringList({ "Przeniesiono do Kosza / Blokada" }));
}

TEST_F(OchronaFindingActionsTest, TwoMovesAnsweredOutOfOrderEachTakeTheirOwnHit)
{
    wynikSkanu = dostepnyWynik(
        { hit(mac.home() + "/a.dmg"), hit(mac.home() + "/b.dmg"), hit(mac.home() + "/c.dmg") });
    run();
    state->zamknijPytanie();
    // Set before the first confirmation, so both moves stay open until answerHeld settles them.
    holdMoves = true;
    state->zapytajOPlik(state->trafieniaPlikow()[0]);
    confirm();
    // The first file is still listed while its move is open, so index 1 is b.dmg.
    state->zapytajOPlik(state->trafieniaPlikow()[1]);
    confirm();
    waitForHeldMoves(2);
    // Answered in reverse: the result has to be matched to its own file. Taking off whichever hit
    // was asked about first would remove a.dmg here.
    answerHeld(mac.home() + "/b.dmg", true);
    // Waits for the list to change instead of settling once, because the held answer comes back
    // from another thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return trafienia().size() == 2; }, 60'000));
    EXPECT_EQ(trafienia(), QStringList({ mac.home() + "/a.dmg", mac.home() + "/c.dmg" }));
    answerHeld(mac.home() + "/a.dmg", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return trafienia().size() == 1; }, 60'000));
    EXPECT_EQ(trafienia(), QStringList({ mac.home() + "/c.dmg" }));
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::gotowe(1));
    // The toasts follow the order of the answers, not that of the confirmations.
    EXPECT_EQ(toastLines(),
        QStringList({ "Przeniesiono do Kosza / b.dmg", "Przeniesiono do Kosza / a.dmg" }));
}

TEST_F(OchronaFindingActionsTest, HidingLeavesAFileStageWithoutAResultAsItWas)
{
    // Left as constructed, it stands for a file scan that gave no result, and the stage counts as
    // skipped.
    WynikSkanuRegul unavailable;
    wynikSkanu = unavailable;
    slady = { hostsEntry("a.example", 5), hostsEntry("b.example", 5) };
    run({ startupItem(QStringLiteral("/Library/LaunchAgents/x.plist"), ocena(3)) });
    const SladSieciowy first = state->sladySieci()[0];
    EXPECT_EQ(OchronaScreenState::idSladu(first), "siec:siec:hosts:a.example");
    // Hiding goes by the id of the finding, so only the first of the two hosts entries leaves and
    // the network stage drops from two to one.
    state->usunZListy(OchronaScreenState::idSladu(first));
    EXPECT_EQ(state->stan(Etap::autostart), StanEtapu::gotowe(1));
    EXPECT_EQ(state->stan(Etap::przegladarki), StanEtapu::gotowe(0));
    EXPECT_EQ(state->stan(Etap::siec), StanEtapu::gotowe(1));
    // Counting again after a finding is hidden must not turn a skipped stage into a finished one
    // with zero findings, which would read as a completed check.
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::pominiety("Nie udało się sprawdzić"));
}

TEST_F(OchronaFindingActionsTest, ATrustedFindingLeavesTheListAndStaysHiddenNextTime)
{
    const auto item = startupItem(QStringLiteral("/Library/LaunchAgents/x.plist"), ocena(3));
    safari = { safariExtension("pl.a", "/Applications/A.app", 5) };
    // The same extension in two profiles is one finding.
    chromium = { chromiumExtension("e", "Chrome", 3), chromiumExtension("e", "Chrome", 3) };
    run({ item });
    // The first argument is the key that is remembered for later scans; the last is the id that
    // takes the finding off the present list.
    state->zaufaj(item->filePath(), item->displayName(), OchronaScreenState::idAutostartu(*item));
    // A copy, as is the Chrome one below: trusting takes the finding out of the very list it was
    // read from.
    const RozszerzenieSafari s = state->rozszerzeniaSafari()[0].fakty;
    state->zaufaj(ListaZaufanych::kluczRozszerzenia(s.identyfikator), s.nazwa,
        OchronaScreenState::idSafari(s));
    const RozszerzenieFakty e = state->rozszerzenia()[0].fakty;
    state->zaufaj(
        ListaZaufanych::kluczRozszerzenia(e.id), e.nazwa, OchronaScreenState::idRozszerzenia(e));
    EXPECT_EQ(state->znaleziska(), 0);
    // Three findings were trusted, the doubled Chrome extension counting once.
    EXPECT_EQ(state->pominietych(), 3);
    EXPECT_TRUE(zaufane.zaufany("/Library/LaunchAgents/x.plist"));
    EXPECT_TRUE(zaufane.zaufany("rozszerzenie:pl.a"));

    run({ startupItem(QStringLiteral("/Library/LaunchAgents/x.plist"), ocena(3)) });
    EXPECT_EQ(state->znaleziska(), 0);
    // Four this time: the entry, the Safari extension and both copies of the Chrome one, which are
    // now counted one by one as they are left out.
    EXPECT_EQ(state->pominietych(), 4);
}

TEST(OchronaTrackingSentence, CountsTheCompaniesAndNamesThreeAtMost)
{
    // Polish plural forms. One has its own; numbers ending in 2 to 4 take "firmy", except those
    // ending in 12 to 14, which is why 22 differs from 12 and 112. The remaining numbers take
    // "firm".
    const QList<std::pair<qint64, const char*>> forms { { 0, "firm" }, { 1, "firmę" },
        { 2, "firmy" }, { 5, "firm" }, { 12, "firm" }, { 22, "firmy" }, { 112, "firm" } };
    for (const auto& [n, form] : forms) {
        RaportSledzenia raport;
        raport.dostepny = true;
        raport.firmNatretnych = n;
        EXPECT_EQ(OchronaScreenState::opisSledzenia(raport),
            QStringLiteral("Zablokowała %1 %2, które próbowały śledzić Cię między stronami.")
                .arg(n)
                .arg(QString::fromUtf8(form)));
    }
    RaportSledzenia raport;
    raport.firmNatretnych = 3;
    // Four names are given and the sentence stops at three. The number of companies comes from its
    // own field, not from the length of this list.
    raport.najczestsze = { { "a", 9 }, { "b", 8 }, { "c", 7 }, { "d", 6 } };
    EXPECT_EQ(OchronaScreenState::opisSledzenia(raport),
        "Zablokowała 3 firmy, które próbowały śledzić Cię między stronami. Najczęściej: a, b, c.");
}

TEST_F(OchronaFindingActionsTest, OpensAnInstalledBrowserOnTheExtensionsPageOnly)
{
    auto workspace = std::make_shared<FakeWorkspace>();
    const Platform::ScopedSeam<Platform::Workspace> workspaceSeam(workspace);
    // Only Chrome is installed. Edge is missing, and the third name belongs to no browser that
    // could be found, so those two requests must open nothing.
    programs.insert("com.google.Chrome", "/Applications/Google Chrome.app");
    chromium = { chromiumExtension("abc", "Chrome", 3), chromiumExtension("def", "Edge", 3),
        chromiumExtension("ghi", "Netscape", 3) };
    run();
    for (const auto& pair : state->rozszerzenia())
        state->otworzRozszerzenia(pair.fakty);
    // The opening is done on the pool, so the fake's record is complete only after the pool has
    // finished.
    pool.waitForDone();
    // Only the browser that is installed, and never through a tool of the screen's own.
    const QList<std::pair<QString, QString>> expected { { "chrome://extensions/?id=abc",
        "/Applications/Google Chrome.app" } };
    EXPECT_EQ(workspace->openedInApplication(), expected);
}

// The moves are the run's: once the process is told to end, the file moving finishes and
// the confirmed ones after it are not asked to move.
TEST_F(OchronaFindingActionsTest, AProcessToldToEndMovesNoFileAfterTheOneUnderWay)
{
    // Runs in a child process, where a failed expectation would not reach the parent. Everything
    // is therefore gathered in flags and reported through the exit code.
    const auto windDownDuringTheFirst = [this] {
        const QString a = mac.home() + "/a.dmg";
        const QString b = mac.home() + "/b.dmg";
        wynikSkanu = dostepnyWynik({ hit(a), hit(b) });
        run();
        holdMoves = true;
        // Answers the question that the scan put up itself. It covers both files, so b.dmg is
        // already confirmed while a.dmg is being moved.
        state->potwierdzPytanie();
        settle();
        const bool heldOne = QTest::qWaitFor(
            [&] {
                // The held moves are filled in from another thread, so they are read under the
                // lock.
                const std::lock_guard lock(movesGuard);
                return heldMoves.size() == 1;
            },
            60'000);
        bool ended = false;
        // Asked while the first move is still held: the end has to wait for that move, and its
        // answer on the next line lets the run finish.
        TrashRun::windDownThen([&ended] { ended = true; });
        answerHeld(a, true);
        const bool endedInTime = QTest::qWaitFor([&ended] { return ended; }, 60'000);
        settle();
        const std::lock_guard lock(movesGuard);
        // Both halves are needed: only the first file was ever handed over, and the second is
        // still listed as a finding, not lost with the run.
        const bool asExpected = heldOne && endedInTime
            && recycledBytes == QList<QByteArray> { QFile::encodeName(a) }
            && trafienia() == QStringList { b };
        std::exit(asExpected ? 0 : 1);
    };
    // Winding down is for the whole process: it is tried in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The style set above starts the test program afresh for the child. A plain fork would carry
    // over only the calling thread, and the moves need the others.
    EXPECT_EXIT(windDownDuringTheFirst(), ::testing::ExitedWithCode(0), "");
}

// The run's way to the Trash keeps the administrator's: a system application the user may
// not move is moved with that right, through the real script.
TEST_F(OchronaFindingActionsTest, ASystemApplicationTheUserMayNotMoveGoesWithTheAdministrator)
{
    auto trash = std::make_shared<FakeTrash>();
    const Platform::ScopedSeam<Platform::Trash> trashSeam(trash);
    auto executor = std::make_shared<FakePrivilegedExecutor>(mac.root());
    const Platform::ScopedSeam<Platform::PrivilegedExecutor> executorSeam(executor);
    OchronaScreenState::Services s = services();
    // Takes away the hand-fed move, so the state has to use its own way through the platform's
    // Trash and executor.
    s.doKosza = {};
    // The fixture's state was made with the old services, so it is replaced before anything runs.
    state = std::make_unique<OchronaScreenState>(s);
    // This file must really exist, because the script moves it on the disk within the test's own
    // root.
    mac.file(QStringLiteral("/Applications/X.app/Contents/MacOS/x"), "x");
    const QString bundle = mac.system(QStringLiteral("/Applications/X.app"));
    // Only this path is refused, and the refusal is what leads on to the administrator's way.
    trash->refused.insert(bundle);
    wynikSkanu = dostepnyWynik({ hit(bundle + "/Contents/MacOS/x") });
    run();
    state->potwierdzPytanie();
    settle();
    // The Trash is asked once, without special rights, before the single privileged call.
    EXPECT_EQ(trash->requests(), QStringList { bundle });
    EXPECT_EQ(executor->calls().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(bundle));
    // The file is read back from the user's own Trash: the application arrived whole and under its
    // name, and was not simply deleted.
    EXPECT_EQ(TestFiles::read(mac.inHome(QStringLiteral(".Trash/X.app/Contents/MacOS/x"))), "x");
    EXPECT_TRUE(trafienia().isEmpty());
    EXPECT_EQ(toastLines(), QStringList({ "Przeniesiono do Kosza / X.app" }));
}
