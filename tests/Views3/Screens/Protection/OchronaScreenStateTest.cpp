/*
 * Drives the protection screen's state through its four stages with checkers whose answers the
 * test chooses, and checks the phases, stage states, findings, question, texts, moves and toasts
 * that follow. Most tests set the answers first, because the pool reads them during the run, and
 * then call run(), which starts the check, lets it reach the held startup listing, finishes that
 * listing and settles. Tests about stopping, leaving or starting twice take these steps by hand to
 * act in between. Time moves only when a test advances the fake clock.
 */
#include "OchronaScreenFixture.h"

#include "Views3/Screens/Protection/OchronaScreenTexts.h"

#include <QSemaphore>

#include <atomic>

using Faza = OchronaScreenState::Faza;
using Etap = OchronaScreenState::Etap;
using StanEtapu = OchronaScreenState::StanEtapu;

namespace
{

// Gives the states in the order of etapy: startup items, browsers, network, files. Expected lists
// below are compared position by position, so their order carries meaning.
QList<StanEtapu> ochronaStany(const OchronaScreenState& state)
{
    QList<StanEtapu> stany;
    for (const Etap etap : OchronaScreenState::etapy)
        stany.append(state.stan(etap));
    return stany;
}

} // namespace

class OchronaScreenStateTest : public OchronaScreenFixture
{
protected:
    // Set by the scan on a pool thread and read by the test's thread, hence atomic.
    std::atomic<bool> scanSawStop = false;

    // A run whose scan has counted 250 files and goes on until it is told to stop, then
    // reports one hit.
    void runIntoHeldScan()
    {
        // Shared with the scan's lambda, because that lambda stays in the fixture after this
        // method has returned and its local variables are gone.
        auto scanning = std::make_shared<QSemaphore>();
        skan = [this, scanning](const OchronaScreenState::Przerwij& przerwij,
                   const OchronaScreenState::Postep& postep) {
            postep(250);
            // Released after postep(250), so once the test gets past its wait the count has surely
            // been reported.
            scanning->release();
            // The loop has no time limit: it ends when the state is stopped or destroyed. Calling
            // settle() before that would hang, since it waits for the pool to become idle.
            while (!przerwij())
                QThread::msleep(1);
            scanSawStop = true;
            return dostepnyWynik({ hit(QStringLiteral("/Users/tester/Downloads/bad.dmg")) });
        };
        state->sprawdzWszystko();
        settle();
        // The false keeps finishListing from settling, which would block on the scan that is about
        // to start and won't end by itself.
        finishListing({}, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanning->tryAcquire(); }, 10000));
    }
};

TEST_F(OchronaScreenStateTest, ACleanMacEndsWithFourEmptyStagesAndNoQuestion)
{
    EXPECT_EQ(state->faza(), Faza::start);
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::czeka());
    // Items without a verdict, or with a clean one, are examined but never findings.
    run({ startupItem(QStringLiteral("/Library/LaunchAgents/a.plist"), std::nullopt),
        startupItem(QStringLiteral("/Library/LaunchAgents/b.plist"), OcenaPersystencji {}) });

    EXPECT_EQ(state->faza(), Faza::wynik);
    EXPECT_EQ(ochronaStany(*state), QList<StanEtapu>(4, StanEtapu::gotowe(0)));
    EXPECT_EQ(state->znaleziska(), 0);
    // Both items count as examined although neither becomes a finding, so this number and the
    // stage's count of 0 measure different things.
    EXPECT_EQ(state->sprawdzonoAutostartu(), 2);
    EXPECT_EQ(state->pominietych(), 0);
    EXPECT_FALSE(state->pytanie());
    EXPECT_EQ(skanow, 1);
}

