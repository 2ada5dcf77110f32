#include "Services/Protection/SkanerRegul.h"

#include "Platform/Paths.h"
#include "Services/Core/ContentReader.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"
#include "Services/Protection/PulaSkanerow.h"
#include "Services/Protection/SilnikRegul.h"
#include "Services/Protection/ZakresSkanu.h"

#include <QElapsedTimer>

#include <algorithm>
#include <deque>
#include <memory>

namespace SkanerRegul
{

namespace
{

using FileWalk::WalkStep;

constexpr qint64 bajtowNaPoczatek = 8;
constexpr qint64 coSkanowanych = 25;
constexpr qint64 coPominietych = 250;
// Files handed to the scanners and not yet scanned, beyond one each: enough that no scanner
// waits for the walk, few enough to bound the descriptors held open.
constexpr int zapasNaWatek = 2;
// What the entries waiting to be counted in their turn may hold (their paths and records).
// Scans finish in any order, so one long file keeps the others scanning past it for as long
// as this lasts; the walk then waits for that file, and runs ahead by a bounded stretch.
constexpr qint64 najwiecejBajtowWKolejce = 4LL << 20;

WynikSkanuRegul niedostepny(const QElapsedTimer& zegar, const QString& powod)
{
    WynikSkanuRegul wynik;
    wynik.czasSekund = double(zegar.nsecsElapsed()) / 1e9;
    wynik.powodNiedostepnosci = powod;
    return wynik;
}

SilnikRegul::Reguly* skompiluj(SilnikRegul& silnik, const QString& tekst)
{
    SilnikRegul::Kompilator* kompilator = nullptr;
    if (silnik.utworzKompilator(&kompilator) != 0 || !kompilator)
        return nullptr;
    if (silnik.dodajZrodlo(kompilator, tekst.toUtf8().constData()) != 0) {
        silnik.zniszczKompilator(kompilator);
        return nullptr;
    }
    SilnikRegul::Reguly* reguly = silnik.zbudujReguly(kompilator);
    silnik.zniszczKompilator(kompilator);
    return reguly;
}

// The roots of a check for a home folder: the scope's, the system's below the system root.
QStringList korzenieDla(const QString& dom)
{
    const Platform::Paths& paths = Platform::paths();
    const QString domMac = paths.withoutSystemRoot(dom);
    const QString prefiksDomu = (domMac.endsWith(u'/') ? domMac.chopped(1) : domMac) + u'/';
    const QString prawdziwyDom = dom.endsWith(u'/') ? dom.chopped(1) : dom;
    QStringList korzenie;
    for (const QString& korzen : ZakresSkanu::katalogiDoSkanu(domMac)) {
        korzenie << (korzen.startsWith(prefiksDomu)
                ? prawdziwyDom + korzen.sliced(prefiksDomu.size() - 1)
                : paths.system(korzen));
    }
    return korzenie;
}

// One file looked at, waiting for its turn to be counted: skipped, or handed to a scanner.
struct Kolejny {
    std::unique_ptr<PulaSkanerow::Plik> plik;
    QByteArray sciezka;

    qint64 bajtow() const
    {
        return qint64(sizeof(Kolejny)) + (plik ? qint64(sizeof(PulaSkanerow::Plik)) : 0)
            + sciezka.size();
    }
};

// What one run keeps while it walks: the counters and the hits. The scans run on the pool's
// threads and finish in any order, but every file is counted here, on the walking thread and
// in walk order, so the hits, the counts and the progress steps come out as a walk scanning
// file by file gives them.
class Przebieg
{
public:
    Przebieg(PulaSkanerow& pula, const std::function<bool()>& przerwij,
        const std::function<void(qint64)>& postep)
        : pula_(pula)
        , przerwij_(przerwij)
        , postep_(postep)
        , wLocie_(std::size_t(pula.watkow()) * (1 + zapasNaWatek))
    {
    }

