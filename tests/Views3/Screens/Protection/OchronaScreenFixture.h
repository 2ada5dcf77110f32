#pragma once

#include "DesignSystem3/Overlays/OV3ToastCenter.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Services/Startup/StartupOwnerResolver.h"
#include "Views3/Screens/Protection/OchronaScreenState.h"
#include "support/FakeAccessibility.h"
#include "support/FakeClock.h"
#include "support/MacHomeBuilder.h"
#include "support/ManualScheduler.h"
#include "support/ScopedTestSettings.h"
#include "support/ShownToasts.h"
#include "support/StartupItems.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

// The protection screen's state over checkers the test sets up: the startup listing waits
// until the test finishes it (or comes finished), the other checkers answer on the state's
// pool with what the test put in, the moves and switches answer as the test says. The
// trust list, the toast centre, the clock and Reduce Motion are the test's own.
class OchronaScreenFixture : public ::testing::Test
{
protected:
    using Items = StartupManager::Items;
    using RozszerzenieChromium = OchronaScreenState::RozszerzenieChromium;

    MacHomeBuilder mac;
    Platform::ScopedSeam<Platform::Paths> pathsSeam { mac.paths() };
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    Platform::ScopedSeam<Platform::Accessibility> motion { accessibility };
    ScopedTestSettings settings;
    ListaZaufanych zaufane { &*settings };
    FakeClock clock;
    std::shared_ptr<ManualScheduler> scheduler = std::make_shared<ManualScheduler>();
    OV3ToastCenter toasts { scheduler };
    QThreadPool pool;
    std::unique_ptr<StartupOwnerResolver> owners;

    // What the checkers answer; read on the pool during a run.
    bool readyListing = false;
    Items listing;
    std::deque<std::shared_ptr<QPromise<Items>>> listings;
    RaportSledzenia raport;
    RozszerzeniaSafari::Znalezione safari;
    RozszerzeniaSkaner::Znalezione chromium;
    QList<RozszerzeniaSkaner::Nieprzeczytany> nieprzeczytane;
    QList<SladSieciowy> slady;
    SladyReklamowe::OdczytHosts odczytHosts = SladyReklamowe::OdczytHosts::caly;
    // Whether the system can list Safari's extensions and tell the network settings.
    std::atomic<bool> safariDostepne = true;
    bool uslugiDostepne = true;
    WynikSkanuRegul wynikSkanu = dostepnyWynik({});
    // In place of the scan when set.
    std::function<WynikSkanuRegul(
        const OchronaScreenState::Przerwij&, const OchronaScreenState::Postep&)>
        skan;
    std::atomic<int> skanow = 0;

    std::mutex mutex;
    QStringList programQueries;
    QHash<QString, QString> programs;

    // Moves and switches: answered at once with the result of the list's front (true and
    // success when it is empty), recorded in order. The moves are made by the run, on a pool
    // of the test's; each takes the guard while it reads or writes these.
    std::mutex movesGuard;
    QList<QByteArray> recycledBytes;
    QList<bool> recycleResults;
    // Moves wait for the test instead, each until answerHeld() names it.
    bool holdMoves = false;
    std::deque<std::pair<QByteArray, std::shared_ptr<QPromise<bool>>>> heldMoves;
    QThreadPool movesPool;
    TrashRun kosz { QStringLiteral("protection"), QStringLiteral("protection"),
        { .overlapping = true, .pool = &movesPool } };
    QList<std::pair<QString, bool>> toggles;
    QList<StartupToggleResult> toggleResults;

    std::unique_ptr<OchronaScreenState> state;

    void SetUp() override
    {
        pool.setMaxThreadCount(2);
        movesPool.setMaxThreadCount(2);
        owners = std::make_unique<StartupOwnerResolver>(*mac.paths());
        state = std::make_unique<OchronaScreenState>(services());
    }
    void TearDown() override
    {
        state.reset();
        pool.waitForDone();
        movesPool.waitForDone();
        QCoreApplication::processEvents();
    }

    OchronaScreenState::Services services()
    {
        OchronaScreenState::Services s;
        s.listaAutostartu = [this] {
            if (readyListing)
                return QtFuture::makeReadyFuture(listing);
            auto promise = std::make_shared<QPromise<Items>>();
            promise->start();
            listings.push_back(promise);
            return promise->future();
        };
        s.sledzenie = [this] { return raport; };
        s.rozszerzeniaSafari = [this] { return safari; };
        s.rozszerzenia = [this] { return RozszerzeniaSkaner::Wynik { chromium, nieprzeczytane }; };
        s.sladySieci = [this](const ListaZaufanych&) {
            return SladyReklamowe::WynikSladow { slady, odczytHosts };
        };
        s.safariDostepne = [this] { return safariDostepne.load(); };
        s.uslugiSieciDostepne = [this] { return uslugiDostepne; };
        s.skanujPliki = [this](const OchronaScreenState::Przerwij& przerwij,
                            const OchronaScreenState::Postep& postep) {
            ++skanow;
            return skan ? skan(przerwij, postep) : wynikSkanu;
        };
        s.doKosza = [this](const QByteArray& path) -> Platform::TrashResult {
            std::optional<QFuture<bool>> held;
            bool moved = true;
            {
                const std::lock_guard lock(movesGuard);
                recycledBytes.append(path);
                if (holdMoves) {
                    auto promise = std::make_shared<QPromise<bool>>();
                    promise->start();
                    heldMoves.emplace_back(path, promise);
                    held = promise->future();
                } else if (!recycleResults.isEmpty()) {
                    moved = recycleResults.takeFirst();
                }
            }
            if (held) {
                held->waitForFinished();
                moved = held->result();
            }
            if (!moved)
                return { std::nullopt, QStringLiteral("Operation not permitted") };
            const QByteArray trashed = "/Trash/" + path.mid(path.lastIndexOf('/') + 1);
            return { QString::fromUtf8(trashed), {}, trashed };
        };
        s.kosz = &kosz;
        s.toggle = [this](const StartupItem& item, bool enable) {
            toggles.append({ item.filePath(), enable });
            return QtFuture::makeReadyFuture(toggleResults.isEmpty()
                    ? StartupToggleResult::success()
                    : toggleResults.takeFirst());
        };
        s.program = [this](const QString& identyfikator) -> std::optional<QString> {
            const std::lock_guard lock(mutex);
            programQueries.append(identyfikator);
            const auto found = programs.constFind(identyfikator);
            if (found == programs.cend())
                return std::nullopt;
            return *found;
        };
        s.owners = owners.get();
        s.zaufane = &zaufane;
        s.clock = &clock;
        s.pool = &pool;
        s.toasts = &toasts;
        return s;
    }

