/*
 * Runs the four-stage protection check and keeps what each stage found for the views to read.
 * sprawdzWszystko resets the run and posts etap1; each stage marks itself as running, works off
 * the main thread and posts an answer that drops trusted items, stores its findings and starts the
 * next stage. After a stop, or after the file stage, the answer goes to koniec instead, which
 * settles the stage table, switches to the result phase and may ask about harmful files. The lists
 * and the table are touched only on the main thread, so they need no lock: workers get copies of
 * the service functions, and the file scan also shares a stop token and an atomic counter.
 */
#include "Views3/Screens/Protection/OchronaScreenState.h"

#include "Services/Protection/RegulyOchrony.h"

#include "DesignSystem3/Motion/OV3Motion.h"
#include "Foundation/MainThread.h"
#include "Foundation/OV3Format.h"
#include "Foundation/OV3PluralForm.h"
#include "Foundation/OutsideName.h"
#include "Foundation/WorkerPool.h"
#include "Platform/Workspace.h"
#include "Services/Core/FileOperations.h"
#include "Services/Protection/ListaZaufanych.h"
#include "Services/Protection/SkanerRegul.h"
#include "Services/Protection/SladyReklamowe.h"
#include "Services/Protection/SledzenieSafari.h"
#include "Services/Startup/StartupOwnerResolver.h"

#include <QFileInfo>
#include <QSet>
#include <QThreadPool>

#include <algorithm>

namespace
{

const QString przerwane = QStringLiteral("Przerwane");
const QString nieSprawdzone = QStringLiteral("Nie udało się sprawdzić");
const QString bezSafari
    = QStringLiteral("Nie sprawdzono rozszerzeń Safari: ten system nie podaje ich listy.");
const QString bezUslugSieci
    = QStringLiteral("Sprawdzono tylko plik hosts: ten system nie podaje ustawień proxy i DNS.");

// What the browser stage could not check: Safari's extensions where the system does not list
// them, and the profiles whose settings could not be read.
QString niesprawdzonePrzegladarki(
    bool safari, const QList<RozszerzeniaSkaner::Nieprzeczytany>& nieprzeczytane)
{
    // Each part is a whole sentence, so a space is enough to join them. With nothing to report the
    // result is empty, which wszystkoSprawdzone takes to mean the stage was checked in full.
    QStringList czesci;
    if (!safari)
        czesci << bezSafari;
    // A single unread profile is named, with direction controls in its name made visible because
    // the name comes from outside. Two or more are only counted, and none adds no sentence.
    if (nieprzeczytane.size() == 1)
        czesci << QStringLiteral("Nie sprawdzono rozszerzeń profilu ")
                + nieprzeczytane.first().przegladarka + QStringLiteral(" „")
                + OutsideName::withVisibleDirectionControls(nieprzeczytane.first().profil)
                + QStringLiteral("”: nie udało się odczytać jego ustawień.");
    else if (nieprzeczytane.size() > 1)
        czesci << QStringLiteral("Nie sprawdzono rozszerzeń w ")
                + OV3::Format::count(nieprzeczytane.size())
                + QStringLiteral(" profilach przeglądarek: nie udało się odczytać ich ustawień.");
    return czesci.join(u' ');
}

// What the network stage could not check: the services' settings where the system does not
// tell them, and the part of the hosts file that could not be read.
QString niesprawdzoneSieci(bool uslugi, SladyReklamowe::OdczytHosts hosts)
{
    using Odczyt = SladyReklamowe::OdczytHosts;
    const QString powodCzesci = QStringLiteral("jest za duży albo ma za długie wiersze");
    // Of the six combinations, only a fully read hosts file with the services available gives an
    // empty text. The case that read nothing leaves the switch for the return below it.
    switch (hosts) {
    case Odczyt::caly:
        return uslugi ? QString() : bezUslugSieci;
    case Odczyt::czesc:
        return uslugi ? QStringLiteral("Nie sprawdzono całego pliku hosts: ") + powodCzesci + u'.'
                      : QStringLiteral("Sprawdzono tylko część pliku hosts: ") + powodCzesci
                + QStringLiteral(". Ten system nie podaje ustawień proxy i DNS.");
    case Odczyt::zaden:
        break;
    }
    return uslugi ? QStringLiteral("Nie sprawdzono pliku hosts: nie udało się go odczytać.")
                  : QStringLiteral("Nie udało się sprawdzić: nie da się odczytać pliku hosts, a "
                                   "ten system nie podaje ustawień proxy i DNS.");
}

// Highest points first; equal points keep the checker's order.
template <typename T, typename Punkty> void sortujOdNajwyzszych(QList<T>& lista, Punkty punkty)
{
    // The comparison must stay strict for the sort to be valid. Points 5, 9, 5 become 9, 5, 5,
    // with the 5 that came first still ahead of the other.
    std::ranges::stable_sort(lista, [&](const T& a, const T& b) { return punkty(a) > punkty(b); });
}

// What stage 2 reads off the main thread, in one go.
struct Przegladarki {
    RaportSledzenia raport;
    RozszerzeniaSafari::Znalezione safari;
    RozszerzeniaSkaner::Znalezione chromium;
    QList<RozszerzeniaSkaner::Nieprzeczytany> nieprzeczytane;
    // Holds just the browsers the state had not looked up before. An empty value records a lookup
    // that gave no application, so it is not repeated by the next check.
    QHash<QString, std::optional<QString>> programy;
    bool safariDostepne = true;
};

} // namespace