TEST_F(OchronaScreenStateTest, WhatThisSystemCannotCheckIsNeverCountedAsInOrder)
{
    namespace T = OchronaScreenTexts;
    const QString bezSafari
        = QStringLiteral("Nie sprawdzono rozszerzeń Safari: ten system nie podaje ich listy.");
    const QString bezUslug = QStringLiteral(
        "Sprawdzono tylko plik hosts: ten system nie podaje ustawień proxy i DNS.");
    safariDostepne = false;
    uslugiDostepne = false;
    WynikSkanuRegul bezRegul;
    // Only the reason is set. It returns in the stage's state behind a fixed opening, \"Nie udało
    // się sprawdzić.\", so the checker supplies just the second sentence.
    bezRegul.powodNiedostepnosci = QStringLiteral("Nie znalazłem reguł Apple na tym Macu.");
    wynikSkanu = bezRegul;
    run();

    // Two kinds of gap are told apart. A stage that ran but lacked a source ends as gotowe with a
    // note naming what was left out; the file stage, which had no rules to run with, ends as
    // pominiety.
    EXPECT_EQ(ochronaStany(*state),
        (QList<StanEtapu> { StanEtapu::gotowe(0), StanEtapu::gotowe(0, bezSafari),
            StanEtapu::gotowe(0, bezUslug),
            StanEtapu::pominiety(QStringLiteral(
                "Nie udało się sprawdzić. Nie znalazłem reguł Apple na tym Macu.")) }));
    EXPECT_FALSE(state->wszystkoSprawdzone());
    EXPECT_EQ(T::tytul(*state), QStringLiteral("Nic nie znalazłem w tym, co udało się sprawdzić"));
    EXPECT_EQ(T::podtytul(*state),
        QStringLiteral("Części nie udało się sprawdzić - powód jest na kafelku. "));
    for (const Etap etap : { Etap::przegladarki, Etap::siec }) {
        const T::Status status = T::statusKafla(etap, state->stan(etap), Faza::wynik, 0);
        // With nothing found, the note about the gap becomes the tile's main text. Once there are
        // findings, as in the next run, it moves to dopisek instead.
        EXPECT_EQ(status.tekst, state->stan(etap).niesprawdzone) << int(etap);
        EXPECT_FALSE(status.symbol) << "no check mark for a part never checked";
    }

    // What was found in the part that was checked counts, and the rest stays unchecked,
    // also once a finding leaves the list.
    slady = { hostsEntry("a.example", 5), hostsEntry("b.example", 5) };
    run();
    EXPECT_EQ(state->stan(Etap::siec), StanEtapu::gotowe(2, bezUslug));
    EXPECT_EQ(
        T::statusKafla(Etap::siec, state->stan(Etap::siec), Faza::wynik, 0).dopisek, bezUslug);
    // Index 0 is read afresh for each removal because the list shrinks. The stage's count follows
    // it from 2 to 1 to 0, while the note has to survive both steps.
    state->usunZListy(OchronaScreenState::idSladu(state->sladySieci()[0]));
    EXPECT_EQ(state->stan(Etap::siec), StanEtapu::gotowe(1, bezUslug));
    state->usunZListy(OchronaScreenState::idSladu(state->sladySieci()[0]));
    EXPECT_EQ(state->stan(Etap::siec), StanEtapu::gotowe(0, bezUslug));
    // An emptied list is not enough for the safe title: the proxy settings, Safari's extensions
    // and the file rules are still unchecked from this run.
    EXPECT_NE(T::tytul(*state), QStringLiteral("Twój Mac jest bezpieczny"));

    // With every source there, the same clean run is the safe Mac.
    safariDostepne = true;
    uslugiDostepne = true;
    wynikSkanu = dostepnyWynik({});
    slady = {};
    run();
    EXPECT_TRUE(state->wszystkoSprawdzone());
    EXPECT_EQ(T::tytul(*state), QStringLiteral("Twój Mac jest bezpieczny"));
}

TEST_F(OchronaScreenStateTest, ProfilesWhoseSettingsCouldNotBeReadAreNamedOnTheBrowserTile)
{
    const QString bezSafari
        = QStringLiteral("Nie sprawdzono rozszerzeń Safari: ten system nie podaje ich listy.");
    const QString jeden = QStringLiteral(
        "Nie sprawdzono rozszerzeń profilu Chrome „Default”: nie udało się odczytać jego "
        "ustawień.");
    struct Case {
        bool safari;
        QList<RozszerzeniaSkaner::Nieprzeczytany> unread;
        QString niesprawdzone;
    };
    // One unread profile is named by browser and profile, two are only counted, and a missing
    // Safari list puts its own sentence in front, parted by a space.
    const Case cases[] = {
        { true, { { QStringLiteral("Chrome"), QStringLiteral("Default") } }, jeden },
        { false, { { QStringLiteral("Chrome"), QStringLiteral("Default") } },
            bezSafari + u' ' + jeden },
        { true,
            { { QStringLiteral("Chrome"), QStringLiteral("Default") },
                { QStringLiteral("Edge"), QStringLiteral("Profile 1") } },
            QStringLiteral("Nie sprawdzono rozszerzeń w 2 profilach przeglądarek: nie udało się "
                           "odczytać ich ustawień.") },
        // A name that would turn the sentence around shows its control instead.
        { true, { { QStringLiteral("Brave"), QStringLiteral("Praca\u202e") } },
            QStringLiteral("Nie sprawdzono rozszerzeń profilu Brave „Praca⟨RLO⟩”: nie udało się "
                           "odczytać jego ustawień.") },
    };
    // The cases share one state, so each run must also replace the note left by the case before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.niesprawdzone.toStdString());
        safariDostepne = c.safari;
        nieprzeczytane = c.unread;
        run();
        // The count stays 0: an unread profile is a gap in the check, not a finding.
        EXPECT_EQ(state->stan(Etap::przegladarki), StanEtapu::gotowe(0, c.niesprawdzone));
        EXPECT_FALSE(state->wszystkoSprawdzone());
    }
}