    // False when a stop is asked for before the root; one asked for inside it ends only the
    // root, and the question before the next one ends the walk.
    bool przejdz(const QString& korzen, const FileWalk::WalkOptions& bazowe)
    {
        if (przerwij_ && przerwij_())
            return false;
        const Platform::Paths& paths = Platform::paths();
        const QString korzenMac = paths.withoutSystemRoot(korzen);
        const QByteArray surowy = FileWalk::RawPath::fromText(korzen);
        const TCCPromptGuard::ProtectedBelow chronione(surowy);
        FileWalk::WalkOptions opcje = bazowe;
        opcje.leaveOut = [&chronione](QByteArrayView sciezka) {
            const qsizetype ukosnik = sciezka.lastIndexOf('/');
            return sciezka.sliced(ukosnik + 1).startsWith('.') || chronione.contains(sciezka);
        };
        FileWalk::walk(
            surowy, FileWalk::RootLink::refuse, opcje, [&](const FileWalk::WalkEntry& wpis) {
                if (przerwij_ && przerwij_())
                    return WalkStep::stop;
                return odwiedz(wpis, paths, korzenMac);
            });
        return true;
    }

    // Every file handed over is counted, a stop or not: no scan is cut off halfway.
    void wypelnij(WynikSkanuRegul& wynik)
    {
        while (!kolejka_.empty())
            policzPierwszy();
        wynik.plikowSprawdzonych = sprawdzonych_;
        wynik.plikowPominietych = pominietych_;
        wynik.bajtowSprawdzonych = bajtow_;
        wynik.trafienia = std::move(trafienia_);
    }

private:
    WalkStep odwiedz(
        const FileWalk::WalkEntry& wpis, const Platform::Paths& paths, const QString& korzenMac)
    {
        const QString sciezkaMac = paths.withoutSystemRoot(QString::fromUtf8(wpis.path));
        const bool katalog = wpis.facts.isDirectory;
        if (katalog ? ZakresSkanu::pomijamyKatalog(sciezkaMac) : ZakresSkanu::pomijamy(sciezkaMac))
            return WalkStep::skipDescendants;
        if (ZakresSkanu::zaGleboko(sciezkaMac, korzenMac))
            return WalkStep::skipDescendants;
        if (!wpis.facts.readable || !wpis.facts.isRegular)
            return WalkStep::next;
        // The name ends where the path does, with the path's NUL.
        Platform::Descriptor deskryptor = ContentReader::openAt(wpis.folder, wpis.name.data());
        if (!deskryptor)
            return WalkStep::next;
        const qint64 rozmiar = wpis.facts.logicalSize;
        char poczatek[bajtowNaPoczatek];
        const qint64 przeczytane
            = ContentReader::readFull(deskryptor.get(), poczatek, bajtowNaPoczatek, QByteArray());
        const bool zlecony = ZakresSkanu::wartoSkanowac(
            sciezkaMac, QByteArrayView(poczatek, std::max<qint64>(przeczytane, 0)), rozmiar);
        if (!zlecony) {
            dodaj({});
        } else {
            if (przeczytane < 0)
                return WalkStep::next;
            auto plik = std::make_unique<PulaSkanerow::Plik>();
            plik->deskryptor = std::move(deskryptor);
            plik->rozmiar = rozmiar;
            pula_.zlec(*plik);
            dodaj({ std::move(plik), wpis.rawPath() });
        }
        policzGotowe();
        while (bajtowWKolejce_ > najwiecejBajtowWKolejce)
            policzPierwszy();
        if (zlecony) {
            pula_.czekajNaMiejsce(wLocie_);
            policzGotowe();
        }
        return WalkStep::next;
    }

    void dodaj(Kolejny kolejny)
    {
        bajtowWKolejce_ += kolejny.bajtow();
        kolejka_.push_back(std::move(kolejny));
    }

    // Counts the files at the front whose turn has come without waiting.
    void policzGotowe()
    {
        while (
            !kolejka_.empty() && (!kolejka_.front().plik || pula_.gotowy(*kolejka_.front().plik)))
            policzPierwszy();
    }