// Fills each empty function and null pointer used by the stages with the application's own, so the
// code below calls them without testing. A caller can replace any one of them and leave the rest.
OchronaScreenState::OchronaScreenState(Services services, QObject* parent)
    : QObject(parent)
    , services_(std::move(services))
{
    if (!services_.listaAutostartu)
        services_.listaAutostartu = &StartupManager::list;
    if (!services_.sledzenie)
        services_.sledzenie = [] { return SledzenieSafari::raport(); };
    if (!services_.rozszerzeniaSafari)
        services_.rozszerzeniaSafari = &RozszerzeniaSafari::znajdz;
    if (!services_.rozszerzenia)
        services_.rozszerzenia = &RozszerzeniaSkaner::znajdzZPominietymi;
    if (!services_.sladySieci)
        services_.sladySieci = [](const ListaZaufanych& zaufane) {
            return SladyReklamowe::sprawdzZOdczytem(false, zaufane);
        };
    if (!services_.safariDostepne)
        services_.safariDostepne = &RozszerzeniaSafari::listaDostepna;
    if (!services_.uslugiSieciDostepne)
        services_.uslugiSieciDostepne = &SladyReklamowe::uslugiDostepne;
    if (!services_.skanujPliki)
        services_.skanujPliki = [](const Przerwij& przerwij, const Postep& postep) {
            return SkanerRegul::skanuj(std::nullopt, std::nullopt, przerwij, postep);
        };
    if (!services_.doKosza)
        services_.doKosza = &FileOperations::moveToTrashOrAsAdministrator;
    // The static is made by the first state that comes without a run, and later ones share it. It
    // is not deleted here, so it outlives the state that created it.
    if (!services_.kosz) {
        // The protection screen keeps no journal, and its moves write no line of their own.
        static TrashRun* const kosz = new TrashRun(
            QStringLiteral("protection"), QStringLiteral("protection"), { .overlapping = true });
        services_.kosz = kosz;
    }
    if (!services_.toggle)
        services_.toggle = &StartupManager::toggle;
    if (!services_.program)
        services_.program = [](const QString& identyfikator) {
            return Platform::workspace().applicationPath(identyfikator);
        };
    if (!services_.owners)
        services_.owners = &StartupOwnerResolver::shared();
    if (!services_.zaufane)
        services_.zaufane = &ListaZaufanych::shared();
    if (!services_.clock)
        services_.clock = &Clock::system();
    if (!services_.pool)
        services_.pool = &WorkerPool::named(QStringLiteral("protection-checks"), {});
}

// The worker holds its own reference to the token, so it can still read the cancellation once this
// object is gone.
OchronaScreenState::~OchronaScreenState()
{
    // The file scan ends at its next entry; its answer finds no screen.
    zatrzymanie_->cancel();
}

// Compares with the known stages instead of casting the number, so no invalid Etap can arise: 2
// gives siec, while 4 or -1 gives nothing.
std::optional<OchronaScreenState::Etap> OchronaScreenState::etapZ(int wartosc)
{
    for (const Etap etap : etapy) {
        if (static_cast<int>(etap) == wartosc)
            return etap;
    }
    return std::nullopt;
}

OchronaScreenState::StanEtapu OchronaScreenState::stan(Etap etap) const
{
    return stany_.value(etap, StanEtapu::czeka());
}