TEST_F(OchronaScreenStateTest, AHostsFileNotReadWholeIsSaidToBeUnchecked)
{
    using Odczyt = SladyReklamowe::OdczytHosts;
    struct Case {
        bool uslugi;
        Odczyt hosts;
        QString niesprawdzone;
    };
    // The network stage has two sources, the hosts file and the system's proxy and DNS settings.
    // When both fall short the text is a sentence made for that pair, not the two single notes
    // joined. Even with neither source readable the stage ends as gotowe with a note, not as
    // pominiety.
    const Case cases[] = {
        { true, Odczyt::caly, {} },
        { true, Odczyt::czesc,
            QStringLiteral("Nie sprawdzono całego pliku hosts: jest za duży albo ma za długie "
                           "wiersze.") },
        { true, Odczyt::zaden,
            QStringLiteral("Nie sprawdzono pliku hosts: nie udało się go odczytać.") },
        { false, Odczyt::czesc,
            QStringLiteral("Sprawdzono tylko część pliku hosts: jest za duży albo ma za długie "
                           "wiersze. Ten system nie podaje ustawień proxy i DNS.") },
        { false, Odczyt::zaden,
            QStringLiteral("Nie udało się sprawdzić: nie da się odczytać pliku hosts, a ten "
                           "system nie podaje ustawień proxy i DNS.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.niesprawdzone.toStdString());
        uslugiDostepne = c.uslugi;
        odczytHosts = c.hosts;
        run();
        EXPECT_EQ(state->stan(Etap::siec), StanEtapu::gotowe(0, c.niesprawdzone));
        // An empty note stands for a complete check, which is true of the first case alone; the
        // check mark below follows the same condition.
        EXPECT_EQ(state->wszystkoSprawdzone(), c.niesprawdzone.isEmpty());
        const OchronaScreenTexts::Status status
            = OchronaScreenTexts::statusKafla(Etap::siec, state->stan(Etap::siec), Faza::wynik, 0);
        EXPECT_EQ(bool(status.symbol), c.niesprawdzone.isEmpty()) << "no check mark unread";
    }
}

TEST_F(OchronaScreenStateTest, EachStageDropsTrustedFindingsAndSortsTheRestStably)
{
    // The trust list holds plain strings, and each kind of finding has its own key form: the bare
    // file path for a startup item, \"rozszerzenie:\" and the id for both sorts of extension,
    // \"siec:hosts:\" and the host, \"plik:\" and the path. A change to one of these forms would
    // bring trusted findings back.
    zaufane.dodaj(QStringLiteral("/Library/LaunchAgents/trusted.plist"), {});
    zaufane.dodaj(QStringLiteral("rozszerzenie:safari.trusted"), {});
    zaufane.dodaj(QStringLiteral("rozszerzenie:chromiumtrusted"), {});
    zaufane.dodaj(QStringLiteral("siec:hosts:trusted.example"), {});
    zaufane.dodaj(QStringLiteral("plik:/Users/tester/Downloads/trusted.dmg"), {});

    safari = { safariExtension(
                   QStringLiteral("safari.low"), QStringLiteral("/Applications/L.app"), 2),
        safariExtension(QStringLiteral("safari.clean"), QStringLiteral("/Applications/C.app"), 0),
        safariExtension(QStringLiteral("safari.trusted"), QStringLiteral("/Applications/T.app"), 5),
        safariExtension(QStringLiteral("safari.high"), QStringLiteral("/Applications/H.app"), 6) };
    // \"first\" and \"second\" share the score 3, with a trusted one between them, and \"top\"
    // comes last with 7. The expected order top, first, second therefore needs both sorting by
    // score and keeping ties in the order they came.
    chromium = { chromiumExtension(QStringLiteral("first"), QStringLiteral("Chrome"), 3),
        chromiumExtension(QStringLiteral("chromiumtrusted"), QStringLiteral("Chrome"), 3),
        chromiumExtension(QStringLiteral("second"), QStringLiteral("Brave"), 3),
        chromiumExtension(QStringLiteral("top"), QStringLiteral("Chrome"), 7) };
    slady = { hostsEntry(QStringLiteral("a.example"), 2),
        hostsEntry(QStringLiteral("trusted.example"), 9),
        hostsEntry(QStringLiteral("b.example"), 5) };
    wynikSkanu = dostepnyWynik({ hit(QStringLiteral("/Users/tester/Downloads/trusted.dmg")),
        hit(QStringLiteral("/Users/tester/Downloads/bad.dmg")) });

    // The scores are 2, 6, 2, 8 and 1. The 6 is trusted and the 1 is too low to be listed, which
    // leaves 8, 2, 2, with the two equal ones in listing order.
    run({ startupItem(QStringLiteral("/Library/LaunchAgents/first.plist"), ocena(2)),
        startupItem(QStringLiteral("/Library/LaunchAgents/trusted.plist"), ocena(6)),
        startupItem(QStringLiteral("/Library/LaunchAgents/second.plist"), ocena(2)),
        startupItem(QStringLiteral("/Library/LaunchAgents/top.plist"), ocena(8)),
        startupItem(QStringLiteral("/Library/LaunchAgents/clean.plist"), ocena(1)) });

    QStringList autostart;
    for (const auto& [item, verdict] : state->pozycjeAutostartu())
        autostart << QFileInfo(item->filePath()).completeBaseName();
    EXPECT_EQ(autostart, QStringList({ "top", "first", "second" }));
    QStringList safariIds;
    for (const auto& pair : state->rozszerzeniaSafari())
        safariIds << pair.fakty.identyfikator;
    EXPECT_EQ(safariIds, QStringList({ "safari.high", "safari.low" }));
    QStringList chromiumIds;
    for (const auto& pair : state->rozszerzenia())
        chromiumIds << pair.fakty.id;
    EXPECT_EQ(chromiumIds, QStringList({ "top", "first", "second" }));
    QStringList hosts;
    for (const SladSieciowy& slad : state->sladySieci())
        hosts << slad.szczegol;
    // Scores 2, 9 and 5 come in; the 9 is trusted, so 5 goes before 2.
    EXPECT_EQ(hosts, QStringList({ "b.example", "a.example" }));
    ASSERT_EQ(state->trafieniaPlikow().size(), 1);
    EXPECT_EQ(state->trafieniaPlikow()[0].sciezka, "/Users/tester/Downloads/bad.dmg");

    // The browser stage adds both extension lists: 2 from Safari and 3 from Chromium make 5.
    EXPECT_EQ(ochronaStany(*state),
        QList<StanEtapu>({ StanEtapu::gotowe(3), StanEtapu::gotowe(5), StanEtapu::gotowe(2),
            StanEtapu::gotowe(1) }));
    // Examined counts take in trusted and clean items alike: all 5 startup items, and 4 Safari
    // plus 4 Chromium extensions.
    EXPECT_EQ(state->sprawdzonoAutostartu(), 5);
    EXPECT_EQ(state->sprawdzonoRozszerzen(), 8);
    // The startup item and the two extensions; trusted traces and files are not counted.
    EXPECT_EQ(state->pominietych(), 3);
    // The sum of the four stages: 3 + 5 + 2 + 1.
    EXPECT_EQ(state->znaleziska(), 11);
}

TEST_F(OchronaScreenStateTest, StoppingInStageOneKeepsTheEarlierFindingsAndAsksAboutTheirFiles)
{
    slady = { hostsEntry(QStringLiteral("a.example"), 5) };
    wynikSkanu = dostepnyWynik({ hit(QStringLiteral("/Users/tester/Downloads/bad.dmg")) });
    run();
    // Closed here so that the question found at the end can only come from the stopped run.
    state->zamknijPytanie();
    const qint64 skipped = state->pominietych();

    // The checkers would now find nothing. If a later stage ran in spite of the stop, it would
    // wipe the earlier trace and file hit, and the counts below would drop.
    slady.clear();
    wynikSkanu = dostepnyWynik({});
    state->sprawdzWszystko();
    settle();
    // The stop arrives while the startup listing is still pending. The listing is then finished
    // anyway, and its item is kept: the stage under way ends as gotowe(1), and the three not yet
    // begun are marked \"Przerwane\".
    state->przerwij();
    EXPECT_TRUE(state->zatrzymanie()->isCancelled());
    finishListing({ startupItem(QStringLiteral("/Library/LaunchAgents/x.plist"), ocena(3)) });

    EXPECT_EQ(state->faza(), Faza::wynik);
    EXPECT_TRUE(state->przerwano());
    EXPECT_EQ(ochronaStany(*state),
        QList<StanEtapu>({ StanEtapu::gotowe(1), StanEtapu::pominiety("Przerwane"),
            StanEtapu::pominiety("Przerwane"), StanEtapu::pominiety("Przerwane") }));
    EXPECT_EQ(state->sladySieci().size(), 1);
    EXPECT_EQ(state->trafieniaPlikow().size(), 1);
    // One new startup item plus the trace and the file hit kept from the first run.
    EXPECT_EQ(state->znaleziska(), 3);
    // The one scan belongs to the first run; the stopped run never got that far.
    EXPECT_EQ(skanow, 1);
    EXPECT_EQ(skipped, 0);
    ASSERT_TRUE(state->pytanie());
    EXPECT_EQ(state->pytanie()->tytul, "Znalazłem szkodliwy plik");
}

TEST_F(OchronaScreenStateTest, StoppingInStageFourEndsTheScanWithTheHitsFoundSoFar)
{
    ASSERT_NO_FATAL_FAILURE(runIntoHeldScan());
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::trwa());

    // The counter reaches the screen by the copier only.
    EXPECT_EQ(state->postepPlikow(), 0);
    // The scan has already reported 250, but the screen's number stays 0 until the fake clock has
    // moved far enough for the copier to fire.
    clock.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(state->postepPlikow(), 250);

    state->przerwij();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->faza() == Faza::wynik; }, 10000));
    EXPECT_TRUE(scanSawStop);
    // A scan stopped midway still delivers its result, so the stage is finished with one hit and
    // not skipped like a stage that never began.
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::gotowe(1));
    // No timer may stay on the clock once the scan is over, or the copier would go on firing after
    // the result.
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(OchronaScreenStateTest, TheLastCopyOfTheCounterIsTakenWhenTheScanEnds)
{
    skan = [](const OchronaScreenState::Przerwij&, const OchronaScreenState::Postep& postep) {
        postep(2);
        postep(1204);
        return dostepnyWynik({});
    };
    run();
    // The clock is never advanced in this test, so the copier had no chance to fire; 1204 can only
    // come from the copy made at the end of the scan. The last report wins over the earlier 2.
    EXPECT_EQ(state->postepPlikow(), 1204);
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(OchronaScreenStateTest, ASecondStartDuringARunStartsNothing)
{
    state->sprawdzWszystko();
    // Covers two moments: a second click before the first run has begun its work, and, after
    // settle(), a click while the listing is pending.
    state->sprawdzWszystko();
    settle();
    state->sprawdzWszystko();
    settle();
    // Each request for a listing would leave its own promise in this queue, so a size of 1 shows
    // that the later clicks asked for nothing.
    EXPECT_EQ(listings.size(), 1u);
    finishListing({});
    settle();
    EXPECT_EQ(state->faza(), Faza::wynik);
    EXPECT_EQ(skanow, 1);
}

TEST_F(OchronaScreenStateTest, TheRunStartsAfterTheClickReturnsEvenWithAFinishedListing)
{
    // The listing is ready at once, the case where a chain of continuations could run straight
    // through inside the click. The phase must change immediately, but the stage has to wait for
    // the event loop.
    readyListing = true;
    state->sprawdzWszystko();
    // Nothing was asked inside the click: the first stage starts a turn later.
    EXPECT_EQ(state->stan(Etap::autostart), StanEtapu::czeka());
    EXPECT_EQ(state->faza(), Faza::sprawdzanie);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->stan(Etap::autostart), StanEtapu::trwa());
    settle();
    EXPECT_EQ(state->faza(), Faza::wynik);
    EXPECT_EQ(ochronaStany(*state), QList<StanEtapu>(4, StanEtapu::gotowe(0)));
}