    // Counts the file at the front, once its scan is done.
    void policzPierwszy()
    {
        Kolejny kolejny = std::move(kolejka_.front());
        kolejka_.pop_front();
        bajtowWKolejce_ -= kolejny.bajtow();
        if (!kolejny.plik) {
            ++pominietych_;
            zglos(coPominietych);
            return;
        }
        pula_.czekaj(*kolejny.plik);
        // A file the rules could not scan was not checked, whatever the listing said.
        if (!kolejny.plik->przeskanowany)
            return;
        if (!kolejny.plik->reguly.isEmpty()) {
            const QString tekst = FileWalk::RawPath::display(kolejny.sciezka);
            for (const QString& nazwa : std::as_const(kolejny.plik->reguly))
                trafienia_.append({ tekst, nazwa, kolejny.sciezka });
        }
        ++sprawdzonych_;
        bajtow_ += kolejny.plik->rozmiar;
        zglos(coSkanowanych);
    }

    void zglos(qint64 co)
    {
        const qint64 suma = sprawdzonych_ + pominietych_;
        if (suma % co == 0 && postep_)
            postep_(suma);
    }

    PulaSkanerow& pula_;
    const std::function<bool()>& przerwij_;
    const std::function<void(qint64)>& postep_;
    const std::size_t wLocie_;
    std::deque<Kolejny> kolejka_;
    qint64 bajtowWKolejce_ = 0;
    qint64 sprawdzonych_ = 0;
    qint64 pominietych_ = 0;
    qint64 bajtow_ = 0;
    QList<TrafienieRegul> trafienia_;
};

} // namespace

WynikSkanuRegul skanuj(const std::optional<QString>& katalogDomowy,
    const std::optional<QStringList>& katalogi, const std::function<bool()>& przerwij,
    const std::function<void(qint64)>& postep, const Opcje& opcje)
{
    QElapsedTimer zegar;
    zegar.start();
    SilnikRegul& silnik = opcje.silnik ? *opcje.silnik : SilnikRegul::libyara();

    const auto zrodlo = opcje.znajdzZrodlo ? opcje.znajdzZrodlo() : RegulyXProtect::znajdz();
    if (!zrodlo)
        return niedostepny(zegar, QStringLiteral("Nie znalazłem reguł Apple na tym Macu."));
    const auto tekst = RegulyXProtect::tekstReguly(zrodlo->sciezkaRegul);
    if (!tekst)
        return niedostepny(zegar, QStringLiteral("Nie mogę odczytać reguł Apple."));
    SilnikRegul::Reguly* reguly = skompiluj(silnik, *tekst);
    if (!reguly)
        return niedostepny(zegar, QStringLiteral("Reguły Apple nie dały się wczytać."));
    std::unique_ptr<PulaSkanerow> pula
        = PulaSkanerow::utworz(silnik, reguly, PulaSkanerow::watkowDlaRuny());
    if (!pula) {
        silnik.zniszczReguly(reguly);
        return niedostepny(zegar, QStringLiteral("Silnik reguł się nie uruchomił."));
    }

    const QString dom = katalogDomowy.value_or(Platform::paths().home());
    const QStringList korzenie = katalogi ? *katalogi : korzenieDla(dom);
    FileWalk::WalkOptions opcjeSpaceru;
    opcjeSpaceru.readFacts = opcje.readFacts;
    WynikSkanuRegul wynik;
    {
        Przebieg przebieg(*pula, przerwij, postep);
        for (const QString& korzen : korzenie) {
            if (!przebieg.przejdz(korzen, opcjeSpaceru))
                break;
        }
        przebieg.wypelnij(wynik);
    }
    wynik.czasSekund = double(zegar.nsecsElapsed()) / 1e9;
    pula.reset();
    silnik.zniszczReguly(reguly);
    wynik.dostepny = true;
    wynik.regul = zrodlo->regul;
    wynik.wersjaRegul = zrodlo->wersja;
    return wynik;
}

} // namespace SkanerRegul