qint64 OchronaScreenState::znaleziska() const
{
    return pozycjeAutostartu_.size() + rozszerzenia_.size() + rozszerzeniaSafari_.size()
        + sladySieci_.size() + trafieniaPlikow_.size();
}

// A finished stage with a note about an unchecked part counts as not checked. A hosts file read
// only in part therefore makes this false even when all the lists are empty.
bool OchronaScreenState::wszystkoSprawdzone() const
{
    return std::ranges::all_of(etapy, [this](Etap etap) {
        const StanEtapu s = stan(etap);
        return s.rodzaj == StanEtapu::Rodzaj::gotowe && s.niesprawdzone.isEmpty();
    });
}

// Only reads the cache. An empty answer means either that stage 2 has not looked the browser up or
// that it found no application for it.
std::optional<QString> OchronaScreenState::programPrzegladarki(const QString& przegladarka) const
{
    return programyPrzegladarek_.value(przegladarka, std::nullopt);
}

// Runs work on the pool and hands its result to then on the main thread. The work must use only
// what it captured by value, because the state may be destroyed while it runs; self is tested and
// used on the main thread alone.
template <typename T, typename Work, typename Then>
void OchronaScreenState::naPuli(Work work, Then then)
{
    // The answer is always posted, and dropped when the screen has gone meanwhile.
    QPointer<OchronaScreenState> self(this);
    services_.pool->start([self, work = std::move(work), then = std::move(then)]() mutable {
        T wynik = work();
        onMainThread([self, then = std::move(then), wynik = std::move(wynik)]() mutable {
            if (self)
                then(*self, std::move(wynik));
        });
    });
}

// The animation is chosen before the signals go out, because a view that reacts to fazaChanged
// reads animacjaFazy for this very change.
void OchronaScreenState::ustawFaze(Faza faza)
{
    faza_ = faza;
    if (OV3Motion::reduceMotion())
        animacjaFazy_.reset();
    else
        animacjaFazy_ = faza == Faza::wynik ? OV3Spring { 0.55, 0.75 } : OV3Spring { 0.5, 0.8 };
    Q_EMIT fazaChanged();
    Q_EMIT changed();
}

void OchronaScreenState::sprawdzWszystko()
{
    // A second start would run two chains of stages writing to the same lists and table.
    if (faza_ == Faza::sprawdzanie)
        return;
    przerwano_ = false;
    zatrzymanie_ = std::make_shared<CancellationToken>();
    postepSkanu_ = std::make_shared<std::atomic<qint64>>(0);
    // Stages 1 and 2 add the flagged items they leave out as trusted.
    pominietych_ = 0;
    stany_.clear();
    ustawFaze(Faza::sprawdzanie);
    QPointer<OchronaScreenState> self(this);
    // A stop that arrives before this turn does not prevent stage 1: it still runs, and its answer
    // then goes to koniec.
    onMainThread([self] {
        if (self)
            self->etap1();
    });
}

// Only raises the flag and cancels the token; the phase changes when the running stage answers.
// The file scan is the one stage given the token, so the others finish their work first. A stop
// during stage 2 keeps its findings and leaves stages 3 and 4 out.
void OchronaScreenState::przerwij()
{
    if (faza_ != Faza::sprawdzanie)
        return;
    przerwano_ = true;
    zatrzymanie_->cancel();
    Q_EMIT changed();
}

void OchronaScreenState::setPokazOpis(bool pokaz)
{
    if (pokazOpis_ == pokaz)
        return;
    pokazOpis_ = pokaz;
    Q_EMIT changed();
}