TEST_F(OchronaScreenStateTest, AnUnavailableRuleScanIsNotCheckedAndAsksNothing)
{
    WynikSkanuRegul unavailable;
    unavailable.powodNiedostepnosci = QStringLiteral("Brak reguł.");
    wynikSkanu = unavailable;
    run();
    // The tile tells why the stage was not checked.
    EXPECT_EQ(
        state->stan(Etap::pliki), StanEtapu::pominiety("Nie udało się sprawdzić. Brak reguł."));
    EXPECT_TRUE(state->trafieniaPlikow().isEmpty());
    // The result is kept even though it brought no hits, so the screen can tell an unavailable
    // scan from one that found nothing.
    ASSERT_TRUE(state->wynikPlikow());
    EXPECT_FALSE(state->wynikPlikow()->dostepny);
    EXPECT_FALSE(state->pytanie());
}

TEST_F(OchronaScreenStateTest, OneHitStandsForEachApplicationBundle)
{
    wynikSkanu = dostepnyWynik({ hit(QStringLiteral("/Applications/X.app/Contents/MacOS/x")),
        hit(QStringLiteral("/Applications/X.app/Contents/Resources/y"), QStringLiteral("OTHER")),
        hit(QStringLiteral("/Users/tester/Downloads/a.dmg")),
        hit(QStringLiteral("/Users/tester/Downloads/a.dmg"), QStringLiteral("OTHER")),
        // Case counts: a different bundle.
        hit(QStringLiteral("/Applications/x.app/Contents/MacOS/x")) });
    run();
    QStringList paths;
    for (const TrafienieRegul& t : state->trafieniaPlikow())
        paths << t.sciezka;
    // Five hits become three. Files inside an .app share the bundle's path as their key, other
    // files use their own path, and the first hit for a key is the one that stays.
    EXPECT_EQ(paths,
        QStringList({ "/Applications/X.app/Contents/MacOS/x", "/Users/tester/Downloads/a.dmg",
            "/Applications/x.app/Contents/MacOS/x" }));
}