    static WynikSkanuRegul dostepnyWynik(QList<TrafienieRegul> trafienia)
    {
        WynikSkanuRegul wynik;
        wynik.dostepny = true;
        wynik.plikowSprawdzonych = 10;
        wynik.plikowPominietych = 4;
        wynik.trafienia = std::move(trafienia);
        return wynik;
    }
    static TrafienieRegul hit(const QString& path, const QString& rule = QStringLiteral("MACOS.X"))
    {
        return { path, rule, path.toUtf8() };
    }
    static std::shared_ptr<StartupItem> startupItem(
        const QString& path, std::optional<OcenaPersystencji> ocena, bool enabled = true)
    {
        return StartupItems::make({ .name = QFileInfo(path).completeBaseName(),
            .displayName = QFileInfo(path).completeBaseName(),
            .filePath = path,
            .enabled = enabled,
            .ocena = std::move(ocena) });
    }
    static OcenaPersystencji ocena(int punkty, const QString& kod = QStringLiteral("znak"),
        const QString& plakietka = QStringLiteral("Znak"))
    {
        PersistenceUstalenie ustalenie { kod, plakietka, QStringLiteral("opis"),
            QStringLiteral("Zalecenie ") + kod, punkty };
        return ocenaZUstalen({ ustalenie });
    }
    static SladSieciowy hostsEntry(const QString& host, int punkty, qint64 line = 1)
    {
        SladSieciowy slad;
        slad.rodzaj = SladSieciowy::Rodzaj::wpisHosts;
        slad.szczegol = host;
        slad.numerLinii = line;
        slad.ustalenie = { QStringLiteral("hosts"), QStringLiteral("Hosts"), QStringLiteral("o"),
            QStringLiteral("Zalecenie hosts"), punkty };
        return slad;
    }
    static RozszerzenieChromium chromiumExtension(
        const QString& id, const QString& browser, int punkty)
    {
        RozszerzenieFakty fakty;
        fakty.id = id;
        fakty.nazwa = QStringLiteral("Dodatek ") + id;
        fakty.przegladarka = browser;
        fakty.profil = QStringLiteral("Default");
        return { fakty, ocena(punkty) };
    }
    static OchronaScreenState::RozszerzenieSafariOcenione safariExtension(
        const QString& id, const QString& program, int punkty)
    {
        return { { id, QStringLiteral("Safari ") + id, program + QStringLiteral("/x.appex"),
                     program },
            ocena(punkty) };
    }

    // Lets the checkers and the moves answer and their answers arrive, with no listing left
    // waiting; a move the test holds goes on waiting.
    void settle()
    {
        for (int i = 0; i < 12; ++i) {
            pool.waitForDone();
            if (!holdMoves)
                movesPool.waitForDone();
            QCoreApplication::processEvents();
        }
    }
    // Until this many moves wait for the test.
    void waitForHeldMoves(std::size_t count)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const std::lock_guard lock(movesGuard);
                return heldMoves.size() >= count;
            },
            60'000));
    }
    // The held move of this item ends as `moved` says.
    void answerHeld(const QString& path, bool moved)
    {
        const std::lock_guard lock(movesGuard);
        const auto held = std::ranges::find(heldMoves, QFile::encodeName(path),
            &std::pair<QByteArray, std::shared_ptr<QPromise<bool>>>::first);
        ASSERT_NE(held, heldMoves.end()) << path.toStdString();
        held->second->addResult(moved);
        held->second->finish();
    }
    // `thenSettle` false for a run whose scan waits for the test.
    void finishListing(Items items, bool thenSettle = true)
    {
        ASSERT_FALSE(listings.empty());
        auto promise = listings.front();
        listings.pop_front();
        promise->addResult(std::move(items));
        promise->finish();
        if (thenSettle)
            settle();
    }
    // A whole run over what the fixture holds.
    void run(Items items = {})
    {
        state->sprawdzWszystko();
        settle();
        finishListing(std::move(items));
        settle();
    }
    QList<OV3ToastItem> shownToasts() { return drainToasts(toasts, *scheduler); }
};