// The startup list arrives as a future, so this stage chains onto it rather than using naPuli. The
// rules are the same: the continuation works on the pool without touching the state, then posts
// the answer to the main thread.
void OchronaScreenState::etap1()
{
    stany_[Etap::autostart] = StanEtapu::trwa();
    Q_EMIT changed();
    QPointer<OchronaScreenState> self(this);
    StartupOwnerResolver* owners = services_.owners;
    // Each candidate's owner is looked up before the list is shown (the lookup blocks while
    // its index builds), so a row only reads the resolver's cache.
    services_.listaAutostartu().then(services_.pool, [self, owners](StartupManager::Items items) {
        for (const auto& item : std::as_const(items)) {
            if (item->ocena() && item->ocena()->poziom != PoziomUwagi::czysty)
                owners->appPath(*item);
        }
        onMainThread([self, items = std::move(items)] {
            if (!self)
                return;
            OchronaScreenState& state = *self;
            state.sprawdzonoAutostartu_ = items.size();
            // Counts the flagged entries before trust is considered. With 40 entries, 3 of them
            // flagged and 1 of those trusted, 40 are reported as checked, 2 are listed and
            // pominietych_ grows by 1.
            qsizetype kandydatow = 0;
            QList<PozycjaAutostartu> pozycje;
            for (const auto& item : items) {
                if (!item->ocena() || item->ocena()->poziom == PoziomUwagi::czysty)
                    continue;
                ++kandydatow;
                if (!state.zaufane().zaufany(item->filePath()))
                    pozycje.append({ item, *item->ocena() });
            }
            sortujOdNajwyzszych(
                pozycje, [](const PozycjaAutostartu& p) { return p.second.punkty; });
            state.pozycjeAutostartu_ = std::move(pozycje);
            // Uses the stored list, as pozycje has just been moved from.
            state.pominietych_ += kandydatow - state.pozycjeAutostartu_.size();
            state.stany_[Etap::autostart] = StanEtapu::gotowe(state.pozycjeAutostartu_.size());
            Q_EMIT state.listyChanged();
            // Tested after the findings are stored, so a stopped check still shows what this stage
            // found.
            if (state.przerwano_)
                state.koniec();
            else
                state.etap2();
        });
    });
}

void OchronaScreenState::etap2()
{
    stany_[Etap::przegladarki] = StanEtapu::trwa();
    Q_EMIT changed();
    // The worker gets copies of the services and the known browsers, since it may outlast the
    // state.
    const Services s = services_;
    const QHash<QString, std::optional<QString>> znane = programyPrzegladarek_;
    naPuli<Przegladarki>(
        [s, znane] {
            Przegladarki wynik;
            wynik.raport = s.sledzenie();
            wynik.safariDostepne = s.safariDostepne();
            wynik.safari = s.rozszerzeniaSafari();
            RozszerzeniaSkaner::Wynik chromium = s.rozszerzenia();
            wynik.chromium = std::move(chromium.znalezione);
            wynik.nieprzeczytane = std::move(chromium.nieprzeczytane);
            // Looks up each browser name once, skipping names known from an earlier check or
            // already met in this loop. Nine extensions from two browsers cost at most two
            // lookups.
            for (const auto& rozszerzenie : std::as_const(wynik.chromium)) {
                const QString& nazwa = rozszerzenie.fakty.przegladarka;
                if (znane.contains(nazwa) || wynik.programy.contains(nazwa))
                    continue;
                const auto identyfikator
                    = RegulyOchrony::identyfikatoryPrzegladarek().constFind(nazwa);
                // A browser missing from the table of identifiers is stored as having no
                // application, without a lookup.
                wynik.programy.insert(nazwa,
                    identyfikator == RegulyOchrony::identyfikatoryPrzegladarek().cend()
                        ? std::nullopt
                        : s.program(*identyfikator));
            }
            return wynik;
        },
        [](OchronaScreenState& state, Przegladarki wynik) {
            state.sledzenie_ = std::move(wynik.raport);
            // Must precede listyChanged, because the rows rebuilt on that signal read the
            // browser's application from this cache.
            state.programyPrzegladarek_.insert(wynik.programy);
            state.sprawdzonoRozszerzen_ = wynik.safari.size() + wynik.chromium.size();
            // Serves both kinds of extension, which keep their identifier in different fields,
            // hence the function passed in. Clean ones are left out of both the list and the
            // count: 5 suspicious with 2 trusted return 3 and add 2 to pominietych_.
            const auto przefiltruj = [&state](const auto& znalezione, auto identyfikator) {
                std::decay_t<decltype(znalezione)> zostaja;
                qsizetype podejrzanych = 0;
                for (const auto& para : znalezione) {
                    if (para.ocena.poziom == PoziomUwagi::czysty)
                        continue;
                    ++podejrzanych;
                    if (!state.zaufane().zaufany(
                            ListaZaufanych::kluczRozszerzenia(identyfikator(para.fakty))))
                        zostaja.append(para);
                }
                sortujOdNajwyzszych(zostaja, [](const auto& para) { return para.ocena.punkty; });
                state.pominietych_ += podejrzanych - zostaja.size();
                return zostaja;
            };
            state.rozszerzeniaSafari_ = przefiltruj(
                wynik.safari, [](const RozszerzenieSafari& f) { return f.identyfikator; });
            state.rozszerzenia_
                = przefiltruj(wynik.chromium, [](const RozszerzenieFakty& f) { return f.id; });
            state.stany_[Etap::przegladarki]
                = StanEtapu::gotowe(state.rozszerzenia_.size() + state.rozszerzeniaSafari_.size(),
                    niesprawdzonePrzegladarki(wynik.safariDostepne, wynik.nieprzeczytane));
            Q_EMIT state.listyChanged();
            if (state.przerwano_)
                state.koniec();
            else
                state.etap3();
        });
}