TEST_F(OchronaScreenStateTest, PhaseChangesMoveOnlyWithoutReduceMotion)
{
    state->sprawdzWszystko();
    ASSERT_TRUE(state->animacjaFazy());
    // Starting a check and showing its result use different springs: 0.5 and 0.8 here, 0.55 and
    // 0.75 once the run has ended.
    EXPECT_EQ(state->animacjaFazy()->response, 0.5);
    EXPECT_EQ(state->animacjaFazy()->dampingFraction, 0.8);
    settle();
    finishListing({});
    ASSERT_TRUE(state->animacjaFazy());
    EXPECT_EQ(state->animacjaFazy()->response, 0.55);
    EXPECT_EQ(state->animacjaFazy()->dampingFraction, 0.75);

    // Switched on with the same state still alive: the next phase change must already go without
    // animation, so the setting can't be read just once at construction.
    accessibility->reduce = true;
    state->sprawdzWszystko();
    EXPECT_FALSE(state->animacjaFazy());
    settle();
    finishListing({});
    EXPECT_EQ(state->faza(), Faza::wynik);
    EXPECT_FALSE(state->animacjaFazy());
}

TEST_F(OchronaScreenStateTest, BrowsersAreLookedUpOncePerNameWhileTheStateLives)
{
    programs.insert(
        QStringLiteral("com.google.Chrome"), mac.system("/Applications/Google Chrome.app"));
    chromium = { chromiumExtension(QStringLiteral("a"), QStringLiteral("Chrome"), 3),
        chromiumExtension(QStringLiteral("b"), QStringLiteral("Chrome"), 3),
        chromiumExtension(QStringLiteral("c"), QStringLiteral("Edge"), 3),
        chromiumExtension(QStringLiteral("d"), QStringLiteral("Netscape"), 3) };
    run();
    run();
    // Eight extensions over two runs give two queries. Both Chrome entries share one, Edge is not
    // asked about again although nothing was found for it, so misses are remembered too, and
    // Netscape causes no query at all.
    EXPECT_EQ(programQueries, QStringList({ "com.google.Chrome", "com.microsoft.edgemac" }));
    EXPECT_EQ(state->programPrzegladarki(QStringLiteral("Chrome")),
        mac.system("/Applications/Google Chrome.app"));
    EXPECT_EQ(state->programPrzegladarki(QStringLiteral("Edge")), std::nullopt);
    EXPECT_EQ(state->programPrzegladarki(QStringLiteral("Netscape")), std::nullopt);
}

