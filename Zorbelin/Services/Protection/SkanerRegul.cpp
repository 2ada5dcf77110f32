#include "Services/Protection/SkanerRegul.h"

#include "Platform/Paths.h"
#include "Services/Core/ContentReader.h"
#include "Services/Core/TCCPromptGuard.h"
#include "Services/FileWalk/RawPath.h"
#include "Services/FileWalk/TreeWalk.h"
#include "Services/Protection/SilnikRegul.h"
#include "Services/Protection/ZakresSkanu.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstring>
#include <memory>

namespace SkanerRegul
{

namespace
{

using FileWalk::WalkStep;

constexpr qint64 bajtowNaPoczatek = 8;
constexpr qint64 coSkanowanych = 25;
constexpr qint64 coPominietych = 250;

// The rule names reported for the file being scanned.
struct Pudelko {
    QStringList nazwy;
};

struct Kontekst {
    SilnikRegul* silnik;
    Pudelko* pudelko;
};

void trafienie(const SilnikRegul::Regula* regula, void* kontekst)
{
    if (!regula || !kontekst)
        return;
    auto* doKogo = static_cast<Kontekst*>(kontekst);
    const char* wskaznik = nullptr;
    std::size_t dlugosc = 0;
    if (doKogo->silnik->identyfikatorReguly(regula, &wskaznik, &dlugosc) != 0 || !wskaznik)
        return;
    doKogo->pudelko->nazwy.append(QString::fromUtf8(wskaznik, qsizetype(dlugosc)));
}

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

// What one run keeps while it walks: the counters, the hits and the one read buffer.
class Przebieg
{
public:
    Przebieg(SilnikRegul& silnik, SilnikRegul::Skaner* skaner, Pudelko& pudelko,
        const std::function<bool()>& przerwij, const std::function<void(qint64)>& postep)
        : silnik_(silnik)
        , skaner_(skaner)
        , pudelko_(pudelko)
        , przerwij_(przerwij)
        , postep_(postep)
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

    void wypelnij(WynikSkanuRegul& wynik)
    {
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
        const Platform::Descriptor plik = ContentReader::openAt(wpis.folder, wpis.name.data());
        if (!plik)
            return WalkStep::next;
        const qint64 rozmiar = wpis.facts.logicalSize;
        const qint64 poczatek = ContentReader::readFull(
            plik.get(), bufor(bajtowNaPoczatek, 0), bajtowNaPoczatek, QByteArray());
        const qint64 pierwszych = std::max<qint64>(poczatek, 0);
        if (!ZakresSkanu::wartoSkanowac(
                sciezkaMac, QByteArrayView(bufor_.get(), pierwszych), rozmiar)) {
            ++pominietych_;
            zglos(coPominietych);
            return WalkStep::next;
        }
        if (poczatek < 0)
            return WalkStep::next;
        // The rest of the file, never beyond the size it was listed with.
        char* dane = bufor(rozmiar, pierwszych);
        qint64 przeczytane = std::min(pierwszych, rozmiar);
        if (pierwszych == bajtowNaPoczatek && rozmiar > pierwszych) {
            const qint64 reszta = ContentReader::readFull(
                plik.get(), dane + pierwszych, rozmiar - pierwszych, QByteArray());
            if (reszta < 0)
                return WalkStep::next;
            przeczytane += reszta;
        }
        pudelko_.nazwy.clear();
        silnik_.skanujPamiec(
            skaner_, reinterpret_cast<const std::uint8_t*>(dane), std::size_t(przeczytane));
        const QByteArray surowa = wpis.rawPath();
        const QString tekst = FileWalk::RawPath::display(surowa);
        for (const QString& nazwa : std::as_const(pudelko_.nazwy))
            trafienia_.append({ tekst, nazwa, surowa });
        ++sprawdzonych_;
        bajtow_ += rozmiar;
        zglos(coSkanowanych);
        return WalkStep::next;
    }

    void zglos(qint64 co)
    {
        const qint64 suma = sprawdzonych_ + pominietych_;
        if (suma % co == 0 && postep_)
            postep_(suma);
    }

    // The run's buffer with room for at least `rozmiar` bytes, its first `zachowaj` kept.
    char* bufor(qint64 rozmiar, qint64 zachowaj)
    {
        if (pojemnosc_ < rozmiar) {
            auto wiekszy = std::make_unique_for_overwrite<char[]>(std::size_t(rozmiar));
            if (zachowaj > 0)
                std::memcpy(wiekszy.get(), bufor_.get(), std::size_t(zachowaj));
            bufor_ = std::move(wiekszy);
            pojemnosc_ = rozmiar;
        }
        return bufor_.get();
    }

    SilnikRegul& silnik_;
    SilnikRegul::Skaner* skaner_;
    Pudelko& pudelko_;
    const std::function<bool()>& przerwij_;
    const std::function<void(qint64)>& postep_;
    qint64 sprawdzonych_ = 0;
    qint64 pominietych_ = 0;
    qint64 bajtow_ = 0;
    QList<TrafienieRegul> trafienia_;
    std::unique_ptr<char[]> bufor_;
    qint64 pojemnosc_ = 0;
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
    SilnikRegul::Skaner* skaner = nullptr;
    if (silnik.utworzSkaner(reguly, &skaner) != 0 || !skaner) {
        silnik.zniszczReguly(reguly);
        return niedostepny(zegar, QStringLiteral("Silnik reguł się nie uruchomił."));
    }
    Pudelko pudelko;
    Kontekst kontekst { &silnik, &pudelko };
    silnik.ustawWywolanie(skaner, trafienie, &kontekst);

    const QString dom = katalogDomowy.value_or(Platform::paths().home());
    const QStringList korzenie = katalogi ? *katalogi : korzenieDla(dom);
    FileWalk::WalkOptions opcjeSpaceru;
    opcjeSpaceru.readFacts = opcje.readFacts;
    WynikSkanuRegul wynik;
    {
        Przebieg przebieg(silnik, skaner, pudelko, przerwij, postep);
        for (const QString& korzen : korzenie) {
            if (!przebieg.przejdz(korzen, opcjeSpaceru))
                break;
        }
        przebieg.wypelnij(wynik);
    }
    wynik.czasSekund = double(zegar.nsecsElapsed()) / 1e9;
    silnik.zniszczSkaner(skaner);
    silnik.zniszczReguly(reguly);
    wynik.dostepny = true;
    wynik.regul = zrodlo->regul;
    wynik.wersjaRegul = zrodlo->wersja;
    return wynik;
}

} // namespace SkanerRegul