void OchronaScreenState::etap3()
{
    stany_[Etap::siec] = StanEtapu::trwa();
    Q_EMIT changed();
    const auto sladySieci = services_.sladySieci;
    ListaZaufanych* zaufane = services_.zaufane;
    // Read before the work is queued and carried by value to the answer, where it only decides the
    // note on what was not checked.
    const bool uslugi = services_.uslugiSieciDostepne();
    naPuli<SladyReklamowe::WynikSladow>([sladySieci, zaufane] { return sladySieci(*zaufane); },
        [uslugi](OchronaScreenState& state, SladyReklamowe::WynikSladow wynik) {
            const QString niesprawdzone = niesprawdzoneSieci(uslugi, wynik.hosts);
            QList<SladSieciowy> slady = std::move(wynik.slady);
            // The check leaves trusted traces out; the list may have changed since.
            slady.removeIf([&state](const SladSieciowy& s) {
                return state.zaufane().zaufany(s.kluczZaufania());
            });
            sortujOdNajwyzszych(slady, [](const SladSieciowy& s) { return s.ustalenie.punkty; });
            state.sladySieci_ = std::move(slady);
            state.stany_[Etap::siec] = StanEtapu::gotowe(state.sladySieci_.size(), niesprawdzone);
            Q_EMIT state.listyChanged();
            if (state.przerwano_)
                state.koniec();
            else
                state.etap4();
        });
}

void OchronaScreenState::etap4()
{
    stany_[Etap::pliki] = StanEtapu::trwa();
    postepPlikow_ = 0;
    Q_EMIT changed();
    // The scan reports every file; the screen copies the count only now and then.
    kopiarka_ = services_.clock->start(std::chrono::milliseconds(300), true, [this] {
        const qint64 postep = *postepSkanu_;
        if (postep == postepPlikow_)
            return;
        postepPlikow_ = postep;
        Q_EMIT changed();
    });
    const auto skanuj = services_.skanujPliki;
    // The scan holds the token and counter of this check by shared pointer. When the next check
    // replaces both members, this scan keeps its own pair.
    naPuli<WynikSkanuRegul>(
        [skanuj, zatrzymanie = zatrzymanie_, licznik = postepSkanu_] {
            return skanuj([zatrzymanie] { return zatrzymanie->isCancelled(); },
                [licznik](qint64 postep) { *licznik = postep; });
        },
        [](OchronaScreenState& state, WynikSkanuRegul wynik) {
            // The copying ends first, then the counter is read once more to include files scanned
            // since the last tick.
            state.kopiarka_.reset();
            state.postepPlikow_ = *state.postepSkanu_;
            QList<TrafienieRegul> trafienia;
            QSet<QString> wlasciciele;
            for (const TrafienieRegul& trafienie : std::as_const(wynik.trafienia)) {
                // Trust is tested on the hit's own path and before the bundle is marked as seen.
                // If a bundle has a trusted hit followed by another one, the second is still
                // listed.
                if (state.zaufane().zaufany(QStringLiteral("plik:") + trafienie.sciezka))
                    continue;
                // One finding per application bundle, the first the scanner reported.
                const QString wlasciciel = RegulyOchrony::sciezkaWlasciciela(trafienie.sciezka);
                if (wlasciciele.contains(wlasciciel))
                    continue;
                wlasciciele.insert(wlasciciel);
                trafienia.append(trafienie);
            }
            state.trafieniaPlikow_ = std::move(trafienia);
            // A scan that could not run is recorded as skipped with its reason, not as finished
            // with zero findings, so wszystkoSprawdzone stays false.
            state.stany_[Etap::pliki] = wynik.dostepny
                ? StanEtapu::gotowe(state.trafieniaPlikow_.size())
                : StanEtapu::pominiety(wynik.powodNiedostepnosci
                        ? nieSprawdzone + QStringLiteral(". ") + *wynik.powodNiedostepnosci
                        : nieSprawdzone);
            // Moved last, because the status above still reads its fields. The listed hits are
            // copies, so this result keeps the scanner's whole list, including trusted hits and
            // repeats within a bundle.
            state.wynikPlikow_ = std::move(wynik);
            Q_EMIT state.listyChanged();
            // The last stage ends the check whether or not it was stopped, so it does not test
            // przerwano_.
            state.koniec();
        });
}