TEST_F(OchronaScreenStateTest, LeavingMidScanStopsItAndItsAnswerWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(runIntoHeldScan());

    // A newer screen must not hear the old one's answer.
    auto newer = std::make_unique<OchronaScreenState>(services());
    // Destroying the state has to tell the scan to stop. Otherwise the next line would wait
    // forever, because the scan's loop has no other end.
    state.reset();
    pool.waitForDone();
    // Delivers whatever the finished scan queued, so the checks below run after the late answer
    // has had its chance.
    QCoreApplication::processEvents();
    EXPECT_TRUE(scanSawStop);
    EXPECT_EQ(newer->faza(), Faza::start);
    EXPECT_TRUE(newer->trafieniaPlikow().isEmpty());
    EXPECT_FALSE(newer->zatrzymanie()->isCancelled());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(OchronaScreenStateTest, LeavingWhileTheListingRunsDropsItsAnswer)
{
    state->sprawdzWszystko();
    settle();
    ASSERT_EQ(listings.size(), 1u);
    state.reset();
    // The promise is answered with its state already gone. The chain must end there: no scan is
    // started and nothing touches the destroyed object.
    finishListing({ startupItem(QStringLiteral("/Library/LaunchAgents/x.plist"), ocena(3)) });
    settle();
    EXPECT_EQ(skanow, 0);
}

struct OchronaAllFilesCase {
    int files;
    // UTF-8 bytes, turned into a QString in the test with fromUtf8 so that the Polish letters
    // survive.
    const char* title;
};

class OchronaAllFilesQuestionTest : public OchronaScreenFixture,
                                    public ::testing::WithParamInterface<OchronaAllFilesCase>
{
};

TEST_P(OchronaAllFilesQuestionTest, CountsTheFilesInTheTitle)
{
    QList<TrafienieRegul> hits;
    for (int i = 0; i < GetParam().files; ++i)
        hits << hit(QStringLiteral("/Users/tester/Downloads/f%1.dmg").arg(i));
    // The paths differ by number on purpose: hits with equal paths are merged into one, and the
    // count in the title would fall short.
    wynikSkanu = dostepnyWynik(hits);
    run();
    ASSERT_TRUE(state->pytanie());
    EXPECT_EQ(state->pytanie()->tytul, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(state->pytanie()->przycisk, "Przenieś do Kosza");
}

// The counts pick out the Polish plural forms. One file has no number; 2 and 22 take \"pliki\"; 5
// takes \"plików\", and so do 12 and 112, whose last digit is 2 but which end in a teen. Looking
// at the last digit alone would get 12 and 112 wrong.
INSTANTIATE_TEST_SUITE_P(Counts, OchronaAllFilesQuestionTest,
    ::testing::Values(OchronaAllFilesCase { 1, "Znalazłem szkodliwy plik" },
        OchronaAllFilesCase { 2, "Znalazłem 2 szkodliwe pliki" },
        OchronaAllFilesCase { 5, "Znalazłem 5 szkodliwych plików" },
        OchronaAllFilesCase { 12, "Znalazłem 12 szkodliwych plików" },
        OchronaAllFilesCase { 22, "Znalazłem 22 szkodliwe pliki" },
        OchronaAllFilesCase { 112, "Znalazłem 112 szkodliwych plików" }));

TEST_F(OchronaScreenStateTest, TheQuestionNamesThreeBundlesAndMentionsTheRest)
{
    const QString tail = QStringLiteral(
        ".\n\nPrzenieść do Kosza? Gdyby to jednak było coś potrzebnego, przywrócisz to z Kosza.");
    wynikSkanu = dostepnyWynik({ hit(QStringLiteral("/Applications/X.app/Contents/MacOS/x")) });
    run();
    ASSERT_TRUE(state->pytanie());
    // The bundle is named, not the executable inside it, and a single finding takes \"go\" where
    // several take \"je\".
    EXPECT_EQ(state->pytanie()->tresc, "Apple rozpoznaje go jako szkodliwy program: X.app" + tail);

    wynikSkanu = dostepnyWynik({ hit(QStringLiteral("/Applications/X.app/Contents/MacOS/x")),
        hit(QStringLiteral("/Users/tester/a.dmg")), hit(QStringLiteral("/Users/tester/b.pkg")) });
    run();
    EXPECT_EQ(state->pytanie()->tresc,
        "Apple rozpoznaje je jako szkodliwy program: X.app, a.dmg, b.pkg" + tail);

    wynikSkanu.trafienia.append(hit(QStringLiteral("/Users/tester/c.pkg")));
    // Remembered because this question is left open: the next run must replace it with one that
    // has a new id, not just change its text.
    const QUuid before = state->pytanie()->id;
    run();
    EXPECT_EQ(state->pytanie()->tresc,
        "Apple rozpoznaje je jako szkodliwy program: X.app, a.dmg, b.pkg i inne" + tail);
    EXPECT_NE(state->pytanie()->id, before);
}

TEST_F(OchronaScreenStateTest, ConfirmingMovesEveryBundleByItsBytesOneAfterAnother)
{
    // The byte 0xE9 followed by a dot is not valid UTF-8, so this name can't pass through a
    // QString and come back the same.
    const QByteArray odd = QFile::encodeName(mac.system("/Applications")) + "/Caf\xe9.app";
    // The text path is for showing and may be lossy; the last field carries the true bytes, and
    // the move has to be built from those.
    TrafienieRegul nonUtf8 { QString::fromLocal8Bit(odd) + "/Contents/MacOS/c", "R",
        odd + "/Contents/MacOS/c" };
    wynikSkanu = dostepnyWynik({ hit(mac.system("/Applications/X.app/Contents/MacOS/x")),
        hit(mac.system("/usr/local/bin/evil")), nonUtf8, hit(mac.home() + "/Downloads/a.dmg") });
    // Three answers for four hits: the one in /usr/local/bin is refused before a move is tried and
    // uses none up. So X.app succeeds, the odd name fails and a.dmg succeeds.
    recycleResults = { true, false, true };
    run();
    ASSERT_TRUE(state->pytanie());
    state->potwierdzPytanie();
    EXPECT_FALSE(state->pytanie());
    settle();

    // For hits inside a bundle the path is cut back to the .app, for the odd name too, with its
    // 0xE9 intact.
    EXPECT_EQ(recycledBytes,
        QList<QByteArray>({ QFile::encodeName(mac.system("/Applications/X.app")), odd,
            QFile::encodeName(mac.home() + "/Downloads/a.dmg") }));
    QStringList left;
    for (const TrafienieRegul& t : state->trafieniaPlikow())
        left << t.sciezka;
    // The refused and the failed one stay listed, and a failure in the middle does not stop the
    // a.dmg move after it.
    EXPECT_EQ(left, QStringList({ mac.system("/usr/local/bin/evil"), nonUtf8.sciezka }));
    EXPECT_EQ(state->stan(Etap::pliki), StanEtapu::gotowe(2));
    QStringList shown;
    for (const OV3ToastItem& toast : shownToasts())
        shown << toast.title + " / " + toast.message;
    // Toasts come in the order of the hits, with the refusal in its place, so each hit is dealt
    // with before the next one.
    EXPECT_EQ(shown,
        QStringList({ "Przeniesiono do Kosza / X.app",
            "Tego nie usunę / To część systemu macOS. System pilnuje jej sam.",
            "Nie udało się przenieść do Kosza / Zamknij ten program, jeśli jest otwarty, i "
            "spróbuj jeszcze raz.",
            "Przeniesiono do Kosza / a.dmg" }));
}

TEST_F(OchronaScreenStateTest, AConfirmedSequenceRunsToItsEndAfterTheScreenHasGone)
{
    wynikSkanu = dostepnyWynik({ hit(mac.home() + "/a.dmg"), hit(mac.home() + "/b.dmg") });
    run();
    state->potwierdzPytanie();
    // Destroyed right after confirming, before the moves have been given time to finish. They can
    // still complete because the Trash run, its pool and the toast centre belong to the fixture
    // and outlive the state.
    state.reset();
    settle();
    EXPECT_EQ(recycledBytes.size(), 2);
    EXPECT_EQ(shownToasts().size(), 2);
}

TEST_F(OchronaScreenStateTest, ClosingTheQuestionRunsNothing)
{
    wynikSkanu = dostepnyWynik({ hit(mac.home() + "/a.dmg") });
    run();
    ASSERT_TRUE(state->pytanie());
    state->zamknijPytanie();
    // Gives a move started by mistake the time to be recorded before the test checks that there
    // was none.
    settle();
    EXPECT_FALSE(state->pytanie());
    EXPECT_TRUE(recycledBytes.isEmpty());
    EXPECT_EQ(state->trafieniaPlikow().size(), 1);
}

// A plain TEST, since etapZ is static and needs no state. The values tried are both ends of the
// range, 0 and 3, and the first ones outside it, 4 and -1.
TEST(OchronaEtap, ComesFromItsRawValueOnly)
{
    EXPECT_EQ(OchronaScreenState::etapZ(0), Etap::autostart);
    EXPECT_EQ(OchronaScreenState::etapZ(3), Etap::pliki);
    EXPECT_EQ(OchronaScreenState::etapZ(4), std::nullopt);
    EXPECT_EQ(OchronaScreenState::etapZ(-1), std::nullopt);
}