// Gives every stage a final state. After a stop in stage 2, the first two keep their results,
// while siec and pliki, which have no entry yet, become skipped with the reason "Przerwane".
void OchronaScreenState::koniec()
{
    for (const Etap etap : etapy) {
        const auto jest = stany_.constFind(etap);
        // The iterator is not used after this assignment, which may insert an entry and invalidate
        // it.
        if (jest == stany_.cend() || jest->rodzaj == StanEtapu::Rodzaj::trwa)
            stany_[etap] = StanEtapu::pominiety(przerwane);
    }
    // The phase changes before the question is asked, so the question opens over the results.
    ustawFaze(Faza::wynik);
    if (!trafieniaPlikow_.isEmpty())
        zapytajOWszystkiePliki();
}

// Replaces an open question, whose action is then dropped without running.
void OchronaScreenState::zapytaj(Pytanie pytanie)
{
    pytanie_ = std::move(pytanie);
    Q_EMIT pytanieChanged();
    Q_EMIT changed();
}

void OchronaScreenState::potwierdzPytanie()
{
    if (!pytanie_)
        return;
    // The action is taken out and the question closed before it runs. Closing destroys the stored
    // question, and an action that asks a new one would otherwise have it closed straight away.
    const auto akcja = std::move(pytanie_->akcja);
    zamknijPytanie();
    if (akcja)
        akcja();
}

void OchronaScreenState::zamknijPytanie()
{
    // A repeated close, such as the alert closing after its button was confirmed, ends here
    // without signals.
    if (!pytanie_)
        return;
    pytanie_.reset();
    Q_EMIT pytanieChanged();
    Q_EMIT changed();
}

void OchronaScreenState::zapytajOWszystkiePliki()
{
    const qint64 n = trafieniaPlikow_.size();
    QStringList nazwy;
    // Names at most three findings, each by its owner's file name, so a hit deep inside an
    // application bundle appears as the bundle. Direction controls are made visible so that a name
    // cannot be shown in a misleading order.
    for (const TrafienieRegul& trafienie : trafieniaPlikow_.first(std::min<qint64>(n, 3)))
        nazwy.append(OutsideName::withVisibleDirectionControls(
            QFileInfo(RegulyOchrony::sciezkaWlasciciela(trafienie.sciezka)).fileName()));
    Pytanie pytanie;
    // One file has a title of its own, which is why the singular form passed below is empty.
    // Polish needs two plurals: 2 takes "szkodliwe pliki" and 5 takes "szkodliwych plików".
    pytanie.tytul = n == 1 ? QStringLiteral("Znalazłem szkodliwy plik")
                           : QStringLiteral("Znalazłem %1 %2")
                                 .arg(n)
                                 .arg(ov3PluralForm(n, {}, QStringLiteral("szkodliwe pliki"),
                                     QStringLiteral("szkodliwych plików")));
    // The limit of 4 goes with the three names above: three files are all named, while four give
    // three names and "i inne".
    pytanie.tresc = QStringLiteral("Apple rozpoznaje ")
        + (n == 1 ? QStringLiteral("go") : QStringLiteral("je"))
        + QStringLiteral(" jako szkodliwy program: ") + nazwy.join(QStringLiteral(", "))
        + (n >= 4 ? QStringLiteral(" i inne") : QString())
        + QStringLiteral(".\n\nPrzenieść do Kosza? Gdyby to jednak było coś potrzebnego, "
                         "przywrócisz to z Kosza.");
    pytanie.przycisk = QStringLiteral("Przenieś do Kosza");
    QPointer<OchronaScreenState> self(this);
    // The action holds only a guarded pointer and no list of files, so confirming does nothing if
    // the state has gone.
    pytanie.akcja = [self] {
        if (self)
            self->usunWszystkiePliki();
    };
    zapytaj(std::move(pytanie));
}
